// The rasteriser: every shape is sampled on a 4 × 4 grid inside each pixel and
// composited with its coverage, one pixel at a time, as the theme composites.
#include "tools/tavlo-view/raster.h"

#include <algorithm>
#include <cmath>

#include "editor/kit/kit_painter.h"
#include "editor/kit/theme.h"

namespace tavlo_view {
namespace {

// Turns a frame's layers of draw commands into a canvas of packed RGBA pixels. The canvas starts
// as the background, then each layer gets a Placement and its commands go through drawCommand,
// which describes a shape as a bounding box and an inside test for Painter::cover. Later commands
// composite over earlier ones, so the order of layers and commands is the stacking order.
// Coordinates stay in view points until cover scales them to pixels. Text is drawn as a
// translucent bar of its measured size, not as letters.
constexpr int kSamples = 4;  // per pixel side
constexpr int kSampleCount = kSamples * kSamples;
constexpr uint32_t kOpaqueBlack = 0x000000FFu;
constexpr float kOutlineWidth = 1;           // points
constexpr float kCornerInset = 1.0f / 1024;  // pixels

struct Box {
  float x0, y0, x1, y1;
};

// Where a layer's commands land in view points, and what they may cover.
struct Placement {
  float dx;
  float dy;
  Box clip;  // view points
  bool timeline;
  float timelineX;
  double tickShift;  // scroll_tick - origin_tick
  double pixelsPerTick;

  // In a timeline layer the anchor is a tick and `x` an offset in points from it. With timelineX
  // 100, tickShift 480, pixelsPerTick 0.5 and dx 0, anchor 960 and x 2 give 100 + 240 + 2 = 342.
  // The product is worked out in double and narrowed afterwards, which keeps precision at large
  // ticks.
  float x(float anchor, float x) const {
    if (!timeline) return x + dx;
    return static_cast<float>(timelineX + (anchor - tickShift) * pixelsPerTick) + x + dx;
  }
};

bool insideRounded(float x, float y, const Box& b, float radius) {
  // The right and bottom edges are left out, so two boxes that share an edge never both claim a
  // sample on it.
  if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) return false;
  // Held to half the shorter side; a larger radius would cross the limits of the clamps below.
  const float r = std::max(0.0f, std::min({radius, (b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2}));
  // Finds the nearest point of the box shrunk by the radius; only near a corner do both
  // differences count. In a 10 by 10 box with radius 4, the point (1, 1) is measured from (4, 4):
  // 9 + 9 = 18 is more than 16, so it is outside.
  const float cx = std::clamp(x, b.x0 + r, b.x1 - r);
  const float cy = std::clamp(y, b.y0 + r, b.y1 - r);
  const float ddx = x - cx;
  const float ddy = y - cy;
  return ddx * ddx + ddy * ddy <= r * r;
}

float segmentDistance(float x, float y, float x0, float y0, float x1, float y1) {
  const float vx = x1 - x0;
  const float vy = y1 - y0;
  const float length2 = vx * vx + vy * vy;
  // A line of no length is treated as a point, which avoids a division by zero.
  float t = length2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / length2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy));
}

// Keeps a reference to the canvas, which must outlive it; `scale` is pixels per view point.
class Painter {
 public:
  Painter(Canvas& canvas, float scale) : canvas_(canvas), scale_(scale) {}

  // Composites `colour` over every pixel of `bounds` (view points, inside the
  // clip) by the share of its samples that `inside` accepts. A convex shape
  // covers a pixel whole when it holds the pixel's four corners; a pixel whose
  // corners all lie in `hole` (a convex part cut out of the shape) is skipped.
  template <typename Inside, typename Hole>
  void cover(Box bounds, const Box& clip, uint32_t colour, bool convex, Inside inside, Hole hole) {
    if ((colour & 0xFF) == 0) return;
    bounds = {std::max(bounds.x0, clip.x0), std::max(bounds.y0, clip.y0), std::min(bounds.x1, clip.x1),
              std::min(bounds.y1, clip.y1)};
    // Written as negated comparisons so that a NaN bound is refused too, before the casts to int
    // below.
    if (!(bounds.x0 < bounds.x1) || !(bounds.y0 < bounds.y1)) return;
    // Rounding outwards takes in partly covered pixels: 2.3 to 4.1 visits pixels 2, 3 and 4. The
    // limits of the canvas keep the index below in range.
    const int px0 = std::max(0, static_cast<int>(std::floor(bounds.x0 * scale_)));
    const int py0 = std::max(0, static_cast<int>(std::floor(bounds.y0 * scale_)));
    const int px1 = std::min(static_cast<int>(canvas_.width), static_cast<int>(std::ceil(bounds.x1 * scale_)));
    const int py1 = std::min(static_cast<int>(canvas_.height), static_cast<int>(std::ceil(bounds.y1 * scale_)));
    for (int py = py0; py < py1; ++py) {
      for (int px = px0; px < px1; ++px) {
        if (wholeInside(px, py, clip, hole)) continue;
        // The shortcut is only for convex shapes. All four corners of a pixel can lie in an
        // outline while its hole cuts through the middle, so outlines are counted sample by
        // sample.
        const int hits = convex && wholeInside(px, py, clip, inside) ? kSampleCount : samplesIn(px, py, clip, inside);
        if (!hits) continue;
        // The colour's alpha shrinks with the coverage: alpha 200 with 4 of 16 samples hit gives
        // 50.
        const auto alpha =
            static_cast<uint32_t>(std::lround((colour & 0xFF) * static_cast<float>(hits) / kSampleCount));
        uint32_t& pixel = canvas_.pixels[static_cast<size_t>(py) * canvas_.width + px];
        pixel = tvu::over((colour & 0xFFFFFF00u) | alpha, pixel);
      }
    }
  }

 private:
  template <typename Inside>
  int samplesIn(int px, int py, const Box& clip, Inside inside) const {
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
      for (int sx = 0; sx < kSamples; ++sx) {
        // Samples sit at the centres of the grid cells, at 0.125, 0.375, 0.625 and 0.875 of the
        // pixel.
        const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) / scale_;
        const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) / scale_;
        const bool inClip = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
        hits += inClip && inside(x, y);
      }
    }
    return hits;
  }

  template <typename Inside>
  bool wholeInside(int px, int py, const Box& clip, Inside inside) const {
    const float x0 = static_cast<float>(px) / scale_;
    const float y0 = static_cast<float>(py) / scale_;
    const float x1 = static_cast<float>(px + 1) / scale_;
    const float y1 = static_cast<float>(py + 1) / scale_;
    // A pixel that the clip cuts through is never whole, so it falls back to sampling, where each
    // sample is tested against the clip.
    if (x0 < clip.x0 || y0 < clip.y0 || x1 > clip.x1 || y1 > clip.y1) return false;
    // Shapes stop just before their right and bottom edges, so the far corners are tested a hair inside.
    const float fx = x1 - kCornerInset / scale_;
    const float fy = y1 - kCornerInset / scale_;
    return inside(x0, y0) && inside(fx, y0) && inside(x0, fy) && inside(fx, fy);
  }

  Canvas& canvas_;
  float scale_;
};

// Passed as the hole of a solid shape, so that cover skips no pixel on its account.
bool nowhere(float, float) { return false; }
bool everywhere(float, float) { return true; }

void drawCommand(Painter& painter, const TVULayer& layer, const TVUCommand& c, const Placement& at,
                 const PixelsLookup& lookup) {
  const float x0 = at.x(c.t0, c.x0);
  const float x1 = at.x(c.t1, c.x1);
  const float y0 = c.y0 + at.dy;
  const float y1 = c.y1 + at.dy;
  switch (c.kind) {
    case TVU_CMD_RECT: {
      const Box outer{x0, y0, x1, y1};
      if (c.flags & TVU_RECT_OUTLINE) {
        const Box inner{x0 + kOutlineWidth, y0 + kOutlineWidth, x1 - kOutlineWidth, y1 - kOutlineWidth};
        // The inner corner shares its centre with the outer one, which keeps the ring evenly wide:
        // an outer radius of 6 gives 5 inside.
        const float innerRadius = std::max(0.0f, c.radius - kOutlineWidth);
        auto inHole = [&](float x, float y) { return insideRounded(x, y, inner, innerRadius); };
        painter.cover(
            outer, at.clip, c.color, false,
            [&](float x, float y) { return insideRounded(x, y, outer, c.radius) && !inHole(x, y); }, inHole);
      } else {
        painter.cover(
            outer, at.clip, c.color, true, [&](float x, float y) { return insideRounded(x, y, outer, c.radius); },
            nowhere);
      }
      break;
    }
    case TVU_CMD_LINE: {
      // For a line, `radius` holds the full width. The bounds grow by half of it on all sides to
      // make room for the round ends.
      const float half = c.radius / 2;
      const Box bounds{std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
                       std::max(y0, y1) + half};
      painter.cover(
          bounds, at.clip, c.color, true,
          [&](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) <= half; }, nowhere);
      break;
    }
    case TVU_CMD_TEXT: {
      // The length is compared with what is left after the offset, not added to it, so a large
      // value cannot wrap round and pass. The offset has to be tested first for that subtraction
      // to hold.
      if (c.text_offset > layer.text_length || c.text_length > layer.text_length - c.text_offset) break;
      const tvu::kit::Painter measurer{nullptr, nullptr, TVUPlatform{}, tvu::kit::Density::Regular};
      const TVUTextMetrics m =
          measurer.measure(tvu::kit::Type{c.font, c.radius}, layer.text + c.text_offset, c.text_length);
      // With x0 at 100 and a measured width of 40, the bar starts at 100 by default, at 80 when
      // centred and at 60 when ended.
      float start = x0;
      if (c.flags & TVU_TEXT_CENTER)
        start = x0 - m.width / 2;
      else if (c.flags & TVU_TEXT_END)
        start = x0 - m.width;
      float end = start + m.width;
      if (c.flags & TVU_CLIP_END) end = std::min(end, x1);
      const Box box{start, y0 - m.ascent, end, y0 + m.descent};
      const auto alpha = static_cast<uint32_t>(static_cast<float>(c.color & 0xFF) * kTextAlpha + 0.5f);
      painter.cover(box, at.clip, (c.color & 0xFFFFFF00u) | alpha, true, everywhere, nowhere);
      break;
    }
    case TVU_CMD_PIXELS: {
      // For a picture, `text_offset` carries the number given to the lookup, not a place in the
      // layer's text.
      const TVUPixels* picture = lookup ? lookup(c.text_offset) : nullptr;
      if (!picture || !picture->rgba || picture->width == 0 || picture->height == 0 || !(x1 > x0) || !(y1 > y0)) break;
      // Each source pixel is its own small square, drawn nearest-neighbour.
      const float w = (x1 - x0) / static_cast<float>(picture->width);
      const float h = (y1 - y0) / static_cast<float>(picture->height);
      for (uint32_t v = 0; v < picture->height; ++v) {
        for (uint32_t u = 0; u < picture->width; ++u) {
          const Box cell{x0 + u * w, y0 + v * h, x0 + (u + 1) * w, y0 + (v + 1) * h};
          painter.cover(cell, at.clip, picture->rgba[static_cast<size_t>(v) * picture->width + u], true, everywhere,
                        nowhere);
        }
      }
      break;
    }
    default:  // images are reserved and skipped
      break;
  }
}

// Where the frame places the game picture, an opaque fill stands for it.
void fillGame(Canvas& canvas, const TVUFrame& frame, float scale) {
  if (frame.game_handle == 0) return;
  // Edges snap to whole pixels, so the fill has no partly covered border: 10.3 at scale 2 is 20.6
  // and becomes 21. Negative and NaN values become 0, and the limit is applied before the cast.
  auto pixel = [scale](float v, uint32_t limit) {
    const float p = std::round(v * scale);
    if (!(p > 0)) return uint32_t{0};
    return p >= static_cast<float>(limit) ? limit : static_cast<uint32_t>(p);
  };
  const uint32_t x0 = pixel(frame.game_x, canvas.width), x1 = pixel(frame.game_x + frame.game_w, canvas.width);
  const uint32_t y0 = pixel(frame.game_y, canvas.height), y1 = pixel(frame.game_y + frame.game_h, canvas.height);
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) canvas.pixels[static_cast<size_t>(y) * canvas.width + x] = kGameFill;
  }
}

}  // namespace

Canvas rasterise(const TVUFrame& frame, uint32_t widthPixels, uint32_t heightPixels, float scale,
                 const PixelsLookup& lookup) {
  Canvas canvas;
  canvas.width = widthPixels;
  canvas.height = heightPixels;
  // Composited over opaque black, so a translucent background still starts from an opaque pixel.
  canvas.pixels.assign(static_cast<size_t>(widthPixels) * heightPixels, tvu::over(frame.background, kOpaqueBlack));
  Painter painter(canvas, scale);
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    const TVULayer& layer = frame.layers[i];
    Placement at{};
    at.dx = layer.offset_x;
    at.dy = layer.offset_y - ((layer.flags & TVU_LAYER_SCROLL_Y) ? frame.scroll_y : 0);
    at.clip = {layer.clip_x, layer.clip_y, layer.clip_x + layer.clip_w, layer.clip_y + layer.clip_h};
    at.timeline = (layer.flags & TVU_LAYER_SCROLL_X) != 0;
    at.timelineX = frame.timeline_x;
    at.tickShift = frame.scroll_tick - layer.origin_tick;
    at.pixelsPerTick = frame.pixels_per_tick;
    // Filled before the layer's own commands, which therefore lie over the game.
    if (i == frame.game_layer) fillGame(canvas, frame, scale);
    for (uint32_t k = 0; k < layer.command_count; ++k) drawCommand(painter, layer, layer.commands[k], at, lookup);
  }
  // An index that names no layer puts the game above everything drawn.
  if (frame.game_layer >= frame.layer_count) fillGame(canvas, frame, scale);
  return canvas;
}

}  // namespace tavlo_view
