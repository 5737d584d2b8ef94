// Any bytes as a project archive handed to the thumbnailer: reading its cover must
// stay inside the bytes, and a thumbnail, when one comes out, must fit its size.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shells/linux/thumbnail/archive_entry.h"
#include "shells/linux/thumbnail/cover_thumbnail.h"

using namespace tavlo_thumbnail;

namespace {
constexpr int kFuzzThumbnailSize = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::vector<ReadRecord> reads;
  const auto cover = ArchiveEntry::read(kCoverEntryName, memorySource(bytes, &reads), kMaxEntryBytes);
  for (const ReadRecord& read : reads) {
    if (read.offset > size || read.count > size - read.offset) std::abort();
  }
  if (cover && cover->size() > kMaxEntryBytes) std::abort();
  const auto thumbnail = thumbnailOfArchive(memorySource(bytes), kFuzzThumbnailSize);
  if (thumbnail) {
    if (thumbnail->width < 1 || thumbnail->height < 1 || thumbnail->width > kFuzzThumbnailSize ||
        thumbnail->height > kFuzzThumbnailSize ||
        thumbnail->rgba.size() != static_cast<std::size_t>(thumbnail->width) * thumbnail->height * 4) {
      std::abort();
    }
  }
  return 0;
}
