// The glyph pen's primitives.
#include "editor/kit/glyph_pen.h"

#include <cmath>

namespace tvu {
namespace {

constexpr float kStripWidth = 0.5f;   // device units between (and width of) a triangle's strips
constexpr float kArcStep = 0.35f;     // radians per arc line at most
constexpr float kArcCentreX = kGlyphGrid / 2;
// A step count that lands a hair above a whole number through rounding stays that number.
constexpr float kCountSlack = 1e-4f;
// A triangle drawn absurdly large stops here rather than filling memory with strips.
constexpr uint32_t kMostStrips = 8192;
// Likewise an arc swept round many times.
constexpr float kMostArcSteps = 1024;

}  // namespace

void GlyphPen::line(float x0, float y0, float x1, float y1, float width) const {
  buffer->line(deviceX(x0), deviceY(y0), deviceX(x1), deviceY(y1), width * scale, colour);
}

void GlyphPen::polyline(const GlyphPoint* points, uint32_t count, float width) const {
  for (uint32_t i = 1; i < count; ++i) line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, width);
}

void GlyphPen::stroke(float x0, float y0, float x1, float y1, float radius) const {
  buffer->stroke(deviceX(x0), deviceY(y0), deviceX(x1), deviceY(y1), radius * scale, colour);
}

void GlyphPen::rect(float x0, float y0, float x1, float y1, float radius) const {
  buffer->rect(deviceX(x0), deviceY(y0), deviceX(x1), deviceY(y1), radius * scale, colour);
}

void GlyphPen::triangle(float x0, float y0, float x1, float y1) const {
  // A scale that is not positive would give a step that never ends the strips.
  if (!(scale > 0) || !std::isfinite(scale) || !(x1 > x0)) return;
  const float step = kStripWidth / scale;
  const float middle = (y0 + y1) / 2;
  const float span = (x1 - x0) / step;
  const uint32_t strips =
      span + kCountSlack >= static_cast<float>(kMostStrips) ? kMostStrips : static_cast<uint32_t>(span + kCountSlack) + 1;
  for (uint32_t i = 0; i < strips; ++i) {
    const float x = x0 + static_cast<float>(i) * step;
    const float half = (1 - (x - x0) / (x1 - x0)) * (middle - y0);
    buffer->line(deviceX(x), deviceY(middle - half), deviceX(x), deviceY(middle + half), kStripWidth, colour);
  }
}

void GlyphPen::arc(float cy, float radius, float a0, float a1) const {
  const float sweep = std::fabs(a1 - a0);
  if (!std::isfinite(sweep)) return;
  const auto steps = static_cast<uint32_t>(std::fmin(std::ceil(sweep / kArcStep - kCountSlack), kMostArcSteps));
  if (steps == 0) return;
  auto pointAt = [&](uint32_t i) {
    const float t = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    return GlyphPoint{kArcCentreX + std::sin(t) * radius, cy - std::cos(t) * radius};
  };
  GlyphPoint from = pointAt(0);
  for (uint32_t i = 1; i <= steps; ++i) {
    const GlyphPoint to = pointAt(i);
    line(from.x, from.y, to.x, to.y, kGlyphLineWidth);
    from = to;
  }
}

}  // namespace tvu
