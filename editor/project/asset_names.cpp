// File-list visibility, asset types by ending, and the project's default palette.
#include "editor/project/asset_names.h"

#include <cstring>

#include "editor/foundation/heap_json.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

constexpr std::string_view kHiddenNames[] = {"settings.tavloproj", "cover.png", "storage.json", "pack.json"};
constexpr std::string_view kHiddenEndings[] = {".font.png", ".meta.json", ".ttf", ".otf"};
constexpr std::string_view kGuide = "guide.json";

struct Ending {
  const char* suffix;
  const char* type;
};

// ".font.json" is tested before anything that a plain ".json" could match.
constexpr Ending kEndings[] = {
    {".py", "script"},      {".md", "script"},      {".font.json", "font"}, {".png", "image"},  {".jpg", "image"},
    {".jpeg", "image"},     {".tilemap", "tilemap"}, {".soundbank", "sounds"}, {".wav", "audio"}, {".ogg", "audio"},
    {".mp3", "audio"},      {".mod", "audio"},      {".xm", "audio"},       {".it", "audio"},   {".s3m", "audio"},
    {".mid", "audio"},      {".midi", "audio"},
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool fileHidden(std::string_view name) {
  if (name == kGuide) return true;
  const size_t slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (last.empty() || last.front() == '.') return true;
  for (std::string_view hidden : kHiddenNames) {
    if (last == hidden) return true;
  }
  for (std::string_view ending : kHiddenEndings) {
    if (name.ends_with(ending)) return true;
  }
  return false;
}

bool endsWithNoCase(const char* name, const char* suffix) {
  if (!name || !suffix) return false;
  const size_t nameLength = std::strlen(name);
  const size_t suffixLength = std::strlen(suffix);
  if (nameLength < suffixLength) return false;
  const char* tail = name + nameLength - suffixLength;
  for (size_t i = 0; i < suffixLength; ++i)
    if (lowerAscii(tail[i]) != suffix[i]) return false;
  return true;
}

const char* fileAssetType(const char* name) {
  for (const Ending& each : kEndings)
    if (endsWithNoCase(name, each.suffix)) return each.type;
  return "";
}

namespace newasset {

std::string projectPalette(const game::Session& session) {
  const std::vector<uint8_t>* settings = session.file(game::kSettingsFile);
  if (settings == nullptr || settings->empty()) return std::string(kDefaultPaletteId);
  sound::Json root;
  if (!sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root) ||
      root.type != JsonType::Object) {
    return std::string(kDefaultPaletteId);
  }
  const sound::Json* palette = root.get("defaultPalette");
  if (palette == nullptr || palette->type != JsonType::String || palette->text.empty()) {
    return std::string(kDefaultPaletteId);
  }
  return palette->text;
}

}  // namespace newasset
}  // namespace tvu
