// Cover archives for the thumbnail tests: patterned pictures, archives holding them,
// and the byte patches that make an archive lie about its sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace tavlo_thumbnail_test {

// A picture whose every pixel differs from its neighbours, with some transparency.
inline std::vector<std::uint8_t> patternPixels(int width, int height) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.push_back(static_cast<std::uint8_t>(x * 7 + y));
      rgba.push_back(static_cast<std::uint8_t>(y * 5 + x * 3));
      rgba.push_back(static_cast<std::uint8_t>((x ^ y) * 11));
      rgba.push_back(static_cast<std::uint8_t>(128 + (x + y) % 128));
    }
  }
  return rgba;
}

inline std::vector<std::uint8_t> coverArchive(std::vector<std::uint8_t> png,
                                              tavlo_test::ZipMethod method = tavlo_test::ZipMethod::stored,
                                              const std::string& name = "cover.png", std::string_view comment = {}) {
  tavlo_test::ZipWriter writer;
  writer.add("project.json", "{}", tavlo_test::ZipMethod::deflate);
  writer.add({.name = name, .data = std::move(png), .method = method});
  return writer.finish(comment);
}

inline std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

inline void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the end record of an archive written without a comment starts.
inline std::size_t endRecordAt(const std::vector<std::uint8_t>& archive) { return archive.size() - 22; }

// Where the central directory entry of the archive's last entry starts (the writer adds no extras).
inline std::size_t lastDirectoryEntryAt(const std::vector<std::uint8_t>& archive, std::size_t lastNameLength) {
  return endRecordAt(archive) - (46 + lastNameLength);
}

}  // namespace tavlo_thumbnail_test
