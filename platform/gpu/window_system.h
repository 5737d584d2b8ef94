// Windows through SDL2 with one OpenGL 3.3 core context for the whole process,
// double-buffered, with no depth, stencil, multisampling or sRGB; the context is
// made current on each window as it is drawn. The device lives with the context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/gpu_device.h"

namespace tavlo_gpu {

class GpuWindow;

// How a window opens. A position of kCentred lets the system place it.
struct WindowOptions {
  static constexpr int kCentred = -1;
  bool hidden = false;
  bool resizable = true;
  bool borderless = false;
  int minimumWidth = 0;   // 0: no minimum
  int minimumHeight = 0;
  int x = kCentred;
  int y = kCentred;
  const GpuWindow* modalFor = nullptr;  // the parent a sheet blocks, or none
};

class WindowSystem {
 public:
  // Starts SDL's video and makes the context on a hidden window of its own; null
  // with the reason when there is no display or no 3.3 core context.
  static std::unique_ptr<WindowSystem> create(std::string& error);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // A shown window of a size in screen units; null with the reason.
  std::unique_ptr<GpuWindow> openWindow(const std::string& title, int width, int height, std::string& error);
  std::unique_ptr<GpuWindow> openWindow(const std::string& title, int width, int height, const WindowOptions& options,
                                        std::string& error);
  Device& device() { return *device_; }
  // Makes the context current on the system's own hidden window, for drawing
  // into render targets with no window of the caller's; false when it cannot.
  bool makeCurrent();

 private:
  WindowSystem() = default;
  void* holder_ = nullptr;   // SDL_Window* that owns the context
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<Device> device_;
  friend class GpuWindow;
};

// One window of the system; its frames are drawn with the shared context.
class GpuWindow : public Surface {
 public:
  ~GpuWindow() override;
  GpuWindow(const GpuWindow&) = delete;
  GpuWindow& operator=(const GpuWindow&) = delete;

  bool makeCurrent(int& width, int& height) override;
  void present() override;

  // SDL's number for the window, which its events carry.
  std::uint32_t id() const;
  // The SDL_Window*, for the shell's own window calls.
  void* handle() const { return window_; }

 private:
  GpuWindow(WindowSystem& system, void* window) : system_(system), window_(window) {}
  WindowSystem& system_;
  void* window_;  // SDL_Window*
  bool intervalSet_ = false;  // the swap interval is set once the window is first current
  friend class WindowSystem;
};

}  // namespace tavlo_gpu
