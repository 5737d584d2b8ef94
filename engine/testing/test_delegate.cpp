// The test host's files, textures and storage.
#include "engine/testing/test_delegate.h"

#include <cstring>
#include <optional>
#include <utility>

#include "formats/picture_decode.h"

namespace {
// Serves the engine's asset, texture and storage calls from memory and counts them, so a test can
// tell whether every buffer was handed back. A texture is decoded on the first request for its
// name and kept in a cache that later requests by name or by handle read. Refused pictures are
// kept there too, as a zero record.
constexpr std::int32_t kDefaultSceneWidth = 320;
constexpr std::int32_t kDefaultSceneHeight = 180;
}  // namespace

TestDelegate::TestDelegate() {
  config.sceneSize = {kDefaultSceneWidth, kDefaultSceneHeight};
  config.mainModule = "main";
  config.keyboardMouse = true;
  config.touch = false;
}


bool TestDelegate::hasAsset(std::string_view name) { return files.find(name) != files.end(); }

const std::uint8_t* TestDelegate::readAsset(std::string_view name, std::size_t* length) {
  auto it = files.find(name);
  if (it == files.end()) {
    *length = 0;
    return nullptr;
  }
  // The spare byte is left unset and is not counted in length; an empty file still gives a
  // non-null pointer that must be closed.
  auto* copy = new std::uint8_t[it->second.size() + 1];
  if (!it->second.empty()) std::memcpy(copy, it->second.data(), it->second.size());
  *length = it->second.size();
  ++openAssets;
  ++assetReads;
  return copy;
}

void TestDelegate::closeAsset(const std::uint8_t* bytes) {
  // A failed read gave null and was not counted, so closing it must not lower openAssets.
  if (!bytes) return;
  delete[] bytes;
  --openAssets;
}

TvTextureInfo TestDelegate::getTexture(std::string_view name) {
  if (auto known = textures_.find(name); known != textures_.end()) {
    return {known->second.width, known->second.height, known->second.handle};
  }
  // Like the editor's host: the picture is name + ".png", decoded to RGBA once,
  // and a refused one is said once.
  const std::string fileName = std::string(name) + ".png";
  const auto file = files.find(fileName);
  // Nothing is cached here, so a picture put into files later is found by the next call.
  if (file == files.end() || file->second.empty()) return {};
  PictureRefusal refusal;
  std::optional<DecodedPicture> picture = decodePicture(file->second, &refusal);
  if (!picture) {
    refusedPictures.push_back(refusedPictureText(fileName, refusal));
    // Keeping the zero record stops a second decode and a second refusal message for this name.
    textures_.emplace(std::string(name), Texture{});
    return {};
  }
  Texture texture;
  texture.width = picture->width;
  texture.height = picture->height;
  texture.handle = nextHandle_++;
  texture.rgba = std::move(picture->rgba);
  textures_.emplace(std::string(name), std::move(texture));
  // The handle just given is one below the counter: the first texture gets 1 and leaves
  // nextHandle_ at 2.
  return {picture->width, picture->height, nextHandle_ - 1};
}

TvTextureInfo TestDelegate::getTextureWithHandle(std::uint32_t handle) {
  for (const auto& [name, texture] : textures_) {
    // Refused pictures are stored with handle 0, so 0 must not match any of them.
    if (handle != 0 && texture.handle == handle) return {texture.width, texture.height, texture.handle};
  }
  return {};
}

void TestDelegate::saveStorage(std::string_view text) {
  storageText = std::string(text);
  ++storageSaves;
}
