// A window of the shell as the frame tick and the event router see it.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>

namespace tavlo_app {

class ShellWindow {
 public:
  virtual ~ShellWindow() = default;
  // SDL's number for the window, which its events carry.
  virtual std::uint32_t id() const = 0;
  // Whether the tick runs its frame: shown and not closed.
  virtual bool ticking() const = 0;
  // One frame tick at `time` on the session's clock.
  virtual void tick(double time) = 0;
  // An SDL event of this window at `time`.
  virtual void handle(const SDL_Event& event, double time) = 0;
  // The window moved: its sheet follows it.
  void moved() {
    if (sheet != nullptr) sheet->placeOnParent();
  }
  // A sheet centres itself on its parent.
  virtual void placeOnParent() {}
  // Brings the window to the front.
  virtual void raise() {}

  // A sheet open on this window, or null; it takes the window's input.
  ShellWindow* sheet = nullptr;
};

}  // namespace tavlo_app
