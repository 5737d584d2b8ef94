// The Engine's cache of picture sidecars: frame size and named animations read from
// "<picture>.meta.json", and the picture's size from the host.
#include <algorithm>
#include <limits>
#include <string>

#include "formats/json_cursor.h"
#include "formats/sprite_metadata.h"
#include "engine/engine.h"

namespace {

// Frames of a sidecar that has animations but no grid size are this many pixels square.
constexpr std::uint16_t kDefaultFrameSize = 8;

std::uint16_t saturatedSize(std::uint32_t pixels) {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(pixels, std::numeric_limits<std::uint16_t>::max()));
}

// The whole file as text when the host has it and it is not empty. Every buffer the
// host hands out goes back as soon as it is copied.
bool readAssetText(EngineDelegate& delegate, const std::string& name, std::string* text) {
  if (!delegate.hasAsset(name)) return false;
  std::size_t length = 0;
  const std::uint8_t* bytes = delegate.readAsset(name, &length);
  if (!bytes) return false;
  if (length != 0) text->assign(reinterpret_cast<const char*>(bytes), length);
  delegate.closeAsset(bytes);
  return length != 0;
}

std::string sidecarName(std::string_view pictureName) {
  const std::size_t dot = pictureName.rfind('.');
  std::string name(dot == std::string_view::npos ? pictureName : pictureName.substr(0, dot));
  return name + ".meta.json";
}

}  // namespace

const TvSpriteMetadata* Engine::cachedSpriteMetadata(std::uint32_t texture) const {
  const auto found = spriteMetadata.find(texture);
  return found == spriteMetadata.end() ? nullptr : &found->second;
}

TvSpriteMetadata& Engine::getSpriteMetadata(std::uint32_t texture, std::string_view name) {
  const auto cached = spriteMetadata.find(texture);
  if (cached != spriteMetadata.end()) return cached->second;

  TvSpriteMetadata metadata;
  std::string text;
  if (readAssetText(*delegate, sidecarName(name), &text)) {
    tvu::JsonCursor cursor = tvu::JsonCursor::over(text);
    const tvu::SpriteMetadata read = tvu::readSpriteMetadata(cursor);
    metadata.gridSize = read.gridSize;
    if (metadata.gridSize == 0 && !read.animations.empty()) metadata.gridSize = kDefaultFrameSize;
    for (const tvu::SpriteMetadata::Animation& animation : read.animations) {
      TvSpriteClip& clip = metadata.animations.emplace_back();
      clip.name = animation.name;
      clip.fps = animation.fps;
      // Tiles are unsigned here, so a source rectangle never starts at a negative pixel.
      for (const std::int16_t tile : animation.tiles) clip.frames.push_back(static_cast<std::uint16_t>(tile));
    }
  }
  const TvTextureInfo picture = delegate->getTextureWithHandle(texture);
  metadata.width = saturatedSize(picture.width);
  metadata.height = saturatedSize(picture.height);
  return spriteMetadata.emplace(texture, std::move(metadata)).first->second;
}
