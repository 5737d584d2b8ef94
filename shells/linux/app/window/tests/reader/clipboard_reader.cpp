// Prints the clipboard's text as another program on the display sees it, then ends.
#include <SDL2/SDL.h>

#include <cstdio>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "clipboard reader: %s\n", SDL_GetError());
    return 1;
  }
  char* text = SDL_GetClipboardText();
  std::fputs(text != nullptr ? text : "", stdout);
  // Out before anything at exit can end the process (the leak checker aborts on the desktop bus's leak).
  std::fflush(stdout);
  SDL_free(text);
  SDL_Quit();
  return 0;
}
