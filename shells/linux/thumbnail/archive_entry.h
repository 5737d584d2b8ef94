// Reads one named entry of a ZIP archive with as few reads as possible: the tail
// holding the end record, the central directory, the local header and the data.
// It never reads the whole archive and trusts none of the sizes it finds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shells/linux/thumbnail/byte_source.h"

namespace tavlo_thumbnail {

// Entries announcing more bytes than this (stored or inflated) are refused before
// anything is allocated: a cover picture is never that large.
inline constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;

struct ArchiveEntry {
  // The bytes of the entry named exactly `name` (case-sensitive, whole path), or
  // nothing when the archive is unreadable, lacks it or the entry cannot be decoded.
  static std::optional<std::vector<std::uint8_t>> read(std::string_view name, const ByteSource& source);
};

}  // namespace tavlo_thumbnail
