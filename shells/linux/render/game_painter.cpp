// The game painter: captures, the game window and the rule that fits the picture
// into a view.
#include "shells/linux/render/game_painter.h"

#include <algorithm>
#include <cstdint>

namespace tavlo_render {
namespace {

// Draws every picture in two steps: the game renderer first prepares the frame in passes of its
// own, then one pass clears to black and composites the prepared picture into it. A capture does
// this in a target made for that call and reads its bytes back; presenting does it on a surface.
// The rectangle for a view comes from `fit`, which uses sizes alone and no painter state.
constexpr std::size_t kAlphaByte = 3;

tavlo_gpu::PassDescription blackPass(tavlo_gpu::Handle target, int width, int height) {
  tavlo_gpu::PassDescription pass;
  pass.target = target;
  pass.width = width;
  pass.height = height;
  return pass;  // cleared to opaque black
}

}  // namespace

std::unique_ptr<GamePainter> GamePainter::create(tavlo_gpu::Device& device, std::string& error) {
  std::unique_ptr<GameRenderer> game = GameRenderer::create(device, error);
  if (game == nullptr) return nullptr;
  return std::unique_ptr<GamePainter>(new GamePainter(device, std::move(game)));
}

std::optional<Picture> GamePainter::capture(const TVUGameFrame& frame, const GameRenderer::TextureSource& source,
                                            int scale) {
  if (frame.width == 0 || frame.height == 0) return std::nullopt;
  // Clamped first and multiplied in 64 bits, so a huge frame cannot wrap past the size check
  // below. A 320 x 180 frame asked for at scale 20 is drawn at 8, as 2560 x 1440.
  const std::int64_t s = std::clamp(scale, kCaptureScaleAtLeast, kCaptureScaleAtMost);
  const std::int64_t width = std::int64_t{frame.width} * s;
  const std::int64_t height = std::int64_t{frame.height} * s;
  if (width > device_.maxTextureSize() || height > device_.maxTextureSize()) return std::nullopt;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const tavlo_gpu::Handle target = device_.createTarget(w, h);
  if (target == tavlo_gpu::kNoHandle) return std::nullopt;
  // Must come before beginPass, because preparing opens and ends passes itself.
  game_->prepare(frame, source);
  device_.beginPass(blackPass(target, w, h));
  game_->composite(0, 0, w, h, w, h);
  device_.endPass();
  Picture picture;
  picture.bytes = device_.readPixels(target, w, h);
  // Destroyed before the length check, so neither return below leaks the target.
  device_.destroyTarget(target);
  if (picture.bytes.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return std::nullopt;
  for (std::size_t at = kAlphaByte; at < picture.bytes.size(); at += 4) picture.bytes[at] = 255;
  picture.width = w;
  picture.height = h;
  return picture;
}

void GamePainter::present(const TVUGameFrame& frame, const GameRenderer::TextureSource& source,
                          tavlo_gpu::Surface& surface, tavlo_gpu::PixelRect rect) {
  int width = 0;
  int height = 0;
  // Also supplies the width and height the pass needs; on failure nothing is prepared or drawn.
  if (!surface.makeCurrent(width, height)) return;
  game_->prepare(frame, source);
  device_.beginPass(blackPass(tavlo_gpu::kNoHandle, width, height));
  game_->composite(rect.x, rect.y, rect.width, rect.height, width, height);
  device_.endPass();
  surface.present();
}

tavlo_gpu::PixelRect GamePainter::fit(int gw, int gh, int vw, int vh) {
  if (gw <= 0 || gh <= 0 || vw <= 0 || vh <= 0) return {0, 0, 0, 0};
  // Integer division gives 0 when the picture does not fit at 1. For 320 x 180 in 1000 x 700, s is
  // min(3, 3) = 3: 960 x 540 at (20, 80). In 300 x 200 it is 0, so f = 0.9375 gives 300 x 168 at
  // (0, 16).
  const int s = std::min(vh / gh, vw / gw);
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (s >= 1) {
    width = std::int64_t{gw} * s;
    height = std::int64_t{gh} * s;
  } else {
    const double f = std::min(static_cast<double>(vh) / gh, static_cast<double>(vw) / gw);
    width = static_cast<std::int64_t>(gw * f);
    height = static_cast<std::int64_t>(gh * f);
  }
  return {static_cast<int>((vw - width) / 2), static_cast<int>((vh - height) / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

}  // namespace tavlo_render
