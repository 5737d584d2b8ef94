// The temporary file is created with O_EXCL: a file or a link planted at its
// name is removed (never followed) and the creation tried once more.
#include "platform/files/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/atomic_file.h"
#include "platform/files/posix_writes.h"

namespace tavlo_files {
namespace {

int createExclusive(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = -1;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
    // Left by a write that died, or planted: either way not ours to keep.
    if (::unlink(path.c_str()) != 0) return -1;
  }
  return -1;
}

void syncFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncFile(fd);
  ::close(fd);
}

}  // namespace

bool replacePrivateFileAtomically(const char* path, std::span<const std::uint8_t> bytes) {
  if (path == nullptr || path[0] == '\0') return false;
  const std::string target = path;
  const std::string temporary = target + std::string(kSavingSuffix);
  const int fd = createExclusive(temporary);
  if (fd < 0) return false;
  // The umask may have taken bits the owner needs; others never get any.
  bool ok = ::fchmod(fd, kPrivateFileMode) == 0 && writeAll(fd, bytes.data(), bytes.size()) && syncFile(fd);
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return false;
  }
  syncFolder(target);
  return true;
}

}  // namespace tavlo_files
