#include "shells/linux/app/window/beep.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace tavlo_app {
namespace {

// The bell at the volume the person set for it.
constexpr int kBellVolume = 0;

}  // namespace

void beep(SDL_Window* window) {
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XBell(info.info.x11.display, kBellVolume);
  XFlush(info.info.x11.display);
}

}  // namespace tavlo_app
