// An engine host for tests: files by exact name from a map, asset copies counted
// until closed, textures by registered size with handles from 1, the white texture
// {1, 1, 0} and storage kept in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_delegate.h"

class TestDelegate : public EngineDelegate {
 public:
  TestDelegate();


  TvEngineConfig getConfig() override { return config; }
  bool hasAsset(std::string_view name) override;
  const std::uint8_t* readAsset(std::string_view name, std::size_t* length) override;
  void closeAsset(const std::uint8_t* bytes) override;
  TvTextureInfo getTexture(std::string_view name) override;
  TvTextureInfo getTextureWithHandle(std::uint32_t handle) override;
  TvTextureInfo createWhiteTexture() override { return {1, 1, 0}; }
  std::string loadStorage() override { return storageText; }
  void saveStorage(std::string_view text) override;
  // Like the editor's, the networking operations do nothing.
  void netConnect(TvNet&, std::string_view, TvNetTransport) override {}
  void netHost(TvNet&, std::uint16_t, TvNetTransport) override {}
  void netSend(const std::uint8_t*, std::size_t, std::uint32_t) override {}
  void netBroadcast(const std::uint8_t*, std::size_t) override {}
  void netDisconnect() override {}
  void netStop() override {}

  TvEngineConfig config;  // scene 320 x 180, main module "main", keyboard and mouse
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
  int openAssets = 0;     // readAsset copies not yet closed
  int assetReads = 0;
  std::string storageText;  // what loadStorage gives and saveStorage replaces
  int storageSaves = 0;
  std::vector<std::string> refusedPictures;  // each refused picture's sentence, once

 private:
  struct Texture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t handle = 0;
    std::vector<std::uint8_t> rgba;  // the decoded picture, row by row
  };
  std::map<std::string, Texture, std::less<>> textures_;
  std::uint32_t nextHandle_ = 1;
};
