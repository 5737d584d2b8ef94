// File-list visibility and the project's default palette.
#include "editor/project/asset_names.h"

#include "editor/foundation/heap_json.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

constexpr std::string_view kHiddenNames[] = {"settings.tavloproj", "cover.png", "storage.json", "pack.json"};
constexpr std::string_view kHiddenEndings[] = {".font.png", ".meta.json", ".ttf", ".otf"};
constexpr std::string_view kGuide = "guide.json";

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
