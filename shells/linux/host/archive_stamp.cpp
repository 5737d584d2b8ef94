/*
 * Records a file's size, modification time, identity and SHA-256 digest, and later compares them
 * with what is on disk. The makers differ in where the digest comes from and when the file is
 * looked at. The checks start from a cheap `stat`; only `changedOnDisk` goes on to read and hash
 * the file, when size or time differ.
 */
#include "shells/linux/host/archive_stamp.h"

#include <sys/stat.h>

#include <cerrno>

#include "editor/base/sha256.h"
#include "formats/project_limits.h"
#include "platform/files/bounded_read.h"

namespace tavlo_host {
namespace {

std::optional<ArchiveStamp> stampOf(const std::string& path, const struct stat& info, std::string digest) {
  ArchiveStamp stamp;
  stamp.path = path;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.modifiedSeconds = info.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
  stamp.digest = std::move(digest);
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  return stamp;
}

}  // namespace

// The digest comes from the caller's bytes, but size and time from the file as it is now, so this
// is called right after reading or writing them.
std::optional<ArchiveStamp> ArchiveStamp::of(const std::string& path, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return stampOf(path, info, tvu::sha256Hex(bytes.data(), bytes.size()));
}

std::optional<ArchiveStamp> ArchiveStamp::written(const std::string& path, std::string digest) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return stampOf(path, info, std::move(digest));
}

tavlo_files::ReadOutcome ArchiveStamp::readToOpen(const std::string& path, std::uint64_t limit,
                                                  std::vector<std::uint8_t>& bytes, std::optional<ArchiveStamp>& stamp) {
  // Clears a stamp left from an earlier call, so that a failed read cannot leave it standing for
  // the new bytes.
  stamp.reset();
  struct stat before {};
  const bool looked = ::stat(path.c_str(), &before) == 0;
  const tavlo_files::ReadOutcome outcome = tavlo_files::readFileBounded(path, limit, bytes);
  if (outcome == tavlo_files::ReadOutcome::Read && looked) {
    stamp = stampOf(path, before, tvu::sha256Hex(bytes.data(), bytes.size()));
  }
  return outcome;
}

std::optional<ArchiveStamp> ArchiveStamp::read(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (tavlo_files::readFileBounded(path, tvu::kMaxArchiveFileBytes, bytes) != tavlo_files::ReadOutcome::Read) return std::nullopt;
  return of(path, bytes);
}

ArchiveStamp ArchiveStamp::known(const std::string& path, const std::string& digest) {
  ArchiveStamp stamp;
  stamp.path = path;
  stamp.digest = digest;
  // No file has a negative time: the size and time never match, so the bytes are compared.
  stamp.modifiedSeconds = -1;
  return stamp;
}

bool ArchiveStamp::goneFromDisk() const {
  struct stat info {};
  // `errno` is looked at only after a failed `stat`. Other failures, such as a folder that may not
  // be searched, do not prove the file gone and answer false.
  return ::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool ArchiveStamp::stillOnDisk() const {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  const bool same = static_cast<std::uint64_t>(info.st_dev) == device && static_cast<std::uint64_t>(info.st_ino) == inode;
  // With an inode of 0 the file's identity was not recorded, so only size and time decide.
  if (inode != 0 && !same) return false;
  return static_cast<std::uint64_t>(info.st_size) == size && info.st_mtim.tv_sec == modifiedSeconds &&
         info.st_mtim.tv_nsec == modifiedNanoseconds;
}

bool ArchiveStamp::changedOnDisk(std::vector<std::uint8_t>* other) const {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // Equal size and time answer without reading the file. A stamp from `known` has the time -1 and
  // so goes on to the digest.
  if (static_cast<std::uint64_t>(info.st_size) == size && info.st_mtim.tv_sec == modifiedSeconds &&
      info.st_mtim.tv_nsec == modifiedNanoseconds) {
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (tavlo_files::readFileBounded(path, tvu::kMaxArchiveFileBytes, bytes) != tavlo_files::ReadOutcome::Read) return false;
  if (tvu::sha256Hex(bytes.data(), bytes.size()) == digest) return false;
  // `other` is filled only when the answer is true; on every false return it keeps what it held.
  if (other != nullptr) *other = std::move(bytes);
  return true;
}

}  // namespace tavlo_host
