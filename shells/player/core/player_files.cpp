// Whole-file reads with stdio.
#include "shells/player/core/player_files.h"

#include <cstdio>

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

std::vector<std::uint8_t> readArchiveFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  std::uint8_t chunk[kReadChunk];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) bytes.clear();
  return bytes;
}
