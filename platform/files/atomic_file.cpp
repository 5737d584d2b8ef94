// The POSIX steps of the atomic replace: open the temporary file without
// following links, write and fsync it (retrying calls a signal interrupted),
// rename it over the target, then fsync the folder that holds both.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/posix_writes.h"

namespace tavlo_files {
namespace {

// An existing target keeps its own permission bits; a new one gets kNewFileMode.
constexpr mode_t kPermissionBits = 07777;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = syncFile(fd);
  return ::close(fd) == 0 && flushed;
}

ReplacingFile::ReplacingFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return;
  target_ = path;
  temporary_ = target_ + std::string(kSavingSuffix);
  mode_t mode = kNewFileMode;
  struct stat existing {};
  const bool exists = ::stat(path, &existing) == 0;
  if (exists && S_ISREG(existing.st_mode)) mode = existing.st_mode & kPermissionBits;
  int fd = -1;
  if (exists && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))) {
    // A device or a pipe (/dev/null, a reader's FIFO) has no old content to keep
    // and must never be replaced by a plain file: it is written in place.
    for (;;) {
      fd = ::open(path, O_WRONLY | O_CLOEXEC);
      if (fd >= 0 || errno != EINTR) break;
    }
    fd_ = fd;
    inPlace_ = true;
    return;
  }
  for (;;) {
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) break;
  }
  if (fd < 0) return;
  // The umask and an older temporary file left by a crash both change the bits
  // open() gives; the target's own bits are what it keeps.
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temporary_.c_str());
    return;
  }
  fd_ = fd;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!inPlace_) ::unlink(temporary_.c_str());
}

bool ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || failed_) return false;
  if (bytes.data() == nullptr && !bytes.empty()) return false;
  if (!writeAll(fd_, bytes.data(), bytes.size())) {
    failed_ = true;
    return false;
  }
  size_ += bytes.size();
  return true;
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || failed_) return false;
  if (offset > size_ || bytes.size() > size_ - offset) return false;  // only over what is there
  const std::uint8_t* data = bytes.data();
  std::size_t length = bytes.size();
  auto at = static_cast<off_t>(offset);
  while (length > 0) {
    const ssize_t written = ::pwrite(fd_, data, length, at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      return false;
    }
    data += written;
    at += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReplacingFile::commit(WriteFault fault) {
  if (fd_ < 0) return false;
  if (inPlace_) {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed && !failed_ && fault == WriteFault::None;
  }
  bool ok = !failed_ && fault != WriteFault::HalfWritten && fault != WriteFault::FlushFails && syncFile(fd_);
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (fault == WriteFault::BeforeRename) ok = false;
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    const int reason = errno;  // what failed, for the caller's message
    ::unlink(temporary_.c_str());
    errno = reason;
    return false;
  }
  // Once the rename is made the new content is in place; a folder that cannot be
  // flushed only weakens how long that lasts, so it does not fail the write.
  flushFolder(folderOf(target_));
  return true;
}

bool replaceFileAtomically(const char* path, std::span<const std::uint8_t> bytes, WriteFault fault) {
  if (bytes.data() == nullptr && !bytes.empty()) return false;
  ReplacingFile file(path);
  // A half-written file must never reach the target: half the bytes, then a failed commit.
  if (fault == WriteFault::HalfWritten) bytes = bytes.first(bytes.size() / 2);
  if (!file.write(bytes)) return false;
  return file.commit(fault);
}

}  // namespace tavlo_files
