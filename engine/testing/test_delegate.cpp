// The test host's files, textures and storage.
#include "engine/testing/test_delegate.h"

#include <stb/stb_image.h>

#include <cstring>

namespace {
constexpr std::int32_t kDefaultSceneWidth = 320;
constexpr std::int32_t kDefaultSceneHeight = 180;
constexpr int kRgbaChannels = 4;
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
  auto* copy = new std::uint8_t[it->second.size() + 1];
  if (!it->second.empty()) std::memcpy(copy, it->second.data(), it->second.size());
  *length = it->second.size();
  ++openAssets;
  ++assetReads;
  return copy;
}

void TestDelegate::closeAsset(const std::uint8_t* bytes) {
  if (!bytes) return;
  delete[] bytes;
  --openAssets;
}

TvTextureInfo TestDelegate::getTexture(std::string_view name) {
  if (auto known = textures_.find(name); known != textures_.end()) {
    return {known->second.width, known->second.height, known->second.handle};
  }
  // Like the editor's host: the picture is name + ".png", decoded to RGBA once.
  const auto file = files.find(std::string(name) + ".png");
  if (file == files.end() || file->second.empty()) return {};
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(file->second.data(), static_cast<int>(file->second.size()), &width,
                                          &height, &channels, kRgbaChannels);
  if (!pixels) return {};
  Texture texture;
  texture.width = static_cast<std::uint32_t>(width);
  texture.height = static_cast<std::uint32_t>(height);
  texture.handle = nextHandle_++;
  texture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * kRgbaChannels);
  stbi_image_free(pixels);
  textures_.emplace(std::string(name), std::move(texture));
  return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), nextHandle_ - 1};
}

TvTextureInfo TestDelegate::getTextureWithHandle(std::uint32_t handle) {
  for (const auto& [name, texture] : textures_) {
    if (handle != 0 && texture.handle == handle) return {texture.width, texture.height, texture.handle};
  }
  return {};
}

void TestDelegate::saveStorage(std::string_view text) {
  storageText = std::string(text);
  ++storageSaves;
}
