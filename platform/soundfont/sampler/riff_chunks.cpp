// RIFF chunk walking with every size checked against what holds it.

#include "platform/soundfont/sampler/riff_chunks.h"

#include <cstring>

namespace tavlo_soundfont::sampler {

namespace {
constexpr std::size_t kHeaderBytes = 8;  // id and size
constexpr std::size_t kTagBytes = 4;
}  // namespace

bool ByteView::tagAt(std::size_t offset, std::string_view tag) const {
  return holds(offset, tag.size()) && std::memcmp(data + offset, tag.data(), tag.size()) == 0;
}

std::optional<ByteView> findChunk(ByteView list, std::string_view id, std::string_view listType) {
  std::size_t offset = 0;
  while (list.holds(offset, kHeaderBytes)) {
    const std::size_t size = list.u32(offset + kTagBytes);
    const std::size_t body = offset + kHeaderBytes;
    if (!list.holds(body, size)) return std::nullopt;
    if (list.tagAt(offset, id)) {
      if (listType.empty()) return list.slice(body, size);
      if (size >= kTagBytes && list.tagAt(body, listType)) return list.slice(body + kTagBytes, size - kTagBytes);
    }
    // Chunks are padded to an even size; a missing final pad byte ends the walk.
    offset = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<ByteView> riffForm(ByteView file, std::string_view formType) {
  if (!file.tagAt(0, "RIFF") || !file.holds(0, kHeaderBytes + kTagBytes)) return std::nullopt;
  const std::size_t size = file.u32(kTagBytes);
  if (!file.holds(kHeaderBytes, size) || size < kTagBytes || !file.tagAt(kHeaderBytes, formType)) return std::nullopt;
  return file.slice(kHeaderBytes + kTagBytes, size - kTagBytes);
}

}  // namespace tavlo_soundfont::sampler
