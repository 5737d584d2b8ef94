// What a view of the shell needs of the window it shows in: where frames go, the
// sizes, focus, the pointer shape and SDL's text input. An SDL window answers in
// the program; tests answer with a window of their own making.
#pragma once

#include <SDL2/SDL_rect.h>

#include <cstdint>

#include "platform/gpu/gpu_device.h"

namespace tavlo_app {

class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual tavlo_gpu::Surface& surface() = 0;
  // The window's size in points.
  virtual void size(int& width, int& height) const = 0;
  // The drawable's size in pixels.
  virtual void drawableSize(int& width, int& height) const = 0;
  // Whether the window has keyboard focus.
  virtual bool focused() const = 0;
  virtual bool shown() const = 0;
  // A core cursor number (TVU_CURSOR_*).
  virtual void setCursor(std::uint32_t cursor) = 0;
  // SDL's text input is on only while the target view takes text; the rectangle,
  // in the window's points, is where the input method shows its candidates.
  virtual void setTextInput(bool on) = 0;
  virtual void setTextInputRect(const SDL_Rect& rect) = 0;
};

}  // namespace tavlo_app
