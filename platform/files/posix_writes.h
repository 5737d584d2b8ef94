// The POSIX write steps the file writers share: writing every byte and flushing a
// file to the disk, each retrying calls a signal interrupted.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace tavlo_files {

// Permission bits of a file a write creates (less the umask).
inline constexpr mode_t kNewFileMode = 0644;

inline bool writeAll(int fd, const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

inline bool syncFile(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace tavlo_files
