// Whole-file reads by UTF-8 names.
#include "shells/player/core/player_files.h"

#include <fstream>

#ifdef _WIN32
#include "platform/files/wide_text.h"
#endif

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

std::filesystem::path utf8Path(std::string_view path) {
#ifdef _WIN32
  // The one conversion every Windows file name takes, so the package and the save
  // are named as the atomic writer names them.
  return std::filesystem::path(tavlo_files::wideOf(path));
#else
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#endif
}

std::string utf8Name(const std::filesystem::path& path) {
#ifdef _WIN32
  return tavlo_files::utf8Of(path.native());
#else
  return path.native();
#endif
}

std::vector<std::uint8_t> readArchiveFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::ifstream file(utf8Path(path), std::ios::binary);
  if (!file) return bytes;
  char chunk[kReadChunk];
  while (file) {
    file.read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
  }
  if (file.bad()) bytes.clear();
  return bytes;
}
