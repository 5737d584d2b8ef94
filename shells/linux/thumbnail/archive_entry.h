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

// The thumbnailer's bound on an entry (stored or inflated): a cover picture is
// never that large. Other readers pass their own.
inline constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;
// The most deflate can expand: 258 bytes from one symbol of at least two bits,
// and some slack for the block headers. A deflated entry announcing more than
// this many times its compressed size is refused before anything is allocated.
inline constexpr std::uint64_t kMaxDeflateRatio = 1032;

struct ArchiveEntry {
  // The bytes of the entry named exactly `name` (case-sensitive, whole path), or
  // nothing when the archive is unreadable, lacks it, holds any name twice,
  // announces more than `maxBytes` for it or the entry cannot be decoded.
  static std::optional<std::vector<std::uint8_t>> read(std::string_view name, const ByteSource& source,
                                                       std::uint64_t maxBytes);
};

}  // namespace tavlo_thumbnail
