// Reading the player's settings by text search.
#include "shells/windows/core/player_settings.h"

#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/project/readers/c_locale.h"
#include "editor/project/readers/number_conversions.h"
#include "engine/saturating.h"
#include "platform/zip/zip_archive.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Texts this short cannot hold the searched key and a value.
constexpr std::size_t kSceneSizeShortestSettings = 11;
constexpr std::size_t kRuntimeShortestSettings = 14;
constexpr std::size_t kRuntimeShortestBlock = 9;
constexpr std::size_t kVoicesShortestSettings = 7;
constexpr std::size_t kVoicesShortestBlock = 8;

constexpr std::string_view kTavloScriptRuntime = "tavlo-script";
constexpr std::string_view kTrue = "true";
constexpr std::string_view kEffectNames[] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};

std::string quoted(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text += '"';
  text += key;
  text += '"';
  return text;
}

std::size_t findFrom(std::string_view text, std::string_view what, std::size_t from) {
  if (from > text.size()) return npos;
  return text.find(what, from);
}

// The integer that begins `text` after white space, as the C library reads one,
// but saturating at the 32-bit limits instead of overflowing; nothing without a digit.
std::optional<std::int32_t> readLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t firstDigit = i;
  double value = 0;  // grows to infinity at worst, which the conversion clamps
  constexpr double kBase = 10;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * kBase + (text[i++] - '0');
  if (i == firstDigit) return std::nullopt;
  return tvToInt32Truncated(negative ? -value : value);
}

// The integer right after the first ":" found from `from`; nothing when there is no colon.
std::optional<std::int32_t> intAfterColon(std::string_view text, std::size_t from) {
  const std::size_t colon = findFrom(text, ":", from);
  if (colon == npos) return std::nullopt;
  return readLeadingInt(text.substr(colon + 1)).value_or(0);
}

// The block from the first "{" after the quoted key up to the first "}" after it
// (not the matching one), without that brace; nothing when any is missing.
std::optional<std::string_view> flatBlock(std::string_view text, std::string_view key) {
  const std::size_t k = text.find(quoted(key));
  if (k == npos) return std::nullopt;
  const std::size_t open = text.find('{', k);
  if (open == npos) return std::nullopt;
  const std::size_t close = text.find('}', open);
  if (close == npos) return std::nullopt;
  return text.substr(open, close - open);
}

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string readSettingsFile(const tavlo_zip::ZipArchive* archive) {
  if (!archive) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = archive->read(kSettingsEntryName);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

std::optional<TvVector2i> readSceneSize(std::string_view settings) {
  if (settings.size() < kSceneSizeShortestSettings) return std::nullopt;
  const std::size_t s = settings.find(quoted("sceneSize"));
  if (s == npos) return std::nullopt;
  // Both keys are looked for in the whole rest of the text, not only inside sceneSize.
  const std::string widthKey = quoted("width");
  const std::string heightKey = quoted("height");
  const std::size_t w = settings.find(widthKey, s);
  const std::size_t h = settings.find(heightKey, s);
  if (w == npos || h == npos) return std::nullopt;
  const std::optional<std::int32_t> width = intAfterColon(settings, w + widthKey.size());
  const std::optional<std::int32_t> height = intAfterColon(settings, h + heightKey.size());
  if (!width || !height) return std::nullopt;
  if (*width < kMinSceneSize.x || *width > kMaxSceneSize.x) return std::nullopt;
  if (*height < kMinSceneSize.y || *height > kMaxSceneSize.y) return std::nullopt;
  return TvVector2i{*width, *height};
}

TvVector2i bloomSizeFor(TvVector2i sceneSize) { return {sceneSize.x / 2, sceneSize.y / 2}; }

ScriptRuntimeKind selectedRuntime(std::string_view settings) {
  if (settings.size() < kRuntimeShortestSettings) return ScriptRuntimeKind::python;
  const std::optional<std::string_view> block = flatBlock(settings, "experimental");
  if (!block || block->size() < kRuntimeShortestBlock) return ScriptRuntimeKind::python;
  const std::size_t r = block->find(quoted("runtime"));
  if (r == npos) return ScriptRuntimeKind::python;
  const std::size_t colon = block->find(':', r);
  if (colon == npos) return ScriptRuntimeKind::python;
  const std::size_t open = block->find('"', colon);
  if (open == npos) return ScriptRuntimeKind::python;
  const std::size_t close = block->find('"', open + 1);
  if (close == npos) return ScriptRuntimeKind::python;
  return block->substr(open + 1, close - open - 1) == kTavloScriptRuntime ? ScriptRuntimeKind::tavloScript
                                                                          : ScriptRuntimeKind::python;
}

std::string_view findObjectBlock(std::string_view text, std::string_view key) {
  const std::size_t k = text.find(quoted(key));
  if (k == npos) return {};
  const std::size_t open = text.find('{', k);
  if (open == npos) return {};
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}') {
      if (depth == 1) return text.substr(open, i + 1 - open);
      --depth;
    }
  }
  return text.substr(open);
}

bool readBoolField(std::string_view text, std::string_view key, bool fallback) {
  const std::size_t k = text.find(quoted(key));
  if (k == npos) return fallback;
  const std::size_t colon = text.find(':', k);
  if (colon == npos) return fallback;
  const std::size_t value = text.find_first_not_of(" \t\r\n", colon + 1);
  if (value == npos) return fallback;
  return text.substr(value, kTrue.size()) == kTrue;
}

float readFloatField(std::string_view text, std::string_view key, float fallback) {
  const std::size_t k = text.find(quoted(key));
  if (k == npos) return fallback;
  const std::size_t colon = text.find(':', k);
  if (colon == npos) return fallback;
  std::size_t start = colon + 1;
  while (start < text.size() && isSpaceOrTab(text[start])) ++start;
  // strtod would skip a line break too, which must keep the default here.
  if (start == text.size() || std::isspace(static_cast<unsigned char>(text[start]))) return fallback;
  const std::string number(text.substr(start));
  char* end = nullptr;
  const double value = tvu::strtodC(number.c_str(), &end);
  if (end == number.c_str()) return fallback;
  return tvu::toSingle(value);
}

std::optional<TvRenderFX> readRenderEffects(std::string_view settings) {
  const std::string_view block = findObjectBlock(settings, "render");
  if (block.empty()) return std::nullopt;
  TvRenderFX effects;
  effects.enabled = 1;
  TvRenderEffect* slots[] = {&effects.bloom, &effects.scanlines, &effects.curvature, &effects.vignette,
                             &effects.aberration};
  std::string rest(block);
  for (std::size_t i = 0; i < std::size(kEffectNames); ++i) {
    TvRenderEffect& effect = *slots[i];
    effect = {};
    effect.intensity = kDefaultEffectIntensity;
    const std::string sub(findObjectBlock(rest, kEffectNames[i]));
    if (sub.empty()) continue;
    effect.enabled = readBoolField(sub, "enabled", false) ? 1 : 0;
    effect.intensity = readFloatField(sub, "intensity", kDefaultEffectIntensity);
    rest.erase(rest.find(sub), sub.size());
  }
  // With every effect's block cut out, only the render block's own switch is left.
  effects.enabled = readBoolField(rest, "enabled", true) ? 1 : 0;
  return effects;
}

int readMusicVoices(std::string_view settings) {
  if (settings.size() < kVoicesShortestSettings) return kDefaultMusicVoices;
  const std::optional<std::string_view> block = flatBlock(settings, "music");
  if (!block || block->size() < kVoicesShortestBlock) return kDefaultMusicVoices;
  const std::size_t v = block->find(quoted("voices"));
  if (v == npos) return kDefaultMusicVoices;
  const std::size_t colon = block->find(':', v);
  if (colon == npos) return kDefaultMusicVoices;
  const std::optional<std::int32_t> voices = readLeadingInt(block->substr(colon + 1));
  if (!voices) return kDefaultMusicVoices;
  if (*voices < kMinMusicVoices) return kMinMusicVoices;
  if (*voices > kMaxMusicVoices) return kMaxMusicVoices;
  return *voices;
}
