// An SDL window of the process's GL context as a view's window: its sizes, focus,
// the pointer shapes and SDL's text input, which is one switch for the process
// and follows the window that has keyboard focus.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <memory>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/window_port.h"

namespace tavlo_app {

class SdlWindowPort final : public WindowPort {
 public:
  explicit SdlWindowPort(std::unique_ptr<tavlo_gpu::GpuWindow> window);
  ~SdlWindowPort() override;
  SdlWindowPort(const SdlWindowPort&) = delete;
  SdlWindowPort& operator=(const SdlWindowPort&) = delete;

  tavlo_gpu::Surface& surface() override { return *window_; }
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

 private:
  static constexpr int kCursorKinds = 8;
  std::unique_ptr<tavlo_gpu::GpuWindow> window_;
  std::array<SDL_Cursor*, kCursorKinds> cursors_{};
  std::uint32_t cursor_ = 0;
};

}  // namespace tavlo_app
