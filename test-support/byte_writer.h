#pragma once
// Appending little- and big-endian integers, texts and RIFF-style chunks to a byte
// vector: the shared tool of the fixture writers.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavlo_test {

class ByteWriter {
 public:
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

  ByteWriter& u8(unsigned value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  ByteWriter& u16le(unsigned value) { return u8(value & 0xFF).u8((value >> 8) & 0xFF); }
  ByteWriter& u32le(std::uint32_t value) { return u16le(value & 0xFFFF).u16le(value >> 16); }
  ByteWriter& u16be(unsigned value) { return u8((value >> 8) & 0xFF).u8(value & 0xFF); }
  ByteWriter& u32be(std::uint32_t value) { return u16be(value >> 16).u16be(value & 0xFFFF); }
  // The text's bytes, cut or padded with zeros to width (its own length when width is 0).
  ByteWriter& text(std::string_view text, std::size_t width = 0) {
    if (width == 0) width = text.size();
    for (std::size_t i = 0; i < width; ++i) u8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    return *this;
  }
  ByteWriter& append(const std::vector<std::uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  ByteWriter& zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  // A RIFF chunk: four-letter id, little-endian length, body, a pad byte to an even length.
  ByteWriter& riffChunk(std::string_view id, const std::vector<std::uint8_t>& body) {
    text(id, 4).u32le(static_cast<std::uint32_t>(body.size())).append(body);
    if (body.size() % 2 != 0) u8(0);
    return *this;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace tavlo_test
