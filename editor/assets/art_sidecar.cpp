// The ".meta.json" beside a generated sheet: how a script cuts it into frames
// and which frames each sprite of the sheet plays.
#include "editor/assets/art_generate.h"
#include "editor/base/heap_json.h"

namespace tvu::art {
namespace {

// The frame rate a sheet's animations start at; the sprite editor changes it.
constexpr int kAnimationFps = 8;

}  // namespace

std::string sidecarOf(const Role& role) {
  const int32_t sheetWidth = role.sheetW();
  if (role.w <= 0 || role.w != role.h || sheetWidth < role.w) return {};
  const int32_t grid = role.w;
  const int32_t columns = sheetWidth / grid;
  std::string json = "{\"gridSize\": " + std::to_string(grid) + ", \"gridEnabled\": true, \"animations\": [";
  int32_t id = 0;
  for (int sprite = 0; sprite < role.sprites && role.frames > 1; ++sprite) {
    const bool named = sprite < static_cast<int>(role.spriteNames.size()) && !role.spriteNames[sprite].empty();
    std::string name = named ? role.spriteNames[sprite] : role.role;
    if (role.sprites > 1 && !named) name += std::to_string(sprite + 1);
    json += id == 0 ? "\n  " : ",\n  ";
    json += "{\"id\": " + std::to_string(++id) + ", \"name\": " + sound::jsonQuote(name) +
            ", \"fps\": " + std::to_string(kAnimationFps) + ", \"tiles\": [";
    for (int frame = 0; frame < role.frames; ++frame) {
      int x = 0, y = 0;
      role.cell(sprite, frame, &x, &y);
      if (frame > 0) json += ", ";
      json += std::to_string((y / grid) * columns + x / grid);
    }
    json += "]}";
  }
  json += id == 0 ? "]}\n" : "\n]}\n";
  return json;
}

std::string sidecarName(std::string_view file) {
  if (!file.ends_with(kPngEnding)) return {};
  return std::string(file.substr(0, file.size() - kPngEnding.size())) + std::string(kSidecarEnding);
}

}  // namespace tvu::art
