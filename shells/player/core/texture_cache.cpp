// Uploading and remembering the player's textures.
#include "shells/player/core/texture_cache.h"

namespace {
constexpr std::uint8_t kOpaqueWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};
}  // namespace

TextureCache::TextureCache(TextureUploader& uploader) : uploader_(uploader) {
  // Stored without a byName_ entry, and nextId_ starts at 1, so add never replaces it.
  byId_[kWhiteTextureId] = {1, 1, uploader_.upload(1, 1, kOpaqueWhite)};
}

TextureCache::~TextureCache() {
  // The white texture is in byId_ too, so it is released here; the uploader must outlive the
  // cache.
  for (const auto& [id, texture] : byId_) uploader_.release(texture.gpuTexture);
}

std::uint32_t TextureCache::find(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? 0 : found->second;
}

const CachedTexture* TextureCache::info(std::uint32_t id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : &found->second;
}

std::uint32_t TextureCache::add(std::string_view name, const DecodedPicture& picture) {
  // Adding a name again makes a second id: find then gives the newer one, while the older stays
  // valid in info.
  const std::uint32_t id = nextId_++;
  byId_[id] = {picture.width, picture.height, uploader_.upload(picture.width, picture.height, picture.rgba.data())};
  byName_[std::string(name)] = id;
  return id;
}
