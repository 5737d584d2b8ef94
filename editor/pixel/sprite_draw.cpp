// The sprite document's pixel-level writes: grid cells and the frame being
// drawn, the test whether a pixel may change, the raw write with undo
// capture, the mirrored put of the drawing tools, the flood fill and the
// list of recent colours.
#include <algorithm>
#include <utility>
#include <vector>

#include "editor/pixel/pixel_tiles.h"
#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
namespace {

struct Point {
  int32_t x;
  int32_t y;
};

}  // namespace

IRect SpriteDoc::tileRect(int32_t cell) const {
  const int32_t g = gridSize < 2 ? 1 : gridSize;
  const int32_t across = image.width / g;
  const int32_t columns = across < 2 ? 1 : across;
  const int32_t column = cell % columns;
  const int32_t row = cell / columns;
  return {g * column, g * row, g * (column + 1), g * (row + 1)};
}

IRect SpriteDoc::frameRect() const {
  if (currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return {};
  const Clip& clip = clips[static_cast<size_t>(currentClip)];
  if (currentFrame < 0 || currentFrame >= static_cast<int32_t>(clip.frames.size())) return {};
  return tileRect(clip.frames[static_cast<size_t>(currentFrame)]);
}

bool SpriteDoc::passes(int32_t x, int32_t y) const {
  const IRect frame = frameRect();
  if (!frame.empty() && (x < frame.x0 || x >= frame.x1 || y < frame.y0 || y >= frame.y1)) return false;
  return selection.empty() || selection.contains(x, y);
}

void SpriteDoc::write(int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  if (image.active < 0 || image.active >= static_cast<int32_t>(image.layers.size())) return;
  Layer& layer = image.layers[static_cast<size_t>(image.active)];
  if (!layer.pixels) return;
  uint32_t& word = (*layer.pixels)[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
  if (word == colour) return;
  undo.save(image, layer.uid, x, y);
  word = colour;
  ++layer.version;
  image.touch({x, y, x + 1, y + 1});
}

// A whole run of one row at once: the fill's writes, one undo save per tile
// and one touch for the run instead of one per pixel.
void SpriteDoc::writeRun(int32_t y, int32_t x0, int32_t x1, uint32_t colour) {
  Layer& layer = image.layers[static_cast<size_t>(image.active)];
  uint32_t* row = layer.pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
  for (int32_t x = x0; x < x1; x = (x / kTileSide + 1) * kTileSide) undo.save(image, layer.uid, x, y);
  std::fill(row + x0, row + x1, colour);
  ++layer.version;
  image.touch({x0, y, x1, y + 1});
}

void SpriteDoc::put(int32_t x, int32_t y, uint32_t colour) {
  if (image.active < 0 || image.active >= static_cast<int32_t>(image.layers.size())) return;
  if (image.layers[static_cast<size_t>(image.active)].locked) return;
  if (passes(x, y)) write(x, y, colour);
  IRect box = frameRect();
  if (box.empty()) box = image.bounds();
  const int32_t mirroredX = box.x0 + box.x1 - 1 - x;
  const int32_t mirroredY = box.y0 + box.y1 - 1 - y;
  const auto mirrored = [&](int32_t mx, int32_t my) {
    if (passes(mx, my)) write(mx, my, colour);
  };
  switch (symmetry) {
    case 1: mirrored(mirroredX, y); break;
    case 2: mirrored(x, mirroredY); break;
    case 3:
      mirrored(mirroredX, y);
      mirrored(x, mirroredY);
      mirrored(mirroredX, mirroredY);
      break;
    default: break;
  }
}

void SpriteDoc::fill(int32_t x, int32_t y, uint32_t colour) {
  if (!passes(x, y) || image.active < 0 || image.active >= static_cast<int32_t>(image.layers.size())) return;
  const Layer& layer = image.layers[static_cast<size_t>(image.active)];
  if (layer.locked) return;
  const uint32_t target = image.get(x, y);
  if (target == colour) return;
  trackRecent(colour);
  beginEdit();
  const IRect frame = frameRect();
  const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height && layer.pixels &&
                      (frame.empty() || (x >= frame.x0 && x < frame.x1 && y >= frame.y0 && y < frame.y1));
  if (inside && passes(x, y)) {
    // The frame limits the region like the picture's edges do.
    const IRect area = frame.empty() ? image.bounds() : frame.intersect(image.bounds());
    const std::vector<uint32_t>& words = *layer.pixels;
    const size_t stride = static_cast<size_t>(image.width);
    const bool masked = !selection.empty();
    const auto matches = [&](int32_t px, int32_t py) {
      const size_t at = static_cast<size_t>(py) * stride + static_cast<size_t>(px);
      if (words[at] != target) return false;
      if (!masked) return true;
      return selection.contains(px, py);
    };
    // The stack grows as the region needs, never past the bound of every
    // pixel pushed from both sides.
    const uint64_t bound = 2 * static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) + 4;
    std::vector<Point> stack;
    stack.push_back({x, y});
    // One push per matching stretch of the row above or below the run.
    const auto pushStretches = [&](int32_t row, int32_t from, int32_t to) {
      if (row < area.y0 || row >= area.y1) return;
      bool inStretch = false;
      for (int32_t px = from; px < to; ++px) {
        const bool match = matches(px, row);
        if (match && !inStretch && stack.size() < bound) stack.push_back({px, row});
        inStretch = match;
      }
    };
    while (!stack.empty()) {
      const Point point = stack.back();
      stack.pop_back();
      if (!matches(point.x, point.y)) continue;
      int32_t left = point.x;
      int32_t right = point.x + 1;
      while (left > area.x0 && matches(left - 1, point.y)) --left;
      while (right < area.x1 && matches(right, point.y)) ++right;
      writeRun(point.y, left, right, colour);
      pushStretches(point.y - 1, left, right);
      pushStretches(point.y + 1, left, right);
    }
  }
  endEdit();
}

void SpriteDoc::trackRecent(uint32_t colour) {
  if (colour == 0) return;
  recentColours.erase(std::remove(recentColours.begin(), recentColours.end(), colour), recentColours.end());
  recentColours.insert(recentColours.begin(), colour);
  if (recentColours.size() > kMaxRecentColours) recentColours.resize(kMaxRecentColours);
}

}  // namespace tvu::pixel
