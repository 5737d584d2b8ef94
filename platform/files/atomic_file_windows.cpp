// The Windows steps of the atomic replace: the C library's descriptors over a
// wide-character path (paths arrive as UTF-8; one that is not opens nothing),
// _commit to flush the file, and MoveFileExW to put it over the target with the
// move written through.
#include "platform/files/atomic_file.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/files/wide_text.h"

namespace tavlo_files {
namespace {

bool writeAll(int fd, const std::uint8_t* data, std::size_t length) {
  constexpr std::size_t kMaxWrite = 1u << 30;  // _write takes an unsigned int count
  while (length > 0) {
    const unsigned int chunk = static_cast<unsigned int>(length < kMaxWrite ? length : kMaxWrite);
    const int written = ::_write(fd, data, chunk);
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

ReplacingFile::ReplacingFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return;
  target_ = path;
  temporary_ = target_ + std::string(kSavingSuffix);
  const std::wstring temporary = wideOf(temporary_);
  if (temporary.empty() || wideOf(target_).empty()) return;
  fd_ = ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

ReplacingFile::~ReplacingFile() {
  if (fd_ < 0) return;
  ::_close(fd_);
  ::_wunlink(wideOf(temporary_).c_str());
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
  const bool written = ::_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) >= 0 &&
                       writeAll(fd_, bytes.data(), bytes.size()) &&
                       ::_lseeki64(fd_, static_cast<__int64>(size_), SEEK_SET) >= 0;
  if (!written) failed_ = true;
  return written;
}

bool ReplacingFile::commit(WriteFault fault) {
  if (fd_ < 0) return false;
  bool ok = !failed_ && fault != WriteFault::HalfWritten && ::_commit(fd_) == 0;
  if (::_close(fd_) != 0) ok = false;
  fd_ = -1;
  if (fault == WriteFault::BeforeRename) ok = false;
  const std::wstring temporary = wideOf(temporary_);
  ok = ok && MoveFileExW(temporary.c_str(), wideOf(target_).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    const int reason = errno;  // what failed, for the caller's message
    ::_wunlink(temporary.c_str());
    errno = reason;
    return false;
  }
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
