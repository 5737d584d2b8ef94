/*
 * Passes a view's window requests to SDL for one GPU window. Pointer shapes and text input reach
 * SDL while the window has keyboard focus and are held back otherwise, so a background window does
 * not disturb state that the whole process shares. Frames go through `Shown`, where `makeCurrent`
 * must come before `present` so the hook gets the right size.
 */
#include "shells/linux/app/window/sdl_window_port.h"

#include "shells/linux/app/window/cursor_shapes.h"

namespace tavlo_app {

bool SdlWindowPort::Shown::makeCurrent(int& width, int& height) {
  const bool made = port_.window_->makeCurrent(width, height);
  // Kept for `present`, which is given no size but must pass one to the hook.
  width_ = width;
  height_ = height;
  return made;
}

void SdlWindowPort::Shown::present() {
  if (port_.beforePresent) port_.beforePresent(width_, height_);
  port_.window_->present();
}

SdlWindowPort::SdlWindowPort(std::unique_ptr<tavlo_gpu::GpuWindow> window) : window_(std::move(window)) {}

SdlWindowPort::~SdlWindowPort() {
  for (SDL_Cursor* cursor : cursors_) {
    if (cursor != nullptr) SDL_FreeCursor(cursor);
  }
}

void SdlWindowPort::size(int& width, int& height) const { SDL_GetWindowSize(window(), &width, &height); }

void SdlWindowPort::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window(), &width, &height);
}

bool SdlWindowPort::focused() const { return (flags() & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool SdlWindowPort::shown() const {
  // One reading serves both tests; a minimised window counts as not shown even if it still carries
  // the shown flag.
  const std::uint32_t now = flags();
  return (now & SDL_WINDOW_SHOWN) != 0 && (now & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlWindowPort::setCursor(std::uint32_t cursor) {
  const auto kind = static_cast<std::size_t>(cursorFor(static_cast<std::int32_t>(cursor)));
  cursor_ = static_cast<std::uint32_t>(kind);
  if (!focused()) return;
  // Made once and kept until the destructor. A failed creation leaves the slot null, so the next
  // request tries again.
  if (cursors_[kind] == nullptr) cursors_[kind] = makeCursor(static_cast<PointerShape>(kind));
  if (cursors_[kind] != nullptr) SDL_SetCursor(cursors_[kind]);
}

void SdlWindowPort::setTextInput(bool on) {
  // The switch is the process's: only the window with keyboard focus moves it.
  if (!focused()) return;
  if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlWindowPort::setTextInputRect(const SDL_Rect& rect) {
  if (!focused()) return;
  SDL_Rect copy = rect;
  SDL_SetTextInputRect(&copy);
}

}  // namespace tavlo_app
