// The desktop's warning sound for a window: the X server's bell (Wayland has
// none that a client can ring, and then nothing sounds).
#pragma once

#include <SDL2/SDL_video.h>

namespace tavlo_app {

void beep(SDL_Window* window);

}  // namespace tavlo_app
