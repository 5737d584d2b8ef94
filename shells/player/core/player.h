// The player's host of one game: it opens "game.tavlo", reads its settings,
// makes the Engine with itself as the Engine's delegate, sets up the scripts,
// ticks the Engine into the audio blocks and keeps the last picture. Windows,
// GL and the audio device stay outside: textures go through a TextureUploader,
// the touch-device count and each tick's input record come from the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_delegate.h"
#include "platform/zip/zip_archive.h"
#include "engine/host_audio.h"
#include "shells/player/core/player_settings.h"
#include "shells/player/core/script_setup.h"
#include "shells/player/core/texture_cache.h"
#include "shells/player/core/texture_uploader.h"

inline constexpr std::string_view kGamePackageFile = "game.tavlo";
inline constexpr std::string_view kGameStorageFile = "game.sav";
inline constexpr std::string_view kNetworkingUnsupported = "networking not yet supported on desktop";
// The status of a player that cannot go on: -1, which Linux reports as 255.
inline constexpr int kPlayerFailureStatus = -1;

class Player final : public EngineDelegate {
 public:
  // `baseDirectory` (ending in "/", or empty for the working folder) holds the
  // package and the storage; `compile` turns the game's modules into a runtime;
  // `makePython` gives the runtime of games that do not run in Tavlo Script.
  Player(std::string baseDirectory, TextureUploader& uploader, ScriptCompiler compile,
         PythonRuntimeMaker makePython = nullptr);
  // Stops and destroys the Engine first, so the storage is written, then the
  // scripts, the textures and the package.
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Opens the package (empty path: "game.tavlo" in the base directory) and starts
  // the game. False, with no Engine, when the package cannot be read; a package
  // that is no ZIP archive ends the process.
  bool loadGame(std::string_view path);
  // One tick on `input` (raw state; the Engine adds the edges), then the picture.
  void updateFrame(const TvInputData& input);

  // The folder (ending in "/") that holds "game.sav" instead of the base
  // directory, where the platform keeps a program's saved data elsewhere.
  void setStorageDirectory(std::string directory) { storageDirectory_ = std::move(directory); }
  // The same folder chosen by the game's project id (empty when the package names
  // none) once the package is open, before the game reads its storage.
  void setStorageDirectoryFor(std::function<std::string(const std::string& projectId)> choose) {
    chooseStorageDirectory_ = std::move(choose);
  }

  // Where the process must outlive its game (a web page), an entry the game cannot
  // do without ends the game in place, as a script error does, instead of the process.
  void setStopsInPlace() { stopsInPlace_ = true; }

  // How many touch devices the platform reports; none when not set.
  void setTouchDeviceCount(std::function<int()> count) { touchDeviceCount_ = std::move(count); }

  Engine* engine() { return engine_.get(); }
  const TvRenderFrame& frame() const { return frame_; }
  TvVector2i sceneSize() const { return sceneSize_; }
  TvVector2i bloomSize() const { return bloomSizeFor(sceneSize_); }
  int musicVoices() const { return musicVoices_; }
  const std::string& settings() const { return settings_; }
  HostAudio& audio() { return audio_; }
  // The GPU texture behind an Engine texture handle, for drawing; 0 when unknown.
  std::uint32_t gpuTexture(std::uint32_t handle) const;
  const TvInputData& previousInput() const { return previousInput_; }

  // Every entry that is not a folder, in archive order.
  const std::vector<tavlo_zip::ZipEntry>& listArchiveEntries() const;
  // The entry's bytes; a missing or unreadable entry ends the process (or the game,
  // which then reads as empty).
  std::vector<std::uint8_t> readArchiveEntry(std::string_view name);

  // EngineDelegate
  TvEngineConfig getConfig() override;
  bool hasAsset(std::string_view name) override;
  const std::uint8_t* readAsset(std::string_view name, std::size_t* length) override;
  void closeAsset(const std::uint8_t* bytes) override;
  TvTextureInfo getTexture(std::string_view name) override;
  TvTextureInfo getTextureWithHandle(std::uint32_t handle) override;
  TvTextureInfo createWhiteTexture() override;
  std::string loadStorage() override;
  void saveStorage(std::string_view text) override;
  // This player has no network transport: a session fails at once.
  void netConnect(TvNet& net, std::string_view url, TvNetTransport transport) override;
  void netHost(TvNet& net, std::uint16_t port, TvNetTransport transport) override;
  void netSend(const std::uint8_t*, std::size_t, std::uint32_t) override {}
  void netBroadcast(const std::uint8_t*, std::size_t) override {}
  void netDisconnect() override {}
  void netStop() override {}

 private:
  // False when the scripts did not compile.
  bool setupScriptProgram();
  void setupPython();
  void reportError(const TvException& error);
  std::string storagePath() const;
  // Writes what the game changed in its storage, then ends the process.
  [[noreturn]] void exitFailed();
  // A missing entry named on standard output; the process ends unless it stops in place.
  void missingEntry(const std::string& name);
  // The game's error for the entry missingEntry met, once the tick it was met in is over.
  void stopForMissingEntry();

  // Declared in the order they are made; the destructor ends the Engine first.
  std::string baseDirectory_;
  std::string storageDirectory_;  // empty: the base directory
  std::function<std::string(const std::string&)> chooseStorageDirectory_;
  TextureUploader& uploader_;
  ScriptCompiler compile_;
  PythonRuntimeMaker makePython_;
  std::function<int()> touchDeviceCount_;
  std::vector<std::uint8_t> package_;
  std::optional<tavlo_zip::ZipArchive> archive_;
  std::vector<tavlo_zip::ZipEntry> files_;  // the archive's entries without folders
  std::string settings_;
  TvVector2i sceneSize_ = kDefaultSceneSize;
  int musicVoices_ = kDefaultMusicVoices;
  std::unique_ptr<TextureCache> textures_;
  std::vector<std::string> undecodable_;  // pictures already reported as undecodable
  bool stopsInPlace_ = false;
  std::string missing_;  // the first entry a game that stops in place lacked
  std::shared_ptr<ScriptRuntime> scripts_;  // Tavlo Script's or Python's; null when neither runs
  std::unique_ptr<Engine> engine_;
  HostAudio audio_;
  TvRenderFrame frame_{};
  TvInputData previousInput_{};
};
