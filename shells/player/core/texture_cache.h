// The player's textures: the white texture as id 0, then every picture the game
// asked for by name, uploaded once. Ids are what the Engine sees as texture
// handles; the GPU names stay inside the cache.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/picture_decode.h"
#include "shells/player/core/texture_uploader.h"

struct CachedTexture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t gpuTexture = 0;
};

class TextureCache {
 public:
  static constexpr std::uint32_t kWhiteTextureId = 0;

  // Uploads the 1 x 1 opaque white texture as id 0.
  explicit TextureCache(TextureUploader& uploader);
  // Releases every texture it uploaded.
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The id cached under the name; 0 when the name is not cached (id 0 has no name).
  std::uint32_t find(std::string_view name) const;
  // Null for an id the cache never gave.
  const CachedTexture* info(std::uint32_t id) const;
  // Uploads the picture under the name and answers its new id.
  std::uint32_t add(std::string_view name, const DecodedPicture& picture);

 private:
  TextureUploader& uploader_;
  std::unordered_map<std::uint32_t, CachedTexture> byId_;
  std::map<std::string, std::uint32_t, std::less<>> byName_;
  std::uint32_t nextId_ = 1;
};
