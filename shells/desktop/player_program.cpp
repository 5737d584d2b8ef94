// Start-up in the order the renderer and the Player need it, the loop, and
// shut-down in the reverse order: sound, controllers, the game (which saves its
// storage and frees its textures while the context is current), GL, window, SDL.
// Every failure comes back to the caller as the run's outcome.

#include "shells/desktop/player_program.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// The player, and the engine's headers with it, before the GL ones: on Windows the GL
// header brings <windows.h>, whose `near` and `far` macros would empty World::near.
#include "shells/player/core/player.h"

#include "shells/desktop/audio_device.h"
#include "shells/desktop/gamepad_slots.h"
#include "shells/desktop/gl_functions.h"
#include "shells/desktop/gl_textures.h"
#include "shells/desktop/input_read.h"
#include "shells/desktop/main_loop.h"
#include "shells/desktop/player_arguments.h"
#include "shells/desktop/renderer.h"
#include "shells/desktop/sdl_startup.h"
#include "shells/desktop/session_end.h"
#include "shells/desktop/storage_folder.h"

namespace {

// The scene size the renderer starts with, before the game's settings are read.
constexpr TvVector2i kStartSceneSize = kDefaultSceneSize;

// Game pictures become GL textures of the current context.
class GlTextureUploader final : public TextureUploader {
 public:
  std::uint32_t upload(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
    return uploadTexture(rgba, static_cast<int>(width), static_cast<int>(height));
  }
  void release(std::uint32_t gpuTexture) override { deleteTexture(gpuTexture); }
};

// Opens the sound device for a loaded game, wired to its blocks only when it took
// their format, and starts it; 0 when there is no device (the game runs silent).
SDL_AudioDeviceID startGameAudio(Player& player) {
  HostAudio& audio = player.audio();
  const SDL_AudioDeviceID device = openPlayerAudio(audio.transport(), audio.blocks(), audio.queue());
  if (device == 0) std::fprintf(stderr, "Tavlo: no sound: %s\n", SDL_GetError());
  startPlayerAudio(device);
  return device;
}

// Everything from the window up, once SDL has started and there is a display to use.
PlayerOutcome runWithWindow(const PlayerArguments& arguments, const ScriptCompiler& compile,
                            const PythonRuntimeMaker& makePython, GameErrors errors) {
  PlayerWindow window;
  std::string message;
  if (!openPlayerWindow(window, message)) return programFailure(kPlayerStartupFailureExit, message);
  GlFunctions gl;
  if (!loadGLFunctions(gl, [](const char* name) { return SDL_GL_GetProcAddress(name); })) {
    closePlayerWindow(window);
    return programFailure(kPlayerStartupFailureExit, kGlFunctionsMissingMessage);
  }
  Renderer renderer(gl);
  renderer.create(kStartSceneSize);

  GlTextureUploader uploader;
  const std::string programFolder = playerBaseDirectory();
  auto player = std::make_unique<Player>(programFolder, uploader, compile, makePython);
  player->setStorageDirectoryFor([&arguments, &programFolder](const std::string& projectId) {
    return playerStorageDirectory({projectId, arguments.gamePath, programFolder});
  });
  player->setTouchDeviceCount([] { return SDL_GetNumTouchDevices(); });
  GamepadSlots pads;
  pads.openPresent();
  EventInput events;

  const bool endsWithGame = errors == GameErrors::endProgram;
  // A counted run is how scripts and tests play a game: its failure is their answer.
  const bool errorsFail = arguments.ticks > 0 || endsWithGame;
  PlayerOutcome outcome;
  SDL_AudioDeviceID audioDevice = 0;
  if (player->loadGame(arguments.gamePath)) {
    audioDevice = startGameAudio(*player);
    renderer.createFramebuffers(player->sceneSize());
    const SessionEndWatch sessionEnd(window.window, [&player] { player->finish(); });
    PlayerLoop loop;
    loop.window = window.window;
    loop.renderer = &renderer;
    loop.pads = &pads;
    loop.events = &events;
    loop.textures = [&player](std::uint32_t handle) { return static_cast<GLuint>(player->gpuTexture(handle)); };
    loop.update = [&] {
      TvInputData input;
      readPlayerInput(input, player->previousInput(), window.window, player->sceneSize(), pads, events);
      player->updateFrame(input);
      player->keepSaves(SDL_GetTicks64());
    };
    loop.ended = [&] { return gameEnded(*player, endsWithGame); };
    loop.frame = [&player]() -> const TvRenderFrame* { return player->engine() ? &player->frame() : nullptr; };
    outcome = runMainLoop(loop, arguments, message) ? gameOutcome(*player, errorsFail)
                                                     : programFailure(kPlayerStartupFailureExit, message);
  } else {
    // Nothing to show: the reason is on stderr.
    outcome = gameOutcome(*player, errorsFail);
  }

  closePlayerAudio(audioDevice);
  pads.closeAll();
  player.reset();
  renderer.destroy();
  closePlayerWindow(window);
  return outcome;
}

}  // namespace

PlayerOutcome runPlayerProgram(int argc, const char* const* argv, const ScriptCompiler& compile,
                               const PythonRuntimeMaker& makePython, GameErrors errors) {
  // Lines reach a pipe as they are written, as they reach a terminal.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::optional<PlayerArguments> arguments = parsePlayerArguments(argc, argv);
  if (!arguments) return programFailure(kPlayerUsageExit, kPlayerUsage);
  SdlSubsystems subsystems;
  std::string message;
  if (!startSdl(subsystems, message)) return programFailure(kPlayerStartupFailureExit, message);
  PlayerOutcome outcome;
  if (refusesWithoutDisplay(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"), arguments->ticks > 0)) {
    outcome = programFailure(kPlayerStartupFailureExit, kNoDisplayMessage);
  } else {
    outcome = runWithWindow(*arguments, compile, makePython, errors);
  }
  SDL_Quit();
  return outcome;
}
