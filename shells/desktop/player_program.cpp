// Start-up in the order the renderer and the Player need it, the loop, and
// shut-down in the reverse order: sound, controllers, the game (which saves its
// storage and frees its textures while the context is current), GL, window, SDL.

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
int runWithWindow(const PlayerArguments& arguments, const ScriptCompiler& compile, const PythonRuntimeMaker& makePython) {
  PlayerWindow window;
  std::string message;
  if (!openPlayerWindow(window, message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kPlayerStartupFailureExit;
  }
  GlFunctions gl;
  if (!loadGLFunctions(gl, [](const char* name) { return SDL_GL_GetProcAddress(name); })) {
    std::fprintf(stderr, "%s\n", kGlFunctionsMissingMessage);
    closePlayerWindow(window);
    return kPlayerStartupFailureExit;
  }
  Renderer renderer(gl);
  renderer.create(kStartSceneSize);

  GlTextureUploader uploader;
  auto player = std::make_unique<Player>(playerBaseDirectory(), uploader, compile, makePython);
  player->setStorageDirectoryFor(playerStorageDirectory);
  player->setTouchDeviceCount([] { return SDL_GetNumTouchDevices(); });
  GamepadSlots pads;
  pads.openPresent();

  int status = kPlayerExitOk;
  SDL_AudioDeviceID audioDevice = 0;
  if (player->loadGame(arguments.gamePath)) {
    audioDevice = startGameAudio(*player);
    renderer.createFramebuffers(player->sceneSize());
    PlayerLoop loop;
    loop.window = window.window;
    loop.renderer = &renderer;
    loop.pads = &pads;
    loop.textures = [&player](std::uint32_t handle) { return static_cast<GLuint>(player->gpuTexture(handle)); };
    loop.update = [&] {
      TvInputData input;
      readPlayerInput(input, player->previousInput(), window.window, player->sceneSize(), pads);
      player->updateFrame(input);
    };
    loop.frame = [&player]() -> const TvRenderFrame* { return player->engine() ? &player->frame() : nullptr; };
    if (!runMainLoop(loop, arguments, message)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      status = kPlayerStartupFailureExit;
    } else if (arguments.ticks > 0 && player->engine() && player->engine()->hasError) {
      // A counted run is how scripts and tests play a game: its failure is their answer.
      status = kPlayerGameFailedExit;
    }
  } else {
    // Nothing to show: the reason is on stderr.
    status = kPlayerStartupFailureExit;
  }

  closePlayerAudio(audioDevice);
  pads.closeAll();
  player.reset();
  renderer.destroy();
  closePlayerWindow(window);
  return status;
}

}  // namespace

int runPlayerProgram(int argc, const char* const* argv, const ScriptCompiler& compile,
                     const PythonRuntimeMaker& makePython) {
  // Lines reach a pipe as they are written, as they reach a terminal.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::optional<PlayerArguments> arguments = parsePlayerArguments(argc, argv);
  if (!arguments) {
    std::fprintf(stderr, "%s\n", kPlayerUsage);
    return kPlayerUsageExit;
  }
  SdlSubsystems subsystems;
  std::string message;
  if (!startSdl(subsystems, message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kPlayerStartupFailureExit;
  }
  int status = kPlayerStartupFailureExit;
  if (refusesWithoutDisplay(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"), arguments->ticks > 0)) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
  } else {
    status = runWithWindow(*arguments, compile, makePython);
  }
  SDL_Quit();
  return status;
}
