// SDL's wait with a time-out bounded by the next timer; the user event a post
// pushes only wakes the wait, the queue itself is drained by runDue.
#include "shells/linux/host/sdl_main_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace tavlo_host {
namespace {

// The longest single wait: a timer scheduled from inside an event handler
// is then never more than this late to be noticed.
constexpr double kLongestWaitSeconds = 1.0;

}  // namespace

SdlMainLoop::SdlMainLoop(Clock clock) : MainLoop(std::move(clock)) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
  const Uint32 event = SDL_RegisterEvents(1);
  if (event == static_cast<Uint32>(-1)) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return;
  }
  wakeEvent_ = event;
}

SdlMainLoop::~SdlMainLoop() {
  if (wakeEvent_ != 0) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlMainLoop::wake() {
  if (wakeEvent_ == 0) return;
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void SdlMainLoop::quit() {
  quitting_.store(true);
  wake();
}

void SdlMainLoop::run() {
  if (wakeEvent_ == 0) return;
  quitting_.store(false);
  while (!quitting_.load()) {
    runDue();
    if (quitting_.load()) break;
    const double wait = std::clamp(nextDue() - now(), 0.0, kLongestWaitSeconds);
    SDL_Event event;
    int got = SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(wait * 1000.0)));
    while (got != 0) {
      if (event.type == SDL_QUIT) {
        if (onQuitEvent) {
          onQuitEvent();
        } else {
          quitting_.store(true);
        }
      }
      if (event.type != wakeEvent_ && onEvent) onEvent(event);
      got = SDL_PollEvent(&event);
    }
  }
}

}  // namespace tavlo_host
