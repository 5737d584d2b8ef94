// The POSIX steps of the atomic replace: open the temporary file without
// following links, write and fsync it (retrying calls a signal interrupted),
// rename it over the target, then fsync the folder that holds both.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tavlo_files {
namespace {

// Permission bits of a file the write creates; an existing target keeps its own.
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 07777;

bool writeAll(int fd, const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool syncFile(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Once the rename is made the new content is in place; a folder that cannot be
// flushed only weakens how long that lasts, so it does not fail the write.
void syncFolder(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncFile(fd);
  ::close(fd);
}

}  // namespace

bool replaceFileAtomically(const char* path, std::span<const std::uint8_t> bytes, WriteFault fault) {
  if (path == nullptr || path[0] == '\0') return false;
  if (bytes.data() == nullptr && !bytes.empty()) return false;
  const std::string target(path);
  const std::string temporary = target + std::string(kSavingSuffix);

  mode_t mode = kNewFileMode;
  struct stat existing {};
  if (::stat(path, &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & kPermissionBits;

  int fd = -1;
  for (;;) {
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) break;
  }
  if (fd < 0) return false;
  // The umask and an older temporary file left by a crash both change the bits
  // open() gives; the target's own bits are what it keeps.
  bool ok = ::fchmod(fd, mode) == 0;

  std::size_t length = bytes.size();
  if (fault == WriteFault::HalfWritten) length /= 2;
  ok = ok && writeAll(fd, bytes.data(), length);
  if (fault == WriteFault::HalfWritten) ok = false;
  ok = ok && syncFile(fd);
  if (::close(fd) != 0) ok = false;
  if (fault == WriteFault::BeforeRename) ok = false;
  ok = ok && ::rename(temporary.c_str(), path) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(target);
  return true;
}

}  // namespace tavlo_files
