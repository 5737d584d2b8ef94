// The pictures of the synthesizer presets: a coin, a bolt, a burst, an arrow in a
// circle, a cross, a hop, a small square and a die, drawn on a 16-unit grid.
#include <cmath>
#include <numbers>

#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

constexpr float kGridUnits = 16;
constexpr float kLineUnits = 1.6f;

enum Preset : unsigned { kPickup, kLaser, kExplosion, kPowerup, kHit, kJump, kBlip };

struct Pen {
  CommandBuffer& commands;
  float cx;
  float cy;
  float u;
  uint32_t colour;

  void line(float ax, float ay, float bx, float by) const {
    commands.line(cx + ax * u, cy + ay * u, cx + bx * u, cy + by * u, kLineUnits * u, colour);
  }
  // Lines through the points in turn; `closed` joins the last back to the first.
  void path(const float (*points)[2], unsigned count, bool closed) const {
    for (unsigned i = 0; i + 1 < count; ++i) line(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1]);
    if (closed) line(points[count - 1][0], points[count - 1][1], points[0][0], points[0][1]);
  }
  void square(float half, float radius, bool filled, float ox = 0, float oy = 0) const {
    const float x0 = cx + (ox - half) * u;
    const float y0 = cy + (oy - half) * u;
    const float x1 = cx + (ox + half) * u;
    const float y1 = cy + (oy + half) * u;
    if (filled) {
      commands.rect(x0, y0, x1, y1, radius * u, colour);
    } else {
      commands.stroke(x0, y0, x1, y1, radius * u, colour);
    }
  }
  void circle(float radius) const { square(radius, radius, false); }
};

}  // namespace

void drawPresetGlyph(CommandBuffer& commands, unsigned preset, float cx, float cy, float size, uint32_t colour) {
  const Pen pen{commands, cx, cy, size / kGridUnits, colour};
  switch (preset) {
    case kPickup:
      pen.circle(5.5f);
      pen.line(0, -3, 0, 3);
      return;
    case kLaser: {
      const float bolt[][2] = {{1, -6.5f}, {-4, 1}, {0, 1}, {-1, 6.5f}, {4, -1}, {0, -1}};
      pen.path(bolt, 6, true);
      return;
    }
    case kExplosion:
      for (int k = 0; k < 8; ++k) {
        // Angle 0 points right and grows clockwise on screen, where y points down.
        const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
        const float inner = k % 2 == 0 ? 3.0f : 2.5f;
        const float outer = k % 2 == 0 ? 6.8f : 5.0f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        pen.line(inner * c, inner * s, outer * c, outer * s);
      }
      return;
    case kPowerup:
      pen.circle(6);
      pen.line(0, 3, 0, -3);
      pen.line(-2.5f, -0.5f, 0, -3);
      pen.line(0, -3, 2.5f, -0.5f);
      return;
    case kHit:
      pen.line(-5, -5, 5, 5);
      pen.line(5, -5, -5, 5);
      return;
    case kJump: {
      const float hop[][2] = {{-5, 5}, {-3.5f, -0.5f}, {0, -4}, {3.5f, -0.5f}, {5, 5}};
      pen.path(hop, 5, false);
      return;
    }
    case kBlip:
      pen.square(3, 1, false);
      return;
    default:
      // Preset 7 (random) and anything unknown: a die showing three.
      pen.square(5.5f, 2, false);
      for (const float offset : {-2.5f, 0.0f, 2.5f}) pen.square(1, 1, true, offset, offset);
      return;
  }
}

}  // namespace tvu::sound
