// The X window behind an SDL window, for driving it with xdotool. Kept apart
// because X's headers define names that clash with the test framework's.
#pragma once

#include <SDL2/SDL.h>

#include <string>

// The window's X id in decimal; empty when SDL does not report one.
std::string x11WindowId(SDL_Window* window);
