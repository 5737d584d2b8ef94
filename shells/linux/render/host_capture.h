// The host's capture of a game picture handed out by the editor core
// (TVUGameFrame): drawn by the editor's game painter, made once on the process's
// GL context (the shell's shared context when it registered one, else an
// offscreen EGL context the process keeps), and handed back as rows of RGBA
// bytes. No display is needed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "platform/gpu/gpu_device.h"

namespace tavlo_render {

// The texture a picture's batch names, or null when there is none.
using GameTextureSource = std::function<const TVUGameTexture*(std::uint32_t id)>;

struct GameFrameCapture {
  std::uint32_t width = 0;  // scene width times the scale
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first, 4 x width bytes each, alpha 255
};

// The shell's shared context for captures in place of an offscreen one: its
// device and how to make it current. Heeded only before the painter is made
// (the first capture or readiness check); the context must outlive the process's
// captures.
void registerCaptureContext(tavlo_gpu::Device* device, std::function<bool()> makeCurrent);

// Makes the painter on the first call; false with the reason, the same on every
// later call, when it cannot be made.
bool capturePainterReady(std::string* why);

// Draws `frame` at `scale` (held within the painter's 1..8) with its post effects.
// False with a message when no GL context can be had or the picture has no size or
// is too large to draw.
bool captureGameFrame(const TVUGameFrame& frame, std::uint32_t scale, const GameTextureSource& textures,
                      GameFrameCapture* out, std::string* message);

}  // namespace tavlo_render
