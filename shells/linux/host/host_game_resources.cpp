// The process-wide side of the game host: the pack library's first fill, the
// resource reader every game is given, the blank starter's script and the
// shared painter.
#include <cstring>

#include "shells/linux/host/resources/resource_file.h"
#include "engine/music_assets.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/render/host_capture.h"

namespace tavlo_host {
namespace {

// Everything here is touched on the main thread only: the core calls the
// reader from inside the game's tick.
struct ProcessState {
  bool packsLoaded = false;
  bool fontLoaded = false;
  std::optional<std::vector<std::uint8_t>> font;
  bool withheld = false;
  std::int64_t reads = 0;
};

ProcessState& state() {
  static ProcessState process;
  return process;
}

}  // namespace

bool HostGame::packsLoaded() {
  if (!state().packsLoaded) loadPacks();
  return state().packsLoaded;
}

void HostGame::loadPacks() {
  state().packsLoaded = true;
  HostPacks::loadShipped();
  HostPacks::load();
}

const std::vector<std::uint8_t>* HostGame::appResource(const char* name) {
  if (name == nullptr || std::strcmp(name, kTvGeneralMidiSoundFont) != 0) return nullptr;
  ProcessState& process = state();
  // A font that cannot be had is not looked for again in this process.
  if (!process.fontLoaded) {
    process.fontLoaded = true;
    if (const auto path = HostResources::url(kTvGeneralMidiSoundFont)) process.font = readResourceFile(*path);
  }
  return process.font ? &*process.font : nullptr;
}

std::uint32_t HostGame::readResource(void*, const char* name, std::uint8_t* buffer, std::uint32_t capacity) {
  if (name == nullptr || state().withheld) return 0;
  const std::vector<std::uint8_t>* bytes = appResource(name);
  if (bytes == nullptr) return 0;
  // No resource is read that a 32-bit count cannot give.
  const auto length = static_cast<std::uint32_t>(bytes->size());
  if (buffer != nullptr && capacity >= length) {
    std::memcpy(buffer, bytes->data(), length);
    ++state().reads;
  }
  return length;
}

bool& HostGame::resourcesWithheld() { return state().withheld; }

std::int64_t HostGame::resourceReads() { return state().reads; }

std::string HostGame::blankScript() {
  const std::string resources = HostResources::resources();
  if (resources.empty()) return {};
  const auto bytes = readResourceFile(resources + "/Starters/Blank/main.py");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void HostGame::forgetProcessState() { state() = ProcessState(); }

std::optional<HostPainter::Pixels> HostPainter::capture(TVUGame* game, const TVUGameFrame& frame,
                                                        std::uint32_t scale) const {
  tavlo_render::GameFrameCapture picture;
  std::string message;
  if (!tavlo_render::captureGameFrame(frame, scale, [game](std::uint32_t id) { return tvu_game_texture(game, id); },
                                      &picture, &message)) {
    return std::nullopt;
  }
  return Pixels{picture.width, picture.height, std::move(picture.rgba)};
}

const HostPainter* HostGame::painter() {
  static const HostPainter shared;
  static const bool ready = tavlo_render::capturePainterReady(nullptr);
  return ready ? &shared : nullptr;
}

}  // namespace tavlo_host
