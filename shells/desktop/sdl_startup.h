// Bringing SDL, the window and its OpenGL context up and down, with every SDL
// result checked: video is required, sound and controllers are optional.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <string_view>

inline constexpr const char* kPlayerTitle = "Tavlo";
inline constexpr int kPlayerWindowWidth = 800;
inline constexpr int kPlayerWindowHeight = 600;
inline constexpr int kPlayerGlMajor = 2;
inline constexpr int kPlayerGlMinor = 1;
// SDL's driver that draws nowhere; it is what SDL picks when there is no display.
inline constexpr std::string_view kOffscreenDriver = "offscreen";
inline constexpr const char* kNoDisplayMessage =
    "No display: use --ticks N with --screenshot FILE to run without a window";
// Exit status of every start-up failure (SDL, GL, no display, no package, screenshot).
inline constexpr int kPlayerStartupFailureExit = 1;

// The optional parts of SDL that came up.
struct SdlSubsystems {
  bool audio = false;
  bool controllers = false;
};

// Writes "Initializing SDL", then brings up video (required), then audio, joystick
// and game controller one by one.
// False with "Cannot initialize SDL: REASON" when video does not come up.
bool startSdl(SdlSubsystems& subsystems, std::string& message);

// True when SDL fell back to its offscreen driver without being asked for it and
// no tick count bounds the run: the game would run unseen until killed.
// `requestedDrivers` is SDL_VIDEODRIVER (null when unset), a comma-separated list.
bool refusesWithoutDisplay(std::string_view currentDriver, const char* requestedDrivers, bool ticksGiven);

// The executable's folder with its trailing separator, as SDL reports it; empty when it reports none.
std::string playerBaseDirectory();

struct PlayerWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// The 800 x 600 window "Tavlo", centred and resizable, with a current OpenGL 2.1
// context. False with "Cannot create window: REASON" or "Cannot create OpenGL
// context: REASON"; nothing is left open then.
bool openPlayerWindow(PlayerWindow& window, std::string& message);
// Context, then window; safe on a window that is not open.
void closePlayerWindow(PlayerWindow& window);
