// The Engine's host in a headless run: the project's files by exact name from memory,
// the built-in font for every project that lacks its own (folders and packages alike,
// as the editor serves it), pictures decoded once to learn their size, the white
// texture, storage read from the project or a storage folder, and networking that
// goes nowhere (as in the editor, a game that connects stays connecting).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/picture_decode.h"
#include "engine/engine_delegate.h"
#include "tools/tavlo-run/project_files.h"

namespace tavlo_run {

inline constexpr std::string_view kStorageFileName = "storage.json";
// Where a damaged storage file given with --storage is kept, beside it, before the run's storage replaces it.
inline constexpr std::string_view kDamagedStorageFileName = "storage.json.damaged";
inline constexpr std::string_view kPictureExtension = ".png";

struct RunnerDelegateSetup {
  TvVector2i sceneSize;
  std::string savedStorage;  // what loadStorage gives
  // Where saveStorage writes the storage file; without one nothing is written.
  std::optional<std::filesystem::path> storageFile;
  // The installed General MIDI font, served to a game that carries none, read
  // only when the game's music asks for it; none when there is none.
  std::function<const std::vector<std::uint8_t>*()> generalMidiFont;
};

class RunnerDelegate final : public EngineDelegate {
 public:
  // `files` must outlive the delegate; messages go to `diagnostics`.
  RunnerDelegate(const FileMap& files, RunnerDelegateSetup setup, std::ostream& diagnostics);

  TvEngineConfig getConfig() override { return config_; }
  bool hasAsset(std::string_view name) override;
  const std::uint8_t* readAsset(std::string_view name, std::size_t* length) override;
  void closeAsset(const std::uint8_t*) override {}
  TvTextureInfo getTexture(std::string_view name) override;
  TvTextureInfo getTextureWithHandle(std::uint32_t handle) override;
  TvTextureInfo createWhiteTexture() override { return {1, 1, 0}; }
  std::string loadStorage() override { return setup_.savedStorage; }
  void saveStorage(std::string_view text) override;
  void netConnect(TvNet&, std::string_view, TvNetTransport) override {}
  void netHost(TvNet&, std::uint16_t, TvNetTransport) override {}
  void netSend(const std::uint8_t*, std::size_t, std::uint32_t) override {}
  void netBroadcast(const std::uint8_t*, std::size_t) override {}
  void netDisconnect() override {}
  void netStop() override {}

  // False once a storage file could not be written.
  bool storageWritten() const { return storageWriteOk_; }

 private:
  TvTextureInfo loadPicture(std::string_view name);

  const FileMap& files_;
  RunnerDelegateSetup setup_;
  std::ostream& diagnostics_;
  TvEngineConfig config_;
  // Every picture asked for, decoded or not, so each is decoded (and refused) once.
  std::unordered_map<std::string, TvTextureInfo> textures_;
  std::vector<TvTextureInfo> byHandle_;  // handle - 1 -> texture
  bool storageWriteOk_ = true;
  std::string defaultFont_;  // the built-in font's description, when served

  // The installed General MIDI font when the game carries none of its own.
  const std::vector<std::uint8_t>* generalMidiFont() const;
};

}  // namespace tavlo_run
