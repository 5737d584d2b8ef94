// The kit's 48 vector icons, designed on a 16 x 16 grid and drawn straight into
// a command buffer as lines, outlined and filled rounded rectangles, triangles
// of half-point lines and arcs of short lines.
#include <cmath>
#include <numbers>

#include "editor/kit/glyph_pen.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"

namespace tvu::kit {
namespace {

// Turns an icon value into draw commands. drawIcon checks the value and size, builds a Pen that
// maps the design grid onto the target square, and drawOn then issues that icon's strokes and
// fills through it in one colour. Coordinates in drawOn are therefore grid units, with y growing
// downwards, and scale with the requested size. The name table and the Icon enum expand from the
// same macro list, so a value serves directly as an index, and the table's length is the bound for
// both public functions.
constexpr float kGrid = 16;
constexpr float kGridCentre = 8;
constexpr float kTriangleStep = 0.5f;  // points between (and width of) a triangle's lines
constexpr double kArcStep = 0.3;       // radians per arc segment at most
constexpr float kPi = std::numbers::pi_v<float>;

// tavlo-texts: every text (the names speak for the icons, through a variable)
constexpr const char* kIconNames[] = {
#define TVU_KIT_ICON_NAME(member, name) name,
    TVU_KIT_ICONS(TVU_KIT_ICON_NAME)
#undef TVU_KIT_ICON_NAME
};
// Counts None as well, so valid values run from 0 to kIconCount - 1.
constexpr uint32_t kIconCount = sizeof kIconNames / sizeof kIconNames[0];

// Maps grid points and widths to points.
struct Pen {
  CommandBuffer& buffer;
  // The grid's top left corner in points; with oy it is the place where grid (0, 0) lands.
  float ox;
  float oy;
  // Points per grid unit: an icon of size 32 has u = 2. It must be positive, because T divides by
  // it.
  float u;
  uint32_t colour;

  float px(float gx) const { return ox + gx * u; }
  float py(float gy) const { return oy + gy * u; }

  GlyphPen glyphPen() const { return GlyphPen{&buffer, ox, oy, u, colour}; }
  void L(float x0, float y0, float x1, float y1, float w) const { glyphPen().line(x0, y0, x1, y1, w); }
  void B(float x0, float y0, float x1, float y1, float r) const { glyphPen().stroke(x0, y0, x1, y1, r); }
  void F(float x0, float y0, float x1, float y1, float r) const { glyphPen().rect(x0, y0, x1, y1, r); }
  // A filled triangle with a vertical edge at x from y0 to y1 and its apex at (ax, mid).
  void T(float x, float y0, float y1, float ax) const {
    // One step of half a point expressed in grid units, so larger icons get more columns, not
    // wider ones. At u = 2 it is 0.25, and the Run triangle, 10.5 units wide, takes 42 columns.
    const float f = kTriangleStep / u;
    const float mid = (y0 + y1) / 2;
    const float half = (y1 - y0) / 2;
    for (int i = 0;; ++i) {
      // Computed from i each time instead of by adding f, so rounding errors do not pile up across
      // the columns.
      const float h = x + static_cast<float>(i) * f;
      // Written as a negation so that a NaN also ends the loop.
      if (!(h < ax)) break;
      const float column = h + f / 2;
      // The half height falls linearly from the full edge at x to zero at the apex, measured at
      // the column's centre. For Run at u = 2 the first column, at 3.125, gets 6 * 10.375 / 10.5,
      // about 5.93.
      const float r = half * (ax - column) / (ax - x);
      // Calls the buffer directly because the width is already in points; it equals the distance
      // between columns, so neighbours meet without gaps.
      buffer.line(px(column), py(mid - r), px(column), py(mid + r), kTriangleStep, colour);
    }
  }
  // An arc around (8, cy), angles clockwise from straight up.
  void A(float cy, float r, float from, float to, float w) const {
    // Rounds up so that no segment exceeds the step. The Restart arc sweeps 4.9 radians, and 4.9 /
    // 0.3 = 16.3 gives 17 segments.
    const int n = static_cast<int>(std::ceil(std::fabs(to - from) / kArcStep));
    auto at = [&](int i, float& gx, float& gy) {
      const float theta = from + static_cast<float>(i) * (to - from) / static_cast<float>(n);
      // Sine goes to x and cosine is subtracted from y, so angle 0 is the top and a quarter turn
      // is the right-hand side.
      gx = kGridCentre + r * std::sin(theta);
      gy = cy - r * std::cos(theta);
    };
    float x0 = 0, y0 = 0;
    at(0, x0, y0);
    for (int i = 1; i <= n; ++i) {
      float x1 = 0, y1 = 0;
      at(i, x1, y1);
      // Each segment starts exactly where the last one ended, which keeps the arc closed at its
      // joints.
      L(x0, y0, x1, y1, w);
      x0 = x1;
      y0 = y1;
    }
  }
  // A circle-cornered outline whose radius is half its side, around the grid centre.
  void ring(float inset, float radius) const { B(inset, inset, kGrid - inset, kGrid - inset, radius); }
};

// There is no default case, so a new entry in the icon list needs its own case here or it draws
// nothing. Later strokes lie over earlier ones in the same colour, so a shape cannot cut a hole in
// another.
void drawOn(const Pen& p, Icon icon) {
  switch (icon) {
    case Icon::None: return;
    case Icon::Run: p.T(3, 2, 14, 13.5f); return;
    case Icon::Stop: p.F(3, 3, 13, 13, 2); return;
    case Icon::Pencil:
      p.L(5, 11, 12.5f, 3.5f, 2.6f);
      p.L(2.6f, 13.4f, 4.4f, 11.6f, 1.4f);
      return;
    case Icon::Eraser:
      p.L(4.5f, 10.5f, 10.5f, 4.5f, 5);
      p.L(2.5f, 14, 13.5f, 14, 1.3f);
      return;
    case Icon::Fill:
      // A square of side 8 with radius 4 is a circle around (8, 10), the round part of a drop.
      p.F(4, 6, 12, 14, 4);
      for (int i = 0; i <= 10; ++i) {
        const float t = 2.5f + 0.5f * static_cast<float>(i);
        // The tip is built from horizontal lines that widen by 0.6 on each side per unit: 0.3 at t
        // = 2.5 and 3.3 at t = 7.5, where they run into the circle. The line width of 0.55 exceeds
        // the 0.5 spacing, so no gaps show.
        const float h = (t - 2) * 3.6f / 6;
        p.L(8 - h, t, 8 + h, t, 0.55f);
      }
      return;
    case Icon::Line: p.L(3, 13, 13, 3, 1.5f); return;
    case Icon::Rectangle: p.B(2.5f, 3.5f, 13.5f, 12.5f, 1.5f); return;
    // For a true circle, inset and radius must add up to 8, half the grid; the other rings follow
    // the same rule.
    case Icon::Circle: p.ring(2.5f, 5.5f); return;
    case Icon::Eyedropper:
      p.L(3.5f, 12.5f, 10, 6, 1.8f);
      p.F(8.9f, 1.9f, 14.1f, 7.1f, 2.6f);
      return;
    case Icon::Select:
      // Four dashes of 1.5 at intervals of 3 form each side. The vertical ones start 0.5 lower,
      // since the top edge lies at 3 and the left edge at 2.5.
      for (float t : {2.5f, 5.5f, 8.5f, 11.5f}) {
        p.L(t, 3, t + 1.5f, 3, 1.2f);
        p.L(t, 13, t + 1.5f, 13, 1.2f);
        p.L(2.5f, t + 0.5f, 2.5f, t + 2, 1.2f);
        p.L(13.5f, t + 0.5f, 13.5f, t + 2, 1.2f);
      }
      return;
    case Icon::Move:
      p.L(8, 2, 8, 14, 1.3f);
      p.L(2, 8, 14, 8, 1.3f);
      p.L(6, 4, 8, 2, 1.3f);
      p.L(10, 4, 8, 2, 1.3f);
      p.L(6, 12, 8, 14, 1.3f);
      p.L(10, 12, 8, 14, 1.3f);
      p.L(4, 6, 2, 8, 1.3f);
      p.L(4, 10, 2, 8, 1.3f);
      p.L(12, 6, 14, 8, 1.3f);
      p.L(12, 10, 14, 8, 1.3f);
      return;
    case Icon::Settings:
      p.B(5.6f, 5.6f, 10.4f, 10.4f, 2.4f);
      for (int k = 0; k < 8; ++k) {
        // Eight teeth, 45 degrees apart, run from radius 4.2 to 6.4. The first, at angle 0, goes
        // from (8, 3.8) up to (8, 1.6).
        const float theta = static_cast<float>(k) * kPi / 4;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        p.L(8 + 4.2f * s, 8 - 4.2f * c, 8 + 6.4f * s, 8 - 6.4f * c, 1.6f);
      }
      p.B(3.6f, 3.6f, 12.4f, 12.4f, 4.4f);
      return;
    case Icon::Close:
      p.L(4, 4, 12, 12, 1.5f);
      p.L(12, 4, 4, 12, 1.5f);
      return;
    case Icon::Add:
      p.L(8, 3, 8, 13, 1.5f);
      p.L(3, 8, 13, 8, 1.5f);
      return;
    case Icon::Grid:
      p.B(2.5f, 2.5f, 13.5f, 13.5f, 1.5f);
      // The inner lines divide the 11 unit side into thirds: 2.5 + 11 / 3 = 6.17, and 9.83 is the
      // second.
      p.L(6.17f, 2.5f, 6.17f, 13.5f, 1);
      p.L(9.83f, 2.5f, 9.83f, 13.5f, 1);
      p.L(2.5f, 6.17f, 13.5f, 6.17f, 1);
      p.L(2.5f, 9.83f, 13.5f, 9.83f, 1);
      return;
    case Icon::Search:
      p.B(2.5f, 2.5f, 11.5f, 11.5f, 4.5f);
      p.L(10.4f, 10.4f, 13.8f, 13.8f, 1.7f);
      return;
    case Icon::More:
      p.ring(1.5f, 6.5f);
      // Three dots with centres at 5, 8 and 11; a radius of half the side makes each one round.
      p.F(4.1f, 7.1f, 5.9f, 8.9f, 0.9f);
      p.F(7.1f, 7.1f, 8.9f, 8.9f, 0.9f);
      p.F(10.1f, 7.1f, 11.9f, 8.9f, 0.9f);
      return;
    case Icon::Done:
      p.L(3, 8.5f, 6.5f, 12, 1.7f);
      p.L(6.5f, 12, 13, 4, 1.7f);
      return;
    case Icon::Warning:
      p.L(8, 2, 14.5f, 13.5f, 1.4f);
      p.L(14.5f, 13.5f, 1.5f, 13.5f, 1.4f);
      p.L(1.5f, 13.5f, 8, 2, 1.4f);
      p.L(8, 6, 8, 9.5f, 1.5f);
      p.F(7.2f, 10.6f, 8.8f, 12.2f, 0.8f);
      return;
    case Icon::Info:
      p.ring(1.5f, 6.5f);
      p.L(8, 7, 8, 11.5f, 1.5f);
      p.F(7.15f, 4.05f, 8.85f, 5.75f, 0.85f);
      return;
    case Icon::Error:
      p.ring(1.5f, 6.5f);
      p.L(5.5f, 5.5f, 10.5f, 10.5f, 1.5f);
      p.L(10.5f, 5.5f, 5.5f, 10.5f, 1.5f);
      return;
    case Icon::Success:
      p.ring(1.5f, 6.5f);
      p.L(5, 8.2f, 7.2f, 10.4f, 1.5f);
      p.L(7.2f, 10.4f, 11, 5.8f, 1.5f);
      return;
    case Icon::Restart:
      // The sweep is less than a full turn of about 6.28, which leaves the circle open at the
      // lower left.
      p.A(8.5f, 5.2f, -1.9f, 3, 1.5f);
      p.L(2.9f, 5.2f, 2.6f, 2.4f, 1.5f);
      p.L(2.9f, 5.2f, 5.7f, 4.6f, 1.5f);
      return;
    case Icon::Layers:
      p.B(4, 2, 14, 7, 1.5f);
      p.L(2, 8.5f, 2, 11.5f, 1.2f);
      p.L(2, 11.5f, 12, 11.5f, 1.2f);
      p.L(2, 14, 12, 14, 1.2f);
      return;
    case Icon::Files:
      p.B(1.5f, 2.5f, 14.5f, 13.5f, 2);
      p.L(6, 2.5f, 6, 13.5f, 1);
      return;
    case Icon::File:
      p.B(3.5f, 1.5f, 12.5f, 14.5f, 1.5f);
      p.L(5.5f, 6, 10.5f, 6, 1);
      p.L(5.5f, 8.5f, 10.5f, 8.5f, 1);
      p.L(5.5f, 11, 9, 11, 1);
      return;
    case Icon::Help:
      p.B(2, 3, 8, 13.5f, 1);
      p.B(8, 3, 14, 13.5f, 1);
      return;
    case Icon::Pause:
      p.F(3.5f, 3, 6.5f, 13, 1);
      p.F(9.5f, 3, 12.5f, 13, 1);
      return;
    case Icon::PreviousFrame:
      p.F(3, 3.5f, 4.6f, 12.5f, 0.6f);
      p.L(12.5f, 3.5f, 6.5f, 8, 1.6f);
      p.L(6.5f, 8, 12.5f, 12.5f, 1.6f);
      return;
    // The mirror image of PreviousFrame, with each x replaced by 16 - x: the bar from 3 to 4.6
    // becomes 11.4 to 13. Change the two together.
    case Icon::NextFrame:
      p.F(11.4f, 3.5f, 13, 12.5f, 0.6f);
      p.L(3.5f, 3.5f, 9.5f, 8, 1.6f);
      p.L(9.5f, 8, 3.5f, 12.5f, 1.6f);
      return;
    case Icon::ShowMenu:
      p.L(4, 6, 8, 10.5f, 1.6f);
      p.L(8, 10.5f, 12, 6, 1.6f);
      return;
    case Icon::Expand:
      p.L(6, 4, 10.5f, 8, 1.6f);
      p.L(10.5f, 8, 6, 12, 1.6f);
      return;
    case Icon::Preview:
      p.B(1.5f, 3, 14.5f, 13, 2);
      p.T(6.5f, 5.5f, 10.5f, 10.5f);
      return;
    case Icon::Console:
      p.L(2.5f, 4, 13.5f, 4, 1.4f);
      p.L(2.5f, 8, 10, 8, 1.4f);
      p.L(2.5f, 12, 12, 12, 1.4f);
      return;
    case Icon::Time:
      p.ring(1.8f, 6.2f);
      p.L(8, 4.5f, 8, 8.2f, 1.4f);
      p.L(8, 8.2f, 10.8f, 9.8f, 1.4f);
      return;
    case Icon::Outliner:
      p.F(1.8f, 2.8f, 4.2f, 5.2f, 1.2f);
      p.L(5.5f, 4, 14, 4, 1.4f);
      // The second and third rows are indented by 3 units against the first, which shows them as
      // children.
      p.F(4.8f, 6.8f, 7.2f, 9.2f, 1.2f);
      p.L(8.5f, 8, 14, 8, 1.4f);
      p.F(4.8f, 10.8f, 7.2f, 13.2f, 1.2f);
      p.L(8.5f, 12, 14, 12, 1.4f);
      return;
    case Icon::Inspector:
      p.L(2, 5, 14, 5, 1.3f);
      p.F(8.2f, 3.2f, 11.8f, 6.8f, 1.8f);
      p.L(2, 11, 14, 11, 1.3f);
      p.F(3.7f, 9.2f, 7.3f, 12.8f, 1.8f);
      return;
    case Icon::Keys:
      p.B(1.5f, 4, 14.5f, 12.5f, 2);
      p.F(3.8f, 6.2f, 5.4f, 7.8f, 0.8f);
      p.F(7.2f, 6.2f, 8.8f, 7.8f, 0.8f);
      p.F(10.6f, 6.2f, 12.2f, 7.8f, 0.8f);
      p.L(5, 10, 11, 10, 1.3f);
      return;
    case Icon::Touch:
      p.ring(1.7f, 6.3f);
      p.ring(4.6f, 3.4f);
      p.F(6.7f, 6.7f, 9.3f, 9.3f, 1.3f);
      return;
    case Icon::OneButton:
      p.ring(1.7f, 6.3f);
      p.F(4.6f, 4.6f, 11.4f, 11.4f, 3.4f);
      return;
    case Icon::MakeSoundEffect:
      p.L(2.5f, 13.5f, 10, 6, 1.6f);
      p.L(9, 4.5f, 11.5f, 7, 1.6f);
      p.L(12.5f, 1.5f, 12.5f, 4, 1.2f);
      p.L(11.25f, 2.75f, 13.75f, 2.75f, 1.2f);
      p.L(5.5f, 2, 5.5f, 4, 1.2f);
      p.L(4.5f, 3, 6.5f, 3, 1.2f);
      p.L(13.5f, 8.5f, 13.5f, 10.5f, 1.2f);
      p.L(12.5f, 9.5f, 14.5f, 9.5f, 1.2f);
      return;
    case Icon::RecordSound:
      p.B(5.75f, 1.75f, 10.25f, 9.25f, 2.25f);
      // Runs from the right through the bottom to the left. Its lowest point is 7.5 + 4.5 = 12,
      // where the stem below begins.
      p.A(7.5f, 4.5f, kPi / 2, 3 * kPi / 2, 1.5f);
      p.L(8, 12, 8, 14.25f, 1.5f);
      p.L(5.75f, 14.25f, 10.25f, 14.25f, 1.5f);
      return;
    case Icon::ImportSounds:
      // Five joined lines form a tray whose top stays open between 5.5 and 10.5, so that the arrow
      // can enter it.
      p.L(5.5f, 5.5f, 3.5f, 5.5f, 1.5f);
      p.L(3.5f, 5.5f, 3.5f, 13.5f, 1.5f);
      p.L(3.5f, 13.5f, 12.5f, 13.5f, 1.5f);
      p.L(12.5f, 13.5f, 12.5f, 5.5f, 1.5f);
      p.L(12.5f, 5.5f, 10.5f, 5.5f, 1.5f);
      p.L(8, 1.75f, 8, 9.75f, 1.5f);
      p.L(5.25f, 7.25f, 8, 10, 1.5f);
      p.L(8, 10, 10.75f, 7.25f, 1.5f);
      return;
    case Icon::Browser:
      p.ring(1.7f, 6.3f);
      p.L(1.7f, 8, 14.3f, 8, 1.2f);
      // The radius is half the width of 4.8, so the ends are full half circles.
      p.B(5.6f, 1.7f, 10.4f, 14.3f, 2.4f);
      return;
    case Icon::Clipboard:
      p.B(4, 2.5f, 12, 14, 1.5f);
      p.L(6, 1.8f, 10, 1.8f, 1.6f);
      return;
    case Icon::PC:
      p.B(1.5f, 2.5f, 14.5f, 11, 1);
      p.L(5.5f, 14, 10.5f, 14, 1.4f);
      p.L(8, 11, 8, 14, 1.4f);
      return;
    case Icon::Mac:
      p.B(3, 3, 13, 10, 1);
      p.L(1, 12.5f, 15, 12.5f, 1.4f);
      return;
    case Icon::Offline:
      // Both arcs share the centre (8, 13), so they stay parallel, with their tops at y 3.5 and 7.
      p.A(13, 9.5f, -0.8f, 0.8f, 1.4f);
      p.A(13, 6, -0.8f, 0.8f, 1.4f);
      p.F(6.9f, 11.1f, 9.1f, 13.3f, 1.1f);
      p.L(2.5f, 2.5f, 13.5f, 13.5f, 1.4f);
      return;
  }
}

}  // namespace

void drawIcon(CommandBuffer& buffer, Icon icon, float x, float y, float size, uint32_t colour) {
  // A size that is not positive would give the triangle a step that never ends its loop.
  if (!(size > 0) || !std::isfinite(size) || static_cast<uint32_t>(icon) >= kIconCount) return;
  // Example: size 32 centred on (100, 50) puts the origin at (84, 34) with 2 points per unit, so
  // grid (8, 8) lands back on (100, 50).
  const Pen pen{buffer, x - size / 2, y - size / 2, size / kGrid, colour};
  drawOn(pen, icon);
}

const char* iconName(Icon icon) {
  const auto index = static_cast<uint32_t>(icon);
  if (index >= kIconCount) return "";
  const char* english = kIconNames[index];
  // The English name is both the source of the lookup key and the fallback argument, so rewording
  // it in the icon list also changes the key. An empty name skips the lookup.
  return *english ? l10nLookup(l10nHash(english), english) : english;
}

}  // namespace tvu::kit
