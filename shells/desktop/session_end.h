// The ends of a run that come from outside the window: the terminal hanging up,
// the person's session ending (logging off, shutting down). Each platform has its
// own answer: session_end.cpp (Linux), where SDL already turns SIGINT and SIGTERM
// into the quit event that ends the loop in order and SIGHUP is made to do the
// same (unless the player was started with it ignored), and windows/, where
// Windows asks each window and may end the process as soon as the window has
// answered, so the game is ended right there.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>

class SessionEndWatch {
 public:
  // While the watch lives, such an end ends the game's loop as closing the window
  // does; where the process may not outlive the notice, `end` runs first, inside it.
  SessionEndWatch(SDL_Window* window, std::function<void()> end);
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

  // What the platform keeps while it watches.
  struct Hook;

 private:
  std::unique_ptr<Hook> hook_;
};
