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
#include "shells/player/core/save_schedule.h"
#include "shells/player/core/script_setup.h"
#include "shells/player/core/texture_cache.h"
#include "shells/player/core/texture_uploader.h"

inline constexpr std::string_view kGamePackageFile = "game.tavlo";
inline constexpr std::string_view kGameStorageFile = "game.sav";
inline constexpr std::string_view kNetworkingUnsupported = "networking not yet supported on desktop";
// The status of a player that cannot go on: -1, which Linux reports as 255.
inline constexpr int kPlayerFailureStatus = -1;
// The status of a player that found no package to open (missing, unreadable or empty).
inline constexpr int kPlayerNoPackageStatus = 1;

// The package a player opens: `path`, or "game.tavlo" in `baseDirectory` when it is empty.
std::string packagePathOf(const std::string& baseDirectory, std::string_view path);

// Why the package at the path cannot be opened, found before a byte of it is
// read, so a program learns it before it starts anything for the game: the
// sentence loading gives ("Cannot open: PATH", and why for one too large) for a
// package missing, no regular file, empty or too large; empty when it may open.
std::string packageRefusal(const std::string& packagePath);

// Why a game cannot go on: the status its program ends with and the sentence that says why.
struct PlayerFailure {
  int status = 0;  // 0 while the game can go on
  std::string reason;
};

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
  // the game. False when it cannot go on (failure() says why): a package that
  // cannot be read or is no ZIP archive, which leaves no Engine, or a script the
  // package cannot give, where the process need not outlive the game.
  bool loadGame(std::string_view path);
  // One tick on `input` (raw state; the Engine adds the edges), then the picture.
  void updateFrame(const TvInputData& input);
  // Writes what the game saved once the save schedule lets it, `nowMs` being the
  // host's clock; hosts call it after every tick, so saves outlive a killed process.
  void keepSaves(std::uint64_t nowMs);
  // Ends the game at once with its saves written; no tick runs after it. For an
  // end that the process itself may not outlive (the system's session ending).
  void finish();

  // Why the game cannot go on, once it cannot: a package that cannot be read or is
  // damaged, or an entry it asked for that the package lacks, where the process
  // need not outlive the game. An error of the game's own is errorReport().
  const PlayerFailure& failure() const { return failure_; }
  // The report of the error that stopped the game ("TYPE: message" and its stack,
  // as standard error got it); empty while the game runs.
  const std::string& errorReport() const { return errorReport_; }

  // The folder (ending in "/") that holds "game.sav" instead of the base
  // directory, where the platform keeps a program's saved data elsewhere.
  void setStorageDirectory(std::string directory) { storageDirectory_ = std::move(directory); }
  // The same folder chosen by the game's project id (empty when the package names
  // none) once the package is open, before the game reads its storage.
  void setStorageDirectoryFor(std::function<std::string(const std::string& projectId)> choose) {
    chooseStorageDirectory_ = std::move(choose);
  }

  // An entry the game cannot do without stops it in place once that tick is over,
  // as a script error does, and makes it a game that cannot go on (failure()), so
  // its program ends; unless, after this call, the process must outlive its game
  // (a web page), which then only stops.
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
  // The entry's bytes; a missing or unreadable entry reads as empty and stops the
  // game once the tick it was asked for in is over.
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
  // Hands the Engine the compiled scripts, or what stands in for scripts that did not compile.
  void setupScriptProgram();
  void setupPython();
  void reportError(const TvException& error);
  std::string storagePath() const;
  // The game cannot go on: the first reason given is kept.
  void fail(int status, std::string reason);
  // A missing entry named on standard output; the game stops after this tick.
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
  std::string missing_;  // the first entry the game lacked
  PlayerFailure failure_;
  std::string errorReport_;
  SaveSchedule saves_;
  bool saveFailureSaid_ = false;  // a failed write was reported; quiet until one succeeds
  bool finished_ = false;  // finish() ended the game
  std::shared_ptr<ScriptRuntime> scripts_;  // Tavlo Script's or Python's; null when neither runs
  std::unique_ptr<Engine> engine_;
  HostAudio audio_;
  TvRenderFrame frame_{};
  TvInputData previousInput_{};
};
