// The test host's files, textures and storage.
#include "engine/testing/test_delegate.h"

#include <cstring>

namespace {
constexpr std::int32_t kDefaultSceneWidth = 320;
constexpr std::int32_t kDefaultSceneHeight = 180;
}  // namespace

TestDelegate::TestDelegate() {
  config.sceneSize = {kDefaultSceneWidth, kDefaultSceneHeight};
  config.mainModule = "main";
  config.keyboardMouse = true;
  config.touch = false;
}

void TestDelegate::registerTexture(const std::string& name, std::uint32_t width, std::uint32_t height) {
  textures_[name] = {width, height, 0};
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
  auto it = textures_.find(name);
  if (it == textures_.end()) return {};
  if (it->second.handle == 0) it->second.handle = nextHandle_++;
  return {it->second.width, it->second.height, it->second.handle};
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
