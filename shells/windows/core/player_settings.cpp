// Reading the player's settings by text search.
#include "shells/windows/core/player_settings.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/zip/zip_archive.h"

namespace {

// Picks the script runtime and the number of music voices out of the settings text by plain
// searching, without parsing it as a tree. Each reader cuts out one block by its key, then looks
// inside it for a quoted inner key, a colon and a value. A step that finds nothing ends the search
// with that reader's default. The text itself comes from an entry of the game's archive.
constexpr std::size_t npos = std::string_view::npos;

// Texts this short cannot hold the searched key and a value.
constexpr std::size_t kRuntimeShortestSettings = 14;
constexpr std::size_t kRuntimeShortestBlock = 9;
// The key with its quotes is already seven characters long, so a shorter text would fail the
// search anyway.
constexpr std::size_t kVoicesShortestSettings = 7;
constexpr std::size_t kVoicesShortestBlock = 8;

constexpr std::string_view kTavloScriptRuntime = "tavlo-script";

// The block from the first "{" after the quoted key up to the first "}" after it
// (not the matching one), without that brace; nothing when any is missing.
std::optional<std::string_view> flatBlock(std::string_view text, std::string_view key) {
  const std::size_t k = text.find(quotedSettingsKey(key));
  if (k == npos) return std::nullopt;
  const std::size_t open = text.find('{', k);
  if (open == npos) return std::nullopt;
  const std::size_t close = text.find('}', open);
  if (close == npos) return std::nullopt;
  // In {"experimental": {"runtime": "tavlo-script"}} this is {"runtime": "tavlo-script" without
  // the brace. It is a view into `text`, which must outlive it.
  return text.substr(open, close - open);
}

}  // namespace

std::string readSettingsFile(const tavlo_zip::ZipArchive* archive) {
  // No archive and no such entry both give an empty text, which the two readers below answer with
  // their defaults.
  if (!archive) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = archive->read(kSettingsEntryName);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

// Integer halves, rounded down for positive sizes: a 321 by 181 scene gets 160 by 90.
TvVector2i bloomSizeFor(TvVector2i sceneSize) { return {sceneSize.x / 2, sceneSize.y / 2}; }

ScriptRuntimeKind selectedRuntime(std::string_view settings) {
  if (settings.size() < kRuntimeShortestSettings) return ScriptRuntimeKind::python;
  const std::optional<std::string_view> block = flatBlock(settings, "experimental");
  if (!block || block->size() < kRuntimeShortestBlock) return ScriptRuntimeKind::python;
  const std::size_t r = block->find(quotedSettingsKey("runtime"));
  if (r == npos) return ScriptRuntimeKind::python;
  const std::size_t colon = block->find(':', r);
  if (colon == npos) return ScriptRuntimeKind::python;
  const std::size_t open = block->find('"', colon);
  if (open == npos) return ScriptRuntimeKind::python;
  const std::size_t close = block->find('"', open + 1);
  if (close == npos) return ScriptRuntimeKind::python;
  // The comparison is exact, letter case included, so any other name selects Python.
  return block->substr(open + 1, close - open - 1) == kTavloScriptRuntime ? ScriptRuntimeKind::tavloScript
                                                                          : ScriptRuntimeKind::python;
}

int readMusicVoices(std::string_view settings) {
  if (settings.size() < kVoicesShortestSettings) return kDefaultMusicVoices;
  const std::optional<std::string_view> block = flatBlock(settings, "music");
  if (!block || block->size() < kVoicesShortestBlock) return kDefaultMusicVoices;
  const std::size_t v = block->find(quotedSettingsKey("voices"));
  if (v == npos) return kDefaultMusicVoices;
  const std::size_t colon = block->find(':', v);
  if (colon == npos) return kDefaultMusicVoices;
  const std::optional<std::int32_t> voices = readLeadingInt(block->substr(colon + 1));
  // Text that is no number gives the default, while a number out of range goes to the nearer
  // limit.
  if (!voices) return kDefaultMusicVoices;
  if (*voices < kMinMusicVoices) return kMinMusicVoices;
  if (*voices > kMaxMusicVoices) return kMaxMusicVoices;
  return *voices;
}
