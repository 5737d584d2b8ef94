// The device over OpenGL 3.3 core, for whichever context is current when it is made
// and whenever it is called: an offscreen EGL context or the windows' SDL context.
#pragma once

#include <memory>
#include <string>

#include "platform/gpu/gpu_device.h"

namespace tavlo_gpu {

// A device for the current context; null with the reason when the context is not
// OpenGL 3.3 or the device's own objects cannot be made.
std::unique_ptr<Device> makeGlDevice(std::string& error);

}  // namespace tavlo_gpu
