/*
 * Drives a set of borrowed window pointers from two sides: a repeating loop timer that runs their
 * frames, and SDL events passed in through route. One list keeps creation order for ticking and
 * lookup, the other keeps focus order, and a window has to leave both before it is freed. Event
 * stamps count SDL's milliseconds, so a clock made with the object converts them before a window
 * sees them.
 */
#include "shells/linux/app/window/app_windows.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "shells/linux/app/window/host_pasteboard.h"
#include "shells/linux/app/window/panels.h"

namespace tavlo_app {

int displayRefreshRate() {
  SDL_DisplayMode mode{};
  // A display may report 0 for an unspecified rate; falling back here also keeps the constructor's
  // 1.0 / rate from dividing by zero.
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return kDefaultRefreshRate;
  return mode.refresh_rate;
}

std::uint32_t eventWindow(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: return event.drop.windowID;
    default: return 0;
  }
}

AppWindows::AppWindows(tavlo_host::MainLoop& loop)
    : loop_(loop), clock_(SDL_GetTicks(), loop.now()), interval_(1.0 / displayRefreshRate()) {
  timer_ = loop_.every(interval_, [this] { tick(); });
}

// The timer's callback holds `this`, so it has to be cancelled before the object goes.
AppWindows::~AppWindows() { loop_.cancel(timer_); }

void AppWindows::add(ShellWindow* window) {
  windows_.push_back(window);
  front_.push_back(window);
}

void AppWindows::remove(ShellWindow* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  front_.erase(std::remove(front_.begin(), front_.end(), window), front_.end());
  if (lastFocused_ == window) lastFocused_ = nullptr;
}

ShellWindow* AppWindows::find(std::uint32_t id) const {
  for (ShellWindow* window : windows_) {
    if (window->id() == id) return window;
  }
  return nullptr;
}

void AppWindows::tick() {
  const double time = loop_.now();
  // A file chooser is a child process: its answer is picked up here, never waited for.
  Panels::shared().poll();
  // A window's frame may open or close windows: walk a copy.
  const std::vector<ShellWindow*> now = windows_;
  for (ShellWindow* window : now) {
    // Looked up by pointer value before any call on it, since an earlier window's frame may have
    // removed this one; windows added during the pass wait for the next tick.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) continue;
    if (window->ticking()) window->tick(time);
  }
}

bool AppWindows::route(const SDL_Event& event) {
  if (event.type == SDL_CLIPBOARDUPDATE) {
    SdlPasteboard::shared().clipboardUpdated();
    return true;
  }
  const std::uint32_t id = eventWindow(event);
  ShellWindow* window = id != 0 ? find(id) : nullptr;
  if (window != nullptr && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    // Reordered before the event is handed on, so the window's own handler already finds itself in
    // front.
    front_.erase(std::remove(front_.begin(), front_.end(), window), front_.end());
    front_.insert(front_.begin(), window);
    lastFocused_ = window;
  }
  // Input for a window under an open file chooser is held back; its window events still draw it.
  const bool held = event.type != SDL_WINDOWEVENT && Panels::shared().holds(id);
  if (window != nullptr && !held) window->handle(event, clock_.at(event.common.timestamp));
  // A dropped file's or text's name is the receiver's to free.
  if ((event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) && event.drop.file != nullptr) {
    SDL_free(event.drop.file);
  }
  return window != nullptr;
}

}  // namespace tavlo_app
