// The host's capture renderer, until the editor's own renderer takes it over: a
// game picture handed out by the editor core (TVUGameFrame) drawn with its
// textures through the player's renderer into a hidden window of the scene size
// times the scale, and read back as rows of RGBA bytes. Without a display it
// draws through SDL's offscreen driver.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/chrome/tvu.h"

// The texture a picture's batch names, or null when there is none.
using GameTextureSource = std::function<const TVUGameTexture*(std::uint32_t id)>;

// The largest scale a capture is drawn at.
inline constexpr std::uint32_t kMaxCaptureScale = 8;

struct GameFrameCapture {
  std::uint32_t width = 0;  // scene width times the scale
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first, 4 x width bytes each, alpha 255
};

// Draws `frame` at `scale` (1 to kMaxCaptureScale). An effect is on when its amount
// is above 0, at that amount. False with a message when SDL or OpenGL cannot draw
// or the picture has no size.
bool captureGameFrame(const TVUGameFrame& frame, std::uint32_t scale, const GameTextureSource& textures,
                      GameFrameCapture* out, std::string* message);
