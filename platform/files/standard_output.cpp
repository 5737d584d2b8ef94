// The standard streams over POSIX descriptors: /dev/null held in place of a
// closed one, and the flush whose failure the program's exit reports.
#include "platform/files/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/files/write_failure.h"

namespace tavlo_files {
namespace {

// Why what was written was lost: a stream the program was started without fails
// its writes as EBADF, since the /dev/null holding its place is not open for writing.
std::string reasonOf(int error) {
  if (error == EBADF) return "it is closed";
  return writeFailureReason(error);
}

}  // namespace

void holdStandardStreams() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is the closed stream's, the lower ones being held already.
    const int held = ::open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != stream) {
      ::dup2(held, stream);
      ::close(held);
    }
  }
}

bool flushStandardOutput() {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  return flushed && !std::ferror(stdout) && std::cout.good();
}

int finishStandardOutput(const char* program, int status, int failed) {
  if (flushStandardOutput()) return status;
  // A write that failed earlier, its bytes dropped, leaves no errno to the flush:
  // a stream not open for writing is still told apart.
  int error = errno;
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (error == 0 && (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)) error = EBADF;
  const std::string reason = reasonOf(error);
  std::fprintf(stderr, "%s: cannot write standard output%s%s\n", program, reason.empty() ? "" : ": ",
               reason.c_str());
  return status == 0 ? failed : status;
}

}  // namespace tavlo_files
