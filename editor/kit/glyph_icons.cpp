// The drawings of the window's glyphs on their 18-unit grid. Lines are 1.6
// units wide unless a drawing says otherwise; outlines keep inside the 2..16
// square; the window controls are drawn with 1-unit lines.
#include "editor/kit/glyph_icons.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "editor/kit/glyph_pen.h"

namespace tvu {
namespace {

// Turns a glyph number into line, outline and fill commands in a command buffer. drawGlyph checks
// the number and size and builds a GlyphPen that maps the 18-unit grid onto the requested square;
// drawOn then picks the drawing by its case. Drawings are written in grid units with y growing
// downward, and the pen scales them on the way to the buffer. Within a case the order of the calls
// matters where a later shape has to lie over an earlier one. Nothing is kept from one call to the
// next.
constexpr float W = kGlyphLineWidth;
constexpr float kChevronDownWidth = 2.2f;
constexpr float kPauseWidth = 2;
constexpr float kCheckWidth = 2;
constexpr float kWindowWidth = 1;  // the window controls' thin lines
constexpr float kHandleWidth = 2;  // the magnifier's handle and the notes' beam
constexpr float kPi = std::numbers::pi_v<float>;
// The application mark's initial is drawn in this colour whatever the pen's.
constexpr uint32_t kAppMarkInk = 0x0A0E0AFF;

// N is deduced from the braced list, so the count cannot disagree with the points. N points give N
// - 1 lines and the path is not closed, so a closed outline must repeat its first point: Folder
// lists 7 points for its 6 sides.
template <uint32_t N>
void poly(const GlyphPen& p, const GlyphPoint (&points)[N], float width = W) {
  p.polyline(points, N, width);
}

// Gear teeth and similar spokes: a line from radius r0 to r1 around the grid centre.
void spoke(const GlyphPen& p, float angle, float r0, float r1) {
  // Angle 0 is straight up and angles grow clockwise, as in GlyphPen::arc, hence sin for x and the
  // negated cos for y. At pi / 2, radii 4.6 and 6.6 give a line from (13.6, 9) to (15.6, 9).
  const float c = kGlyphGrid / 2;
  const float sx = std::sin(angle);
  const float sy = -std::cos(angle);
  p.line(c + sx * r0, c + sy * r0, c + sx * r1, c + sy * r1, W);
}

// The Restart arrow: an arc with a right-angled head at its start, pointing back along it.
void restart(const GlyphPen& p) {
  // The sweep is 4.4 + 1.2 = 5.6 radians of a full turn's 6.28, which leaves a gap of about 0.68
  // radians between the arc's end and its head.
  constexpr float kRadius = 5.5f;
  constexpr float kFrom = -1.2f;
  constexpr float kTo = 4.4f;
  constexpr float kHead = 2.6f;  // the length of each arm of the head
  const float c = kGlyphGrid / 2;
  p.arc(c, kRadius, kFrom, kTo);
  // Has to match the arc's first point, or the head comes away from the line: -1.2 radians gives
  // about (3.87, 7.01), left of the centre and a little above it.
  const GlyphPoint tip{c + std::sin(kFrom) * kRadius, c - std::cos(kFrom) * kRadius};
  // The arc runs clockwise from its start, so the head points the other way.
  const float back = std::atan2(-std::sin(kFrom), -std::cos(kFrom));
  // Each arm leaves the tip 135 degrees off the pointing direction, one to either side, so the
  // arms are 90 degrees apart and trail behind the tip.
  for (float turn : {3 * kPi / 4, -3 * kPi / 4}) {
    const float a = back + turn;
    p.line(tip.x, tip.y, tip.x + std::cos(a) * kHead, tip.y + std::sin(a) * kHead, W);
  }
}

// Has no default case, so a value without a case draws nothing, and a compiler that checks enum
// switches can report an enumerator that was not given a drawing.
void drawOn(const GlyphPen& p, Glyph glyph) {
  switch (glyph) {
    case Glyph::None: return;
    case Glyph::Folder:
      poly(p, {{2.5f, 4.5f}, {7, 4.5f}, {8.5f, 6}, {15.5f, 6}, {15.5f, 14}, {2.5f, 14}, {2.5f, 4.5f}});
      return;
    case Glyph::Search:
      // A corner radius of half the side turns the rounded square into a circle: 11.5 - 2.5 = 9,
      // and half of that is 4.5. Gear, More and the slider knobs rely on the same rule, so resize
      // the box and the radius together.
      p.stroke(2.5f, 2.5f, 11.5f, 11.5f, 4.5f);
      p.line(10.5f, 10.5f, 15, 15, kHandleWidth);
      return;
    case Glyph::Code:
      poly(p, {{6.5f, 4.5f}, {2.5f, 9}, {6.5f, 13.5f}});
      poly(p, {{11.5f, 4.5f}, {15.5f, 9}, {11.5f, 13.5f}});
      return;
    case Glyph::Book:
      p.stroke(4, 2.5f, 14, 15.5f, 1.5f);
      p.line(6.5f, 2.5f, 6.5f, 15.5f, W);
      return;
    case Glyph::Checklist:
      p.stroke(2.5f, 2.5f, 15.5f, 15.5f, 3);
      poly(p, {{5.5f, 9}, {8, 11.5f}, {12.5f, 6.5f}});
      return;
    case Glyph::Picture:
      p.stroke(2, 3.5f, 16, 14.5f, 2);
      p.rect(5, 6, 7.5f, 8.5f, 1.25f);
      poly(p, {{2.5f, 13}, {7, 9.5f}, {10, 12}, {12, 10}, {15.5f, 13}});
      return;
    case Glyph::Grid:
      p.line(3, 7, 15, 7, W);
      p.line(3, 11, 15, 11, W);
      p.line(7, 3, 7, 15, W);
      p.line(11, 3, 11, 15, W);
      p.stroke(3, 3, 15, 15, 1);
      return;
    case Glyph::Letters:
      poly(p, {{2.5f, 14.5f}, {6, 3.5f}, {9.5f, 14.5f}});
      p.line(4, 10.5f, 8, 10.5f, W);
      p.stroke(10.5f, 8.5f, 15, 14.5f, 2.25f);
      p.line(15, 8.5f, 15, 14.5f, W);
      return;
    case Glyph::Wave:
      poly(p, {{2, 9}, {4, 5.5f}, {6, 12.5f}, {8, 3.5f}, {10, 14.5f}, {12, 5.5f}, {14, 12}, {16, 9}});
      return;
    case Glyph::Levels: {
      constexpr float kTops[] = {9, 5, 3, 7, 11};
      // Five bars at x = 3, 6, 9, 12 and 15 share the base at 15. A smaller top means a taller
      // bar: top 3 gives 12 units, top 11 gives 4.
      for (int i = 0; i < 5; ++i) p.line(3.f + 3.f * static_cast<float>(i), 15, 3.f + 3.f * static_cast<float>(i), kTops[i], W);
      return;
    }
    case Glyph::Music:
      p.rect(3, 12, 7, 15.5f, 1.75f);
      p.rect(10.5f, 10.5f, 14.5f, 14, 1.75f);
      p.line(6.5f, 13.5f, 6.5f, 4.5f, W);
      p.line(14, 12, 14, 3, W);
      p.line(6.5f, 4.5f, 14, 3, kHandleWidth);
      return;
    case Glyph::Screen:
      p.stroke(2, 3, 16, 15, 2);
      p.triangle(7.5f, 6.5f, 11.5f, 11.5f);
      return;
    case Glyph::Terminal:
      p.stroke(2, 3, 16, 15, 2);
      poly(p, {{5, 6.5f}, {8, 9}, {5, 11.5f}});
      p.line(9.5f, 12, 13, 12, W);
      return;
    case Glyph::Timeline:
      p.line(2.5f, 9, 15.5f, 9, W);
      p.line(2.5f, 6.5f, 2.5f, 11.5f, W);
      p.line(15.5f, 6.5f, 15.5f, 11.5f, W);
      p.rect(8, 5, 11, 13, 1);
      return;
    case Glyph::Tree:
      p.line(8, 6, 15, 6, W);
      p.line(8, 10, 15, 10, W);
      p.line(8, 14, 15, 14, W);
      p.line(4, 3, 4, 14, W);
      // The branch heights repeat those of the three rows above, and the trunk ends at the last
      // one, 14; move them together.
      for (float y : {6.f, 10.f, 14.f}) p.line(4, y, 6.5f, y, W);
      return;
    case Glyph::Sliders:
    case Glyph::Tune: {
      constexpr float kRows[] = {5, 9, 13};
      constexpr float kKnobs[] = {6.5f, 11.5f, 8};
      for (float y : kRows) p.line(3, y, 15, y, W);
      // Knob i sits on row i, so both arrays need the same three entries. Knobs come after the
      // rows so that the filled ones cover their line.
      for (int i = 0; i < 3; ++i) {
        const float x = kKnobs[i];
        const float y = kRows[i];
        if (glyph == Glyph::Sliders) {
          p.rect(x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, 1.5f);
        } else {
          p.stroke(x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, 1.5f);
        }
      }
      return;
    }
    case Glyph::Chat:
      p.stroke(2, 3, 16, 12.5f, 3);
      poly(p, {{5.5f, 12.5f}, {4.5f, 15.5f}, {9, 12.5f}});
      p.line(5.5f, 6.5f, 12.5f, 6.5f, W);
      p.line(5.5f, 9.2f, 10.5f, 9.2f, W);
      return;
    case Glyph::ChevronDown: poly(p, {{4, 7}, {9, 12}, {14, 7}}, kChevronDownWidth); return;
    case Glyph::ChevronLeft: poly(p, {{11, 3.5f}, {5.5f, 9}, {11, 14.5f}}); return;
    case Glyph::ChevronRight: poly(p, {{7, 3.5f}, {12.5f, 9}, {7, 14.5f}}); return;
    case Glyph::Split:
      p.stroke(2.5f, 3.5f, 15.5f, 14.5f, 2);
      p.line(9, 3.5f, 9, 14.5f, W);
      return;
    case Glyph::Expand:
      p.line(10.5f, 3, 15, 3, W);
      p.line(15, 3, 15, 7.5f, W);
      p.line(7.5f, 15, 3, 15, W);
      p.line(3, 15, 3, 10.5f, W);
      p.line(15, 3, 10.5f, 7.5f, W);
      p.line(3, 15, 7.5f, 10.5f, W);
      return;
    case Glyph::Collapse:
      p.line(10.5f, 3.5f, 10.5f, 7.5f, W);
      p.line(10.5f, 7.5f, 14.5f, 7.5f, W);
      p.line(7.5f, 14.5f, 7.5f, 10.5f, W);
      p.line(7.5f, 10.5f, 3.5f, 10.5f, W);
      // The same two diagonals as in Expand. Only the corner marks move, to the inner ends at
      // (10.5, 7.5) and (7.5, 10.5), which turns the arrows inward.
      p.line(15, 3, 10.5f, 7.5f, W);
      p.line(3, 15, 7.5f, 10.5f, W);
      return;
    case Glyph::Close:
      p.line(5, 5, 13, 13, W);
      p.line(13, 5, 5, 13, W);
      return;
    case Glyph::More:
      p.rect(2.7f, 7.7f, 5.3f, 10.3f, 1.3f);
      p.rect(7.7f, 7.7f, 10.3f, 10.3f, 1.3f);
      p.rect(12.7f, 7.7f, 15.3f, 10.3f, 1.3f);
      return;
    case Glyph::Plus:
      p.line(9, 3.5f, 9, 14.5f, W);
      p.line(3.5f, 9, 14.5f, 9, W);
      return;
    case Glyph::Restart: restart(p); return;
    case Glyph::Pause:
      p.line(6.5f, 4, 6.5f, 14, kPauseWidth);
      p.line(11.5f, 4, 11.5f, 14, kPauseWidth);
      return;
    // The arguments are not a bounding box's use of two corners alone: the left side runs from y 3
    // to 15 at x = 5, and the point lies at (14.5, 9), on the middle height.
    case Glyph::Play: p.triangle(5, 3, 14.5f, 15); return;
    case Glyph::Stop: p.rect(4, 4, 14, 14, 2); return;
    case Glyph::Trash:
      p.line(3, 5, 15, 5, W);
      poly(p, {{7, 5}, {7, 3}, {11, 3}, {11, 5}});
      p.stroke(4.5f, 5, 13.5f, 15.5f, 1.5f);
      return;
    case Glyph::Gear:
      p.stroke(6.6f, 6.6f, 11.4f, 11.4f, 2.4f);
      // Eight teeth, 45 degrees apart, start at radius 4.6, which is the radius of the outer
      // circle drawn next (13.6 - 9). Change one without the other and the teeth detach or sink
      // in.
      for (int i = 0; i < 8; ++i) spoke(p, static_cast<float>(i) * kPi / 4, 4.6f, 6.6f);
      p.stroke(4.4f, 4.4f, 13.6f, 13.6f, 4.6f);
      return;
    case Glyph::Share:
      poly(p, {{6, 7}, {3.5f, 7}, {3.5f, 15.5f}, {14.5f, 15.5f}, {14.5f, 7}, {12, 7}});
      p.line(9, 2.5f, 9, 11, W);
      poly(p, {{6, 5.5f}, {9, 2.5f}, {12, 5.5f}});
      return;
    case Glyph::Check: poly(p, {{3.5f, 9.5f}, {7.5f, 13.5f}, {14.5f, 4.5f}}, kCheckWidth); return;
    case Glyph::Lock:
      p.stroke(4, 8, 14, 15, 1.5f);
      p.arc(8, 3, -kPi / 2, kPi / 2);
      p.line(6, 8, 6, 6.5f, W);
      p.line(12, 8, 12, 6.5f, W);
      return;
    case Glyph::AppMark: {
      p.rect(2, 2, 16, 16, 4);
      // The product's initial: a bar across the top and a stem, inside 6..12 by 5..13.
      GlyphPen ink = p;
      // Only the copy changes colour; it still writes to the same buffer. The initial has to
      // follow the filled square, which would otherwise cover it.
      ink.colour = kAppMarkInk;
      ink.rect(6, 5, 12, 7, 0.5f);
      ink.rect(8, 5, 10, 13, 0.5f);
      return;
    }
    case Glyph::Minus: p.line(4, 9, 14, 9, kWindowWidth); return;
    case Glyph::WindowMaximize:
      poly(p, {{4.5f, 4.5f}, {13.5f, 4.5f}, {13.5f, 13.5f}, {4.5f, 13.5f}, {4.5f, 4.5f}}, kWindowWidth);
      return;
    case Glyph::WindowRestore:
      poly(p, {{4.5f, 6.5f}, {11.5f, 6.5f}, {11.5f, 13.5f}, {4.5f, 13.5f}, {4.5f, 6.5f}}, kWindowWidth);
      // The rear window is an open path that starts on the front one's top edge and ends on its
      // right edge, so the hidden part is left out.
      poly(p, {{6.5f, 6.5f}, {6.5f, 4.5f}, {13.5f, 4.5f}, {13.5f, 11.5f}, {11.5f, 11.5f}}, kWindowWidth);
      return;
    case Glyph::WindowClose:
      p.line(4.5f, 4.5f, 13.5f, 13.5f, kWindowWidth);
      p.line(13.5f, 4.5f, 4.5f, 13.5f, kWindowWidth);
      return;
  }
}

}  // namespace

void drawGlyph(CommandBuffer& buffer, uint32_t glyph, float x, float y, float size, uint32_t colour) {
  // The range check must precede the cast to Glyph, whose uint8_t base would wrap 258 round to 2
  // and draw Search. Writing !(size > 0) also turns away NaN, which size <= 0 would let through.
  if (glyph == 0 || glyph > kGlyphCount || !(size > 0) || !std::isfinite(size)) return;
  const float scale = size / kGlyphGrid;
  const GlyphPen pen{&buffer, x - kGlyphGrid / 2 * scale, y - kGlyphGrid / 2 * scale, scale, colour};
  drawOn(pen, static_cast<Glyph>(glyph));
}

}  // namespace tvu
