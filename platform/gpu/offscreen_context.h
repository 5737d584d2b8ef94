// An OpenGL 3.3 core context with no window and no X server: EGL's surfaceless
// platform on Mesa. Drawing goes into render targets; its device lives with it.
#pragma once

#include <memory>
#include <string>

#include "platform/gpu/gpu_device.h"

namespace tavlo_gpu {

class OffscreenContext {
 public:
  // Null with the reason when EGL, the surfaceless platform or a 3.3 core context is missing.
  static std::unique_ptr<OffscreenContext> create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes the context current on this thread again (after another context was).
  bool makeCurrent();
  Device& device() { return *device_; }

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  std::unique_ptr<Device> device_;
};

}  // namespace tavlo_gpu
