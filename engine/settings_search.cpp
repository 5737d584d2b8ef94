// Reading render effects and single values from settings text by plain search.
#include "engine/settings_search.h"

#include <cctype>
#include <iterator>

#include "script/values/decimal.h"
#include "formats/number_conversions.h"
#include "engine/saturating.h"

namespace {

// Reads values from JSON-like settings text without building a tree: a reader finds the first
// quoted key, moves on to the next colon or brace, and converts what follows. The effect and
// runtime readers first cut out an object's block and search only inside it. Missing pieces give
// an empty result or the caller's fallback, never an error. The same search decides which script
// runtime a game uses, with the main source's imports as the second choice.
constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kTrue = "true";
// Paired by index with `slots` in readRenderEffects, so both must keep the same order.
constexpr std::string_view kEffectNames[] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};

// Texts this short cannot hold the "sceneSize" key and a value.
constexpr std::size_t kSceneSizeShortestSettings = 11;
// Texts this short cannot hold the "experimental" key and a runtime.
constexpr std::size_t kRuntimeShortestSettings = 14;
constexpr std::size_t kRuntimeShortestBlock = 9;

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// Whether a line of Python source, with its indentation, imports the `tavlo`
// module: "import tavlo", "import tavlo as t", "from tavlo import …", "from tavlo.x import …".
bool importsTavloModule(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isSpaceOrTab(line[i])) ++i;
  line.remove_prefix(i);
  for (std::string_view lead : {std::string_view("import "), std::string_view("from ")}) {
    if (!line.starts_with(lead)) continue;
    std::string_view rest = line.substr(lead.size());
    while (!rest.empty() && isSpaceOrTab(rest.front())) rest.remove_prefix(1);
    if (!rest.starts_with("tavlo")) return false;
    rest.remove_prefix(std::string_view("tavlo").size());
    // The next character must end the name, so "tavlo_extra" does not match. '\r' is accepted
    // because the caller splits lines at '\n' only, which leaves it on CRLF lines.
    return rest.empty() || isSpaceOrTab(rest.front()) || rest.front() == ',' || rest.front() == '.' || rest.front() == '\r';
  }
  return false;
}

// The integer right after the first ":" found from `from`; 0 when no digit
// follows it, nothing when there is no colon.
std::optional<std::int32_t> intAfterColon(std::string_view text, std::size_t from) {
  if (from > text.size()) return std::nullopt;
  const std::size_t colon = text.find(':', from);
  if (colon == npos) return std::nullopt;
  return readLeadingInt(text.substr(colon + 1)).value_or(0);
}

}  // namespace

// Skips white space, takes one optional sign, then digits up to the first other character: "
// -12px" gives -12 and "3.9" gives 3. A lone sign or no digit gives nothing, while too large a
// number is clamped to the int32 limits.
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

// The quotes keep a key from matching the end of a longer one: "width" with its quotes is not
// found in "tilewidth".
std::string quotedSettingsKey(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text += '"';
  text += key;
  text += '"';
  return text;
}

// Counts braces from the first one after the key, so nested objects stay inside: for key a, {"a":
// {"b": {}}, "c": 1} gives {"b": {}}. A block that never closes runs to the end of the text. The
// result is a view into `text` and lives no longer than it.
std::string_view findObjectBlock(std::string_view text, std::string_view key) {
  const std::size_t k = text.find(quotedSettingsKey(key));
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

// The fallback covers only a missing key, colon or value. A value that does not start with "true"
// reads as false, even when the fallback is true.
bool readBoolField(std::string_view text, std::string_view key, bool fallback) {
  const std::size_t k = text.find(quotedSettingsKey(key));
  if (k == npos) return fallback;
  const std::size_t colon = text.find(':', k);
  if (colon == npos) return fallback;
  const std::size_t value = text.find_first_not_of(" \t\r\n", colon + 1);
  if (value == npos) return fallback;
  return text.substr(value, kTrue.size()) == kTrue;
}

float readFloatField(std::string_view text, std::string_view key, float fallback) {
  const std::size_t k = text.find(quotedSettingsKey(key));
  if (k == npos) return fallback;
  const std::size_t colon = text.find(':', k);
  if (colon == npos) return fallback;
  std::size_t start = colon + 1;
  while (start < text.size() && isSpaceOrTab(text[start])) ++start;
  // strtod would skip a line break too, which must keep the default here.
  if (start == text.size() || std::isspace(static_cast<unsigned char>(text[start]))) return fallback;
  // The conversion reads up to a NUL, which a view does not guarantee, hence the copy.
  const std::string number(text.substr(start));
  char* end = nullptr;
  const double value = tavlo_script::strtod_c(number.c_str(), &end);
  // An unmoved end pointer means no number was read.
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
    // This must be a copy: the erase below shifts the characters of `rest`, which a view would
    // still point into.
    const std::string sub(findObjectBlock(rest, kEffectNames[i]));
    if (sub.empty()) continue;
    effect.enabled = readBoolField(sub, "enabled", false) ? 1 : 0;
    effect.intensity = readFloatField(sub, "intensity", kDefaultEffectIntensity);
    // Cutting the block out keeps its "enabled" from being taken for the render block's own. From
    // {"bloom": {"enabled": false}, "enabled": true} the last read then sees only the true.
    rest.erase(rest.find(sub), sub.size());
  }
  // With every effect's block cut out, only the render block's own switch is left.
  effects.enabled = readBoolField(rest, "enabled", true) ? 1 : 0;
  return effects;
}


std::optional<TvVector2i> readSceneSize(std::string_view settings) {
  if (settings.size() < kSceneSizeShortestSettings) return std::nullopt;
  const std::size_t s = settings.find(quotedSettingsKey("sceneSize"));
  if (s == npos) return std::nullopt;
  const std::string widthKey = quotedSettingsKey("width");
  const std::string heightKey = quotedSettingsKey("height");
  // Both searches start at the "sceneSize" key, so width and height may come in either order.
  const std::size_t w = settings.find(widthKey, s);
  const std::size_t h = settings.find(heightKey, s);
  if (w == npos || h == npos) return std::nullopt;
  const std::optional<std::int32_t> width = intAfterColon(settings, w + widthKey.size());
  const std::optional<std::int32_t> height = intAfterColon(settings, h + heightKey.size());
  if (!width || !height) return std::nullopt;
  // A size outside the limits is refused, not clamped; the limits themselves are accepted.
  if (*width < kMinSceneSize.x || *width > kMaxSceneSize.x) return std::nullopt;
  if (*height < kMinSceneSize.y || *height > kMaxSceneSize.y) return std::nullopt;
  return TvVector2i{*width, *height};
}

// Stops at the first closing brace, so it suits only objects without nested ones. The result keeps
// the opening brace but not the closing one: {"b": 1} comes back as {"b": 1. Unlike
// findObjectBlock, an unclosed block gives nothing.
std::optional<std::string_view> findFlatBlock(std::string_view text, std::string_view key) {
  const std::size_t k = text.find(quotedSettingsKey(key));
  if (k == npos) return std::nullopt;
  const std::size_t open = text.find('{', k);
  if (open == npos) return std::nullopt;
  const std::size_t close = text.find('}', open);
  if (close == npos) return std::nullopt;
  return text.substr(open, close - open);
}

std::optional<std::string_view> namedScriptRuntime(std::string_view settings) {
  if (settings.size() < kRuntimeShortestSettings) return std::nullopt;
  const std::optional<std::string_view> block = findFlatBlock(settings, "experimental");
  if (!block || block->size() < kRuntimeShortestBlock) return std::nullopt;
  const std::size_t r = block->find(quotedSettingsKey("runtime"));
  if (r == npos) return std::nullopt;
  const std::size_t colon = block->find(':', r);
  if (colon == npos) return std::nullopt;
  // Searching from the colon passes the key's own quotes, so the next pair encloses the name.
  const std::size_t open = block->find('"', colon);
  if (open == npos) return std::nullopt;
  const std::size_t close = block->find('"', open + 1);
  if (close == npos) return std::nullopt;
  return block->substr(open + 1, close - open - 1);
}

bool isPythonRuntimeGame(std::string_view settings, std::string_view mainSource) {
  // A named runtime decides alone, and the source is scanned only when there is none.
  if (const std::optional<std::string_view> named = namedScriptRuntime(settings)) {
    return *named != kTavloScriptRuntimeName;
  }
  while (!mainSource.empty()) {
    const std::size_t end = mainSource.find('\n');
    if (importsTavloModule(mainSource.substr(0, end))) return true;
    // The last line has no '\n'. Without this break, npos + 1 would wrap to 0, nothing would be
    // removed and the loop would not end.
    if (end == npos) break;
    mainSource.remove_prefix(end + 1);
  }
  return false;
}
