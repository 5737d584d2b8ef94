// The host's owner of one core game: the project's files in memory with the
// editor core's preview runner. It reads the application's resources for the
// running game (the General MIDI font), unpacks the asset packs the project
// links, plays the game's sound through an SDL device and answers the game's
// requests for pictures of itself.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu_game.h"
#include "shells/linux/host/game_sound.h"

namespace tavlo_host {

// The process's game painter: pictures of a game frame drawn offscreen.
class HostPainter {
 public:
  struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first, 4 x width bytes each
  };
  // `frame` of `game` at `scale` (held within 1..8); none when nothing could be drawn.
  std::optional<Pixels> capture(TVUGame* game, const TVUGameFrame& frame, std::uint32_t scale) const;
};

class HostGame {
 public:
  // A game of a project archive's files, its linked packs unpacked; none when
  // the archive yields no file (then no core game is left behind).
  static std::unique_ptr<HostGame> fromProject(std::span<const std::uint8_t> archive);
  // A game of a starter archive among the application's resources, its linked
  // packs unpacked; empty when the starter cannot be found or read.
  static std::unique_ptr<HostGame> fromStarter(const std::string& name);

  // Stops the sound first, so the audio thread no longer pulls from the game,
  // then destroys the core game.
  ~HostGame();
  HostGame(const HostGame&) = delete;
  HostGame& operator=(const HostGame&) = delete;

  TVUGame* game() const { return game_; }

  // The ZIP file at `path` added with every entry named prefix + entry name;
  // the number of files stored, 0 on any failure.
  std::uint32_t add(const std::string& path, const std::string& prefix);
  // Unpacks every linked pack the game lacks: from the pack library, then pack
  // files of the bundle, the source tree's resources and the packs folder,
  // stopping at the first that cannot be found, read or unpacked.
  void addPacks();
  // The file's bytes; none when the game has no such file.
  std::optional<std::vector<std::uint8_t>> file(const std::string& name) const;
  void setFile(const std::string& name, std::string_view text);

  // Opens and starts the sound output unless it runs; on failure logs
  // "Tavlo: no sound: " and the reason, and a later call tries again.
  void startAudio();
  // Closes the sound output; nothing when none runs.
  void stopAudio();
  bool audioRunning() const { return audio_.device != 0; }
  // SDL's id of the running output; 0 when none runs.
  SDL_AudioDeviceID audioDevice() const { return audio_.device; }

  // Answers the core's pending capture request with a picture from `painter`,
  // or empty without one; false when nothing was asked.
  bool answerCapture(const HostPainter* painter);
  // The last screenshot's PNG bytes; none before the first.
  std::optional<std::vector<std::uint8_t>> screenshotPNG() const;
  // "<title> <yyyy-mm-dd> at <hh.mm.ss>.png" in local time; "/" and ":" of the
  // title become "-", an empty title is "Tavlo".
  static std::string screenshotName(const std::string& title, std::time_t when);

  // --- process-wide ---
  // Whether the shipped packs are in the pack library; loads them the first time.
  static bool packsLoaded();
  // The shipped packs, then the mechanics, then the person's library
  // (catalogues, the server's address, installed packs) into the pack library.
  static void loadPacks();
  // The resource a running game may ask for: only the General MIDI font, read
  // once per process; none for any other name or when it cannot be read.
  static const std::vector<std::uint8_t>* appResource(const char* name);
  // The reader registered with every game (the context is not used).
  static std::uint32_t readResource(void* context, const char* name, std::uint8_t* buffer, std::uint32_t capacity);
  // While true, the reader answers 0 for every name.
  static bool& resourcesWithheld();
  // How many times the reader copied bytes out.
  static std::int64_t resourceReads();
  // The blank starter's main script from the source tree; empty when unreadable.
  static std::string blankScript();
  // The shared game painter, made on first use; null when it cannot be made.
  static const HostPainter* painter();

  // Forgets the process-wide loads (packs, the font) and counts (tests).
  static void forgetProcessState();

  // Steps of the teardown as they happen ("sound stopped", "game destroyed"),
  // for tests that check their order; none by default.
  static std::function<void(const char* step)>& teardownObserver();

 private:
  HostGame();

  TVUGame* game_ = nullptr;
  GameSound audio_;
};

}  // namespace tavlo_host
