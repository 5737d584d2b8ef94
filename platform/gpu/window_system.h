// Windows through SDL2 with one OpenGL 3.3 core context for the whole process,
// double-buffered, with no depth, stencil, multisampling or sRGB; the context is
// made current on each window as it is drawn. The device lives with the context.
#pragma once

#include <memory>
#include <string>

#include "platform/gpu/gpu_device.h"

namespace tavlo_gpu {

class GpuWindow;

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
  Device& device() { return *device_; }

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

 private:
  GpuWindow(WindowSystem& system, void* window) : system_(system), window_(window) {}
  WindowSystem& system_;
  void* window_;  // SDL_Window*
  friend class WindowSystem;
};

}  // namespace tavlo_gpu
