// Rectangles, buffers, the layered picture and its compositing.
#include "editor/pixel/pixel_image.h"

#include <algorithm>

#include "editor/base/l10n.h"

namespace tvu::pixel {
namespace {

constexpr float kByteMax = 255.0f;


// Whether (x, y) lies inside a picture of the size.
bool inside(int32_t x, int32_t y, int32_t width, int32_t height) { return x >= 0 && y >= 0 && x < width && y < height; }

}  // namespace

// Empty sides need their own answer because an empty rectangle still has corners: {0, 0, 0, 0} and
// {5, 5, 8, 8} would otherwise give {0, 0, 8, 8}, and the first touch of a clean picture would
// mark far too much.
IRect IRect::unite(const IRect& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

// Rectangles that do not overlap give crossed corners, such as x0 8 and x1 5. Turning these into
// zeros makes all such results compare equal.
IRect IRect::intersect(const IRect& other) const {
  const IRect result{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
  return result.empty() ? IRect{} : result;
}

Pixels makePixels(int32_t width, int32_t height, uint32_t colour) {
  // Both sides are widened before the multiplication, so a large picture does not overflow 32
  // bits.
  const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
  return std::make_shared<std::vector<uint32_t>>(count, colour);
}

// Assigning a Pixels shares its words; this gives a buffer whose edits the other holders do not
// see. The pointer is dereferenced unchecked, so it must not be null.
Pixels copyPixels(const Pixels& pixels) { return std::make_shared<std::vector<uint32_t>>(*pixels); }

// Size and composite stay as they were until reset fills them. As uids start again at 1, a uid
// kept from before may name a different layer afterwards.
void Image::startFresh() {
  layers.clear();
  nextUid = 1;
  generation = 1;
  active = 0;
  dirty = {};
}

// A given buffer must hold width x height words, since compositing indexes it without a check. The
// uid counter carries on, so uids of the dropped layers find nothing.
void Image::reset(int32_t newWidth, int32_t newHeight, Pixels pixels, const char* name) {
  width = newWidth;
  height = newHeight;
  layers.clear();
  Layer layer;
  layer.uid = static_cast<uint32_t>(nextUid++);
  layer.name = name ? name : l10nLookup(l10nHash("Background"), "Background");
  layer.pixels = pixels ? std::move(pixels) : makePixels(width, height, 0);
  layers.push_back(std::move(layer));
  active = 0;
  composite.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
  // Cleared before touch, which unites with what is there: a leftover from a larger picture would
  // reach outside the new composite.
  dirty = {};
  touch(bounds());
  recomposite();
}

void Image::recomposite() {
  if (dirty.empty()) return;
  const size_t size = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
  // Resizing keeps old words at their linear positions, so after a change of width the whole
  // bounds must be marked dirty for the rows to come out right.
  if (composite.size() != size) composite.resize(size, 0);
  compositeRect(layers, width, dirty, composite.data());
  dirty = {};
  ++generation;
}

// The pointer leads into the layers vector and is good until layers are added, removed or moved.
Layer* Image::byUid(uint32_t uid) {
  for (Layer& layer : layers) {
    if (layer.uid == uid) return &layer;
  }
  return nullptr;
}

const Layer* Image::byUid(uint32_t uid) const { return const_cast<Image*>(this)->byUid(uid); }

uint32_t Image::get(int32_t x, int32_t y) const {
  if (!inside(x, y, width, height) || active < 0 || active >= static_cast<int32_t>(layers.size())) return 0;
  const Pixels& pixels = layers[static_cast<size_t>(active)].pixels;
  return pixels ? (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] : 0;
}

uint32_t Image::composited(int32_t x, int32_t y) const {
  if (!inside(x, y, width, height)) return 0;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return at < composite.size() ? composite[at] : 0;
}

// Clipping here keeps dirty inside the picture, which compositeRect relies on. Two distant touches
// grow into the one rectangle around both.
void Image::touch(const IRect& rect) {
  const IRect clipped = rect.intersect(bounds());
  if (!clipped.empty()) dirty = dirty.unite(clipped);
}

// Neither the rectangle nor the layers' buffer sizes are checked: rect must lie inside the picture
// and each buffer must cover it.
void compositeRect(const std::vector<Layer>& layers, int32_t width, const IRect& rect, uint32_t* out) {
  if (rect.empty()) return;
  const size_t stride = static_cast<size_t>(width);
  for (int32_t y = rect.y0; y < rect.y1; ++y) {
    // Starting from clear words keeps the previous composite from showing through where layers are
    // hidden or transparent.
    std::fill(out + y * stride + rect.x0, out + y * stride + rect.x1, 0u);
  }
  for (const Layer& layer : layers) {
    if (!layer.visible || !layer.pixels) continue;
    const float opacity = layer.opacity;
    const uint32_t* words = layer.pixels->data();
    for (int32_t y = rect.y0; y < rect.y1; ++y) {
      for (int32_t x = rect.x0; x < rect.x1; ++x) {
        const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x);
        const uint32_t source = words[at];
        const uint32_t alpha = source & kAlphaMask;
        if (alpha == 0) continue;
        if (alpha == kAlphaMask && opacity >= 1.0f) {
          out[at] = source;
        } else {
          // The layer's opacity scales the word's own alpha: alpha 128 at opacity 0.5 blends with
          // about 0.25.
          out[at] = over(source, (static_cast<float>(alpha) / kByteMax) * opacity, out[at]);
        }
      }
    }
  }
}

}  // namespace tvu::pixel
