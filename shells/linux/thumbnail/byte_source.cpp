// Memory and file sources; the file is shared by the copies of its read function
// and closed with the last of them.
#include "shells/linux/thumbnail/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tavlo_thumbnail {
namespace {

// Serves positioned reads that either fill the whole span or return false, from a caller's bytes
// or from an open file. The file's read closure holds a shared_ptr to the descriptor's owner, so
// an early return and the end of the last copy both close it.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ByteSource memorySource(std::span<const std::uint8_t> bytes, std::vector<ReadRecord>* log) {
  ByteSource source;
  source.size = bytes.size();
  source.readAt = [bytes, log](std::uint64_t offset, std::span<std::uint8_t> out) {
    if (log) log->push_back({offset, out.size()});
    // Subtracting after the first test avoids a sum that could wrap: with 10 bytes, offset 8 and 3
    // wanted, 3 > 2 refuses.
    if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
  };
  return source;
}

std::optional<FileSource> openFileSource(const std::string& path) {
  auto file = std::make_shared<FileDescriptor>();
  file->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file->fd < 0) return std::nullopt;
  struct stat info {};
  // fstat asks about the open descriptor, so the file checked is the file read even if the path is
  // replaced meanwhile.
  if (::fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return std::nullopt;
  FileSource result;
  result.source.size = static_cast<std::uint64_t>(info.st_size);
  result.source.readAt = [file](std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got = ::pread(file->fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      // pread may deliver less than asked, so the loop resumes at `done`; an interrupted call is
      // retried, while end of file (0) fails the read.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  };
  return result;
}

}  // namespace tavlo_thumbnail
