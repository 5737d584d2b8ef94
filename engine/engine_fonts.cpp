// Loading bitmap fonts once per run, missing ones included, and forgetting one so
// the next use reads it again.
#include "formats/json_cursor.h"
#include "engine/asset_read.h"
#include "engine/engine.h"

namespace {

constexpr std::string_view kDescriptionSuffix = ".font.json";
// getTexture adds ".png", so the atlas "name.font.png" is asked for as "name.font".
constexpr std::string_view kAtlasSuffix = ".font";

}  // namespace

const TvFont& Engine::getFont(std::uint64_t nameId) {
  if (auto cached = fonts.find(nameId); cached != fonts.end()) return cached->second;
  TvFont font;
  font.nameId = nameId;
  const std::string name = resolvePythonString(nameId);
  const bool described = tvWithAsset(*delegate, name + std::string(kDescriptionSuffix), [&](std::string_view text) {
    tvu::JsonCursor cursor = tvu::JsonCursor::over(text);
    tvu::FontData description = tvu::readFontData(cursor);
    font.lineHeight = description.lineHeight;
    font.baseline = description.baseline;
    font.glyphs = std::move(description.glyphs);
  });
  if (described) font.texture = delegate->getTexture(name + std::string(kAtlasSuffix)).handle;
  // A font whose files are missing is kept too, so they are looked for once per run.
  return fonts.emplace(nameId, std::move(font)).first->second;
}

void Engine::invalidateFont(std::string_view name) {
  if (!runtime_) return;
  fonts.erase(runtime_->internString(name));
}
