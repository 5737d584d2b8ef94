// The POSIX steps of the atomic replace: open the temporary file without
// following links and lock it, write and fsync it (retrying calls a signal
// interrupted), rename it over the target while still locked, then fsync the
// folder that holds both.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/files/posix_writes.h"

namespace tavlo_files {
namespace {

// An existing target keeps its own permission bits; a new one gets kNewFileMode.
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kAnyWriteBits = 0222;
// The kernel's own limit on links followed in one lookup: a longer chain is a loop.
constexpr int kMaxLinkHops = 40;
// How often a writer opens its temporary file again when a cleaner removed it
// between the open and the lock.
constexpr int kMaxTemporaryOpens = 3;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the person may write an existing file, judged by its permission
// bits (and, for others than root, by the kernel's own check, which reads
// access lists and read-only mounts too). The kernel lets root write any
// file; root is held to the bits, so a file nobody may write is refused
// whoever runs the editor. False with errno set.
bool mayWrite(const std::string& path, const struct stat& info) {
  if (::geteuid() == 0) {
    if ((info.st_mode & kAnyWriteBits) != 0) return true;
    errno = EACCES;
    return false;
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return errno != EACCES && errno != EPERM && errno != EROFS;
}

// Whether `fd` is the file that `path` names now, not one removed meanwhile.
bool isStillAt(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Takes the lock writers hold on a temporary file, without waiting.
bool lockWithoutWaiting(int fd) {
#ifdef __EMSCRIPTEN__
  // A page's files have one writer, the page itself.
  (void)fd;
  return true;
#else
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
#endif
}

// Opens a plain file without following a link and without blocking on a
// pipe; -1 with errno otherwise.
int openPlain(const std::string& path, int flags, mode_t mode) {
  int fd = -1;
  for (;;) {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) break;
  }
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// The temporary file, opened empty and locked; -1 with errno. One that a
// killed write left behind is taken over; one another writer holds is left
// to it (EBUSY).
int openTemporary(const std::string& temporary, mode_t mode) {
  for (int attempt = 0; attempt < kMaxTemporaryOpens; ++attempt) {
    // Not truncated on opening: the bytes may be another writer's until the lock says otherwise.
    const int fd = openPlain(temporary, O_WRONLY | O_CREAT, mode);
    if (fd < 0) return -1;
    if (!lockWithoutWaiting(fd)) {
      ::close(fd);
      errno = EBUSY;
      return -1;
    }
    if (!isStillAt(fd, temporary)) {
      ::close(fd);
      continue;
    }
    if (::ftruncate(fd, 0) != 0) {
      const int reason = errno;
      ::unlink(temporary.c_str());
      ::close(fd);
      errno = reason;
      return -1;
    }
    return fd;
  }
  errno = EBUSY;
  return -1;
}

}  // namespace

std::string linkTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(at.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return at;
    std::string next(buffer.data(), static_cast<std::size_t>(length));
    at = next.front() == '/' ? next : folderOf(at) + "/" + next;
  }
  errno = ELOOP;
  return {};
}

bool removeStaleTemporary(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const std::string target = linkTarget(path);
  if (target.empty()) return false;
  const std::string temporary = target + std::string(kSavingSuffix);
  // Opened for writing, as NFS takes an exclusive lock on no other; one only
  // another person may write is read, where a local lock still holds.
  int fd = openPlain(temporary, O_WRONLY, 0);
  if (fd < 0 && errno == EACCES) fd = openPlain(temporary, O_RDONLY, 0);
  if (fd < 0) return false;
  // A writer holds its lock from before its first byte until the rename.
  const bool stale = lockWithoutWaiting(fd) && isStillAt(fd, temporary);
  const bool removed = stale && ::unlink(temporary.c_str()) == 0;
  ::close(fd);
  return removed;
}

bool flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = syncFile(fd);
  return ::close(fd) == 0 && flushed;
}

ReplacingFile::ReplacingFile(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    error_ = EINVAL;
    return;
  }
  struct stat existing {};
  const bool exists = ::stat(path, &existing) == 0;
  if (exists && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))) {
    // A device or a pipe (/dev/null, a reader's FIFO) has no old content to keep
    // and must never be replaced by a plain file: it is written in place.
    int fd = -1;
    for (;;) {
      fd = ::open(path, O_WRONLY | O_CLOEXEC);
      if (fd >= 0 || errno != EINTR) break;
    }
    if (fd < 0) error_ = errno;
    fd_ = fd;
    inPlace_ = true;
    return;
  }
  // A link stays a link: the file it names is the one replaced, in its own folder.
  target_ = linkTarget(path);
  if (target_.empty()) {
    error_ = ELOOP;
    return;
  }
  temporary_ = target_ + std::string(kSavingSuffix);
  mode_t mode = kNewFileMode;
  if (exists && S_ISREG(existing.st_mode)) {
    // The rename needs only the folder's permission; the file's own bits say whether it may change.
    if (!mayWrite(target_, existing)) {
      error_ = errno;
      return;
    }
    mode = existing.st_mode & kPermissionBits;
  }
  const int fd = openTemporary(temporary_, mode);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  // The umask and an older temporary file left by a crash both change the bits
  // open() gives; the target's own bits are what it keeps.
  if (::fchmod(fd, mode) != 0) {
    error_ = errno;
    ::unlink(temporary_.c_str());
    ::close(fd);
    return;
  }
  fd_ = fd;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ < 0) return;
  // Removed while still locked, so no cleaner takes it for a stale one meanwhile.
  if (!inPlace_) ::unlink(temporary_.c_str());
  ::close(fd_);
}

bool ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) errno = error_;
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
  if (fd_ < 0) errno = error_;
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
  if (fd_ < 0) {
    errno = error_;
    return false;
  }
  if (inPlace_) {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed && !failed_ && fault == WriteFault::None;
  }
  bool ok = !failed_ && fault != WriteFault::HalfWritten && fault != WriteFault::FlushFails && syncFile(fd_);
  if (fault == WriteFault::BeforeRename) ok = false;
  // Renamed before the close lets go of the lock: until the rename the file is this writer's.
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  const int reason = errno;  // what failed, for the caller's message
  if (!ok) ::unlink(temporary_.c_str());
  // The bytes were flushed before the rename, so a close that fails afterwards loses nothing.
  ::close(fd_);
  fd_ = -1;
  if (!ok) {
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
