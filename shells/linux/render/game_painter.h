// The game's picture outside the editor's panes: into the separate game window and
// offscreen for captures handed back as RGBA bytes. A painter draws on the device of
// the process's context with a game renderer of its own, which captures and the
// window share: a capture of the frame just presented draws no new scene.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/gpu_device.h"
#include "shells/linux/render/game_renderer.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_render {

// Captures are drawn at a whole scale within these.
inline constexpr int kCaptureScaleAtLeast = 1;
inline constexpr int kCaptureScaleAtMost = 8;

class GamePainter {
 public:
  // Absent when its game renderer cannot be made (the reason in `error`).
  static std::unique_ptr<GamePainter> create(tavlo_gpu::Device& device, std::string& error);

  // The frame at `scale` (held within 1..8) as R, G, B, A bytes with alpha 255, rows
  // top first; nothing for a 0-wide or 0-tall frame, or one too large for a target.
  std::optional<Picture> capture(const TVUGameFrame& frame, const GameRenderer::TextureSource& source, int scale);
  // The frame into `rect` of the surface, black around it, then shown.
  void present(const TVUGameFrame& frame, const GameRenderer::TextureSource& source, tavlo_gpu::Surface& surface,
               tavlo_gpu::PixelRect rect);
  // Where a game picture of gw x gh shows in a view of vw x vh pixels: the largest
  // whole scale centred, or scaled down to fit when even 1 is too large.
  static tavlo_gpu::PixelRect fit(int gw, int gh, int vw, int vh);

  GameRenderer& game() { return *game_; }

 private:
  GamePainter(tavlo_gpu::Device& device, std::unique_ptr<GameRenderer> game)
      : device_(device), game_(std::move(game)) {}
  tavlo_gpu::Device& device_;
  std::unique_ptr<GameRenderer> game_;
};

}  // namespace tavlo_render
