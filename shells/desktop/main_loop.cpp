// Events, pacing and presenting.

#include "shells/desktop/main_loop.h"

#include "shells/desktop/frame_pacing.h"
#include "shells/desktop/frame_readback.h"
#include "shells/desktop/input_read.h"

// Runs the game one iteration at a time: drain events, update, draw, present, then sleep. Events
// come before the update so that it reads fresh input, and a quit only marks the iteration as the
// last, which still draws its frame.
bool drainEvents(GamepadSlots& pads, EventInput& events) {
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quit = true;
    pads.handleEvent(event);
    takeInputEvent(events, event);
  }
  return quit;
}

void paceIteration(std::uint32_t startTicks) {
  // The unsigned difference stays right when SDL's millisecond counter wraps.
  const std::uint32_t sleep = frameSleepMs(SDL_GetTicks() - startTicks);
  if (sleep > 0) SDL_Delay(sleep);
}

TvVector2i drawableSize(SDL_Window* window) {
  TvVector2i size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

bool presentFrame(SDL_Window* window, const std::string& screenshotPath, std::string& message) {
  // The picture is read before the swap, after which the back buffer's content is undefined.
  const bool written = screenshotPath.empty() || writeScreenshot(screenshotPath, drawableSize(window), message);
  SDL_GL_SwapWindow(window);
  return written;
}

bool runMainLoop(const PlayerLoop& loop, const PlayerArguments& arguments, std::string& message) {
  bool written = true;
  for (std::uint32_t iteration = 1;; ++iteration) {
    const std::uint32_t start = SDL_GetTicks();
    const bool quit = drainEvents(*loop.pads, *loop.events);
    loop.update();
    // Counting starts at 1, so 3 ticks end with the third iteration. `ended` is asked after the
    // update and so sees this tick's failure.
    const bool last = quit || iteration == arguments.ticks || (loop.ended && loop.ended());
    loop.renderer->renderFrame(loop.frame(), drawableSize(loop.window), loop.textures);
    written = presentFrame(loop.window, last ? arguments.screenshotPath : std::string(), message);
    paceIteration(start);
    if (last) return written;
  }
}
