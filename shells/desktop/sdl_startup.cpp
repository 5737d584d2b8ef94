// SDL start-up and the window with its OpenGL context.

#include "shells/desktop/sdl_startup.h"

#include <cctype>
#include <cstdio>

#include "platform/devices/audio_output.h"

namespace {

// Brings SDL's parts up, decides whether a run without a display should be refused, and opens or
// closes the window with its GL context. startSdl() has to succeed before openPlayerWindow(),
// which needs video. Failures return false with SDL's reason in `message`, while missing sound or
// controllers only clear a flag. Driver names are compared without regard to case.
bool sameDriverName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Compares whole entries between commas: "x11,Offscreen" fails on "x11", drops it with its comma,
// then matches "offscreen". Spaces are not trimmed, and an empty list matches nothing.
bool listsDriver(std::string_view list, std::string_view driver) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (sameDriverName(list.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool startSdl(SdlSubsystems& subsystems, std::string& message) {
  std::puts("Initializing SDL");
  subsystems = {};
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    message = std::string("Cannot initialize SDL: ") + SDL_GetError();
    return false;
  }
  // Without it the game runs silent; the sound device, when there is none, is told of once the game loads.
  std::string noAudio;
  subsystems.audio = tavlo_devices::startAudioSubsystem(noAudio);
  // Both subsystems must come up for controllers to count; if joystick fails, game controller is
  // not tried.
  subsystems.controllers =
      SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (subsystems.controllers) SDL_GameControllerEventState(SDL_ENABLE);
  return true;
}

// With the offscreen driver and no tick count, an unset request or "x11" refuses, while
// "x11,offscreen" lets the run go on.
bool refusesWithoutDisplay(std::string_view currentDriver, const char* requestedDrivers, bool ticksGiven) {
  if (ticksGiven || !sameDriverName(currentDriver, kOffscreenDriver)) return false;
  return requestedDrivers == nullptr || !listsDriver(requestedDrivers, kOffscreenDriver);
}

std::string playerBaseDirectory() {
  char* path = SDL_GetBasePath();
  if (path == nullptr) return {};
  std::string directory = path;
  // SDL allocates this path for the caller, so it is copied and then released with SDL's own free.
  SDL_free(path);
  return directory;
}

bool openPlayerWindow(PlayerWindow& window, std::string& message) {
  // The GL version must be requested before the window is created to apply to its context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kPlayerGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kPlayerGlMinor);
  window.window = SDL_CreateWindow(kPlayerTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPlayerWindowWidth,
                                   kPlayerWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window.window == nullptr) {
    message = std::string("Cannot create window: ") + SDL_GetError();
    return false;
  }
  window.context = SDL_GL_CreateContext(window.window);
  if (window.context == nullptr) {
    message = std::string("Cannot create OpenGL context: ") + SDL_GetError();
    // Runs after SDL_GetError() has been copied into the message, since further SDL calls may
    // replace that text.
    closePlayerWindow(window);
    return false;
  }
  return true;
}

void closePlayerWindow(PlayerWindow& window) {
  if (window.context != nullptr) SDL_GL_DeleteContext(window.context);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  // Clearing both handles makes a second close do nothing.
  window = {};
}
