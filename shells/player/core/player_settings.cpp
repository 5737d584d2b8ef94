// Reading the player's settings by text search.
#include "shells/player/core/player_settings.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_writer.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Texts this short cannot hold the searched key and a value.
constexpr std::size_t kVoicesShortestSettings = 7;
constexpr std::size_t kVoicesShortestBlock = 8;
// The mark and eight hexadecimal digits.
constexpr std::size_t kDerivedProjectIdBytes = 9;

}  // namespace

// A missing archive, a missing or unreadable entry and an empty entry all give the same empty
// string, so the searches below need no error path of their own.
std::string readSettingsFile(const tavlo_zip::ZipArchive* archive) {
  if (!archive) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = archive->read(kSettingsEntryName);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

// Integer division drops an odd pixel: a 321 x 181 scene gets a 160 x 90 bloom.
TvVector2i bloomSizeFor(TvVector2i sceneSize) { return {sceneSize.x / 2, sceneSize.y / 2}; }

ScriptRuntimeKind selectedRuntime(std::string_view settings) {
  const std::optional<std::string_view> named = namedScriptRuntime(settings);
  // The name must match byte for byte; no name, or one in another case, selects Python.
  return named && *named == kTavloScriptRuntimeName ? ScriptRuntimeKind::tavloScript : ScriptRuntimeKind::python;
}

int readMusicVoices(std::string_view settings) {
  if (settings.size() < kVoicesShortestSettings) return kDefaultMusicVoices;
  const std::optional<std::string_view> block = findFlatBlock(settings, "music");
  if (!block || block->size() < kVoicesShortestBlock) return kDefaultMusicVoices;
  const std::size_t v = block->find(quotedSettingsKey("voices"));
  if (v == npos) return kDefaultMusicVoices;
  const std::size_t colon = block->find(':', v);
  if (colon == npos) return kDefaultMusicVoices;
  // Text without a readable number falls back to 16, while a number out of range is moved to the
  // nearer limit: 0 becomes 1 and 200 becomes 64.
  const std::optional<std::int32_t> voices = readLeadingInt(block->substr(colon + 1));
  if (!voices) return kDefaultMusicVoices;
  if (*voices < kMinMusicVoices) return kMinMusicVoices;
  if (*voices > kMaxMusicVoices) return kMaxMusicVoices;
  return *voices;
}

std::string readProjectId(std::string_view settings) {
  const std::string_view meta = findObjectBlock(settings, "meta");
  const std::size_t key = meta.find(quotedSettingsKey("projectID"));
  if (key == npos) return {};
  const std::size_t colon = meta.find(':', key);
  // The test for npos matters because npos + 1 wraps to 0, which would start the search at the
  // beginning of the block.
  const std::size_t open = colon == npos ? npos : meta.find_first_not_of(" \t\r\n", colon + 1);
  // The value has to open with a quote, so a number or null counts as no id.
  if (open == npos || meta[open] != '"') return {};
  const std::size_t close = meta.find('"', open + 1);
  if (close == npos) return {};
  const std::string_view id = meta.substr(open + 1, close - open - 1);
  if (id.empty()) return {};
  // An id of 64 bytes still passes and one of 65 is derived. The cast is needed because isalnum is
  // undefined for a negative char, which a byte of UTF-8 text can be.
  const bool plain = id.size() <= kMaxProjectIdBytes && std::all_of(id.begin(), id.end(), [](char c) {
    return c == '-' || std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (plain) return std::string(id);
  char derived[kDerivedProjectIdBytes + 1];
  // Zero padding keeps the name at nine characters for every checksum, which with the terminator
  // fills the buffer: a CRC of 1A2B gives "_00001A2B".
  std::snprintf(derived, sizeof derived, "%c%08" PRIX32, kDerivedProjectIdMark,
                tavlo_zip::crc32Of({reinterpret_cast<const std::uint8_t*>(id.data()), id.size()}));
  return derived;
}
