#pragma once
// Bounded reading of RIFF chunks: a view of bytes, little-endian fields read at an
// offset that is checked first, and the walk over a list's sub-chunks that stops at
// the first chunk whose stated size runs past its list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlo_soundfont::sampler {

struct ByteView {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;

  bool holds(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
  std::uint8_t u8(std::size_t offset) const { return data[offset]; }
  std::uint16_t u16(std::size_t offset) const {
    return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
  }
  std::uint32_t u32(std::size_t offset) const {
    return static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data[offset + 2]) << 16) | (static_cast<std::uint32_t>(data[offset + 3]) << 24);
  }
  bool tagAt(std::size_t offset, std::string_view tag) const;
  ByteView slice(std::size_t offset, std::size_t count) const { return {data + offset, count}; }
};

// The body of the sub-chunk with this id inside a chunk list (the bytes after a
// LIST's own type); for "LIST" also matching the list's type. Nothing when it is
// absent or the list is cut short before it.
std::optional<ByteView> findChunk(ByteView list, std::string_view id, std::string_view listType = {});

// The body of a whole file's RIFF chunk of this form type, after the type.
std::optional<ByteView> riffForm(ByteView file, std::string_view formType);

}  // namespace tavlo_soundfont::sampler
