// Frames drawn into an offscreen target and read back as pixels. Sizes are checked
// before anything reaches the GPU.
#include <cmath>

#include "shells/linux/render/pixel_rounding.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_render {
namespace {

// The picture's size in pixels when a target of it can be made; false otherwise.
bool targetSize(double width, double height, double scale, int limit, int& w, int& h) {
  // NaN and infinity are refused before rounding to int. After it, a size such as 0.2 points at
  // scale 1 comes to 0 pixels and is refused as well.
  if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(scale)) return false;
  w = pixelsOf(width, scale);
  h = pixelsOf(height, scale);
  return w > 0 && h > 0 && w <= limit && h <= limit;
}

}  // namespace

// Takes over the target: it is destroyed whether or not the read succeeds, so callers must not use
// the handle afterwards.
std::optional<Picture> Renderer::readTarget(tavlo_gpu::Device& device, tavlo_gpu::Handle target, int width,
                                            int height) {
  Picture picture;
  picture.bytes = device.readPixels(target, width, height);
  device.destroyTarget(target);
  // Four bytes per pixel are expected, so a 10 x 5 target must give 200; any other count yields no
  // picture.
  if (picture.bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return std::nullopt;
  }
  picture.width = width;
  picture.height = height;
  return picture;
}

std::optional<Picture> Renderer::pixels(const TVUFrame& frame, double scale) {
  // Everything below uses this copy, so the size that was checked is also the size drawn.
  const TVUFrame copied = frame;
  int width = 0;
  int height = 0;
  if (!targetSize(copied.width, copied.height, scale, device_.maxTextureSize(), width, height)) {
    return std::nullopt;
  }
  // Both prepare steps run before beginPass(), which leaves only encode() inside the pass.
  prepare(copied);
  const tavlo_gpu::Handle target = device_.createTarget(width, height);
  if (target == tavlo_gpu::kNoHandle) return std::nullopt;
  prepareGame(copied);
  device_.beginPass(framePass(target, width, height, copied.background));
  // The frame sits at the target's origin and covers all of it.
  encode(copied, {0, 0, width, height, width, height}, scale);
  device_.endPass();
  return readTarget(device_, target, width, height);
}

std::optional<Picture> Renderer::pixels(std::span<const Part> parts, float width, float height, double scale) {
  if (parts.empty() || parts.front().renderer == nullptr || parts.front().frame == nullptr) return std::nullopt;
  // The target is made and read on the first part's device, so the parts drawn into it must share
  // that device.
  tavlo_gpu::Device& device = parts.front().renderer->device_;
  int w = 0;
  int h = 0;
  if (!targetSize(width, height, scale, device.maxTextureSize(), w, h)) return std::nullopt;
  const tavlo_gpu::Handle target = device.createTarget(w, h);
  if (target == tavlo_gpu::kNoHandle) return std::nullopt;
  encodeParts(parts, target, w, h, scale);
  return readTarget(device, target, w, h);
}

}  // namespace tavlo_render
