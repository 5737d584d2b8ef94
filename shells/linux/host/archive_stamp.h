// What the editor last knew of a project archive on disk (its size, its
// modification time and the digest of its bytes), so that a save never
// replaces a version another program wrote since without asking.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/bounded_read.h"

namespace tavlo_host {

struct ArchiveStamp {
  std::string path;
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::string digest;  // SHA-256 of the bytes, in hex
  // Which file it was, so that another one put in its place is not taken for
  // it; both 0 when the file was not looked at (a stamp known by its digest alone).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // The stamp of `bytes`, just read from or written to `path`, with the size
  // and time the file has now; none when the file cannot be looked at.
  static std::optional<ArchiveStamp> of(const std::string& path, std::span<const std::uint8_t> bytes);
  // The same for whatever the file holds now; none when it cannot be read.
  static std::optional<ArchiveStamp> read(const std::string& path);
  // Reads the archive whole (at most `limit` bytes) to open it, and stamps the
  // bytes read with the size and time the file had just before the read: a
  // write by another program from then on counts as a change, while one that
  // came before the read is in the bytes. `stamp` stays empty unless the read
  // succeeded and the file could be looked at first.
  static tavlo_files::ReadOutcome readToOpen(const std::string& path, std::uint64_t limit,
                                             std::vector<std::uint8_t>& bytes, std::optional<ArchiveStamp>& stamp);
  // The stamp of a file just written, its digest already taken while it was written.
  static std::optional<ArchiveStamp> written(const std::string& path, std::string digest);
  // What `path` held by its digest alone (a version kept while it could not
  // be written): the first look reads the file and compares the digests.
  static ArchiveStamp known(const std::string& path, const std::string& digest);

  // Whether the file at `path` holds other bytes than the stamped ones: false
  // while its size and time are unchanged, or a new time came with the same
  // bytes (a copy over it, a touch); false too when it is gone or unreadable,
  // as then there is nothing to keep. The other bytes go to `other` when given.
  bool changedOnDisk(std::vector<std::uint8_t>* other = nullptr) const;
  // Whether no file is at `path` any more: deleted, renamed or moved away,
  // the folder above it gone, or a link there naming nothing.
  bool goneFromDisk() const;
  // Whether `path` still names this very file, untouched: the same file (when
  // it was looked at), size and time. False too when it cannot be looked at.
  bool stillOnDisk() const;
};

}  // namespace tavlo_host
