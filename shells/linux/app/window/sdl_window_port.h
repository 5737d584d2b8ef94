// An SDL window of the process's GL context as a view's window: its sizes, focus,
// the pointer shapes and SDL's text input, which is one switch for the process
// and follows the window that has keyboard focus.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/cursor_shapes.h"
#include "shells/linux/app/window/window_port.h"

namespace tavlo_app {

class SdlWindowPort final : public WindowPort {
 public:
  explicit SdlWindowPort(std::unique_ptr<tavlo_gpu::GpuWindow> window);
  ~SdlWindowPort() override;
  SdlWindowPort(const SdlWindowPort&) = delete;
  SdlWindowPort& operator=(const SdlWindowPort&) = delete;

  tavlo_gpu::Surface& surface() override { return shown_; }
  void size(int& width, int& height) const override;
  void drawableSize(int& width, int& height) const override;
  bool focused() const override;
  bool shown() const override;
  void setCursor(std::uint32_t cursor) override;
  void setTextInput(bool on) override;
  void setTextInputRect(const SDL_Rect& rect) override;

  SDL_Window* window() const { return static_cast<SDL_Window*>(window_->handle()); }
  std::uint32_t id() const { return window_->id(); }
  const tavlo_gpu::GpuWindow& gpuWindow() const { return *window_; }
  std::uint32_t flags() const { return SDL_GetWindowFlags(window()); }

  // Called with the drawable's size after a frame is drawn and before it is
  // shown, while its pixels can still be read back (screenshots, tests).
  std::function<void(int width, int height)> beforePresent;

 private:
  // The window's frames, with the hook before each is shown.
  class Shown final : public tavlo_gpu::Surface {
   public:
    explicit Shown(SdlWindowPort& port) : port_(port) {}
    bool makeCurrent(int& width, int& height) override;
    void present() override;

   private:
    SdlWindowPort& port_;
    int width_ = 0;
    int height_ = 0;
  };

  std::unique_ptr<tavlo_gpu::GpuWindow> window_;
  Shown shown_{*this};
  std::array<SDL_Cursor*, kPointerShapes> cursors_{};  // by PointerShape, made on first use
  std::uint32_t cursor_ = 0;
};

}  // namespace tavlo_app
