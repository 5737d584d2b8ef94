// The pixel glyphs' drawings. Every coordinate, radius and width is in units of
// a 16 × 16 grid scaled to the asked size; arcs are polylines of ten segments.
#include "editor/pixel/pixel_glyphs.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "editor/kit/glyph_pen.h"

namespace tvu::pixel {
namespace {

// It serves twice: drawGlyph divides the asked size by it to get the scale of one unit, and
// arrowTurn mirrors an x coordinate as 16 - x.
constexpr float kGrid = 16;
constexpr int kArcSegments = 10;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOutline = 1.4f;  // most outlines
constexpr float kThin = 1.1f;
constexpr float kBold = 1.6f;

// The window's glyph pen on this grid, with the ellipse arcs and closed paths the pixel glyphs need.
struct Pen {
  GlyphPen pen;

  void line(float x0, float y0, float x1, float y1, float w) const { pen.line(x0, y0, x1, y1, w); }
  void rect(float x0, float y0, float x1, float y1, float r) const { pen.rect(x0, y0, x1, y1, r); }
  void outline(float x0, float y0, float x1, float y1, float r) const { pen.stroke(x0, y0, x1, y1, r); }
  // Walks the ellipse from angle a0 to a1, in radians, and joins neighbouring points with straight
  // lines. Each end point is carried over as the next start, so the segments meet. A full ring is
  // asked for as 0 to 2π; nothing else closes the arc.
  void arc(float cx, float cy, float rx, float ry, float a0, float a1, float w) const {
    float px = cx + rx * std::cos(a0);
    float py = cy + ry * std::sin(a0);
    for (int i = 1; i <= kArcSegments; ++i) {
      // The product with the float i comes before the division, which keeps it in floating point;
      // i / kArcSegments on its own would be an integer 0 until the last step.
      const float a = a0 + (a1 - a0) * static_cast<float>(i) / kArcSegments;
      const float nx = cx + rx * std::cos(a);
      const float ny = cy + ry * std::sin(a);
      pen.line(px, py, nx, ny, w);
      px = nx;
      py = ny;
    }
  }
  // A polyline through the points (x, y pairs).
  template <size_t N>
  void path(const float (&points)[N], float w, bool closed) const {
    // The loop reads pairs, so an odd count would run past the end of the array, and fewer than
    // two points would give no line.
    static_assert(N % 2 == 0 && N >= 4);
    for (size_t i = 2; i < N; i += 2) pen.line(points[i - 2], points[i - 1], points[i], points[i + 1], w);
    if (closed) pen.line(points[N - 2], points[N - 1], points[0], points[1], w);
  }
};

// Each lid is a slice of an ellipse centred on the other side of the eye. The upper one is centred
// at y 11.5 and peaks at 11.5 - 6 = 5.5; the lower one mirrors it and reaches 10.5. Both run from
// about x 2.5 to 13.5, so they meet at the corners near y 8.
void eye(const Pen& p) {
  p.arc(8, 11.5f, 6.5f, 6, -2.576f, -0.565f, kOutline);
  p.arc(8, 4.5f, 6.5f, 6, 0.565f, 2.576f, kOutline);
  p.rect(6, 6, 10, 10, 2);
}

// The half turn from π to 2π passes 3π/2, where the sine is -1, so the shackle rises from the
// body's top edge at y 7.5 to 3.5. With shackleX 8 its legs stand at 5 and 11, both on the body;
// with 11 they stand at 8 and 14, and the right one hangs past the body's edge at 12.5, which
// reads as open.
void padlock(const Pen& p, float shackleX) {
  p.rect(3.5f, 7.5f, 12.5f, 14, 1.5f);
  p.arc(shackleX, 7.5f, 3, 4, kPi, 2 * kPi, kBold);
}

// Two triangles mirrored across a dashed axis; `across` turns the drawing a quarter.
void mirror(const Pen& p, bool across) {
  // Swapping the two coordinates lets one set of numbers serve both directions: (8, 1.5) stays as
  // it is for the upright axis and becomes (1.5, 8) for the level one.
  const auto at = [across](float a, float b, float out[2]) {
    out[0] = across ? b : a;
    out[1] = across ? a : b;
  };
  // Five dashes start at 1.5, 4.5, 7.5, 10.5 and 13.5, each 1.5 long with an equal gap after it.
  for (float d = 1.5f; d < 14.5f; d += 3) {
    float s[2];
    float e[2];
    at(8, d, s);
    at(8, d + 1.5f, e);
    p.line(s[0], s[1], e[0], e[1], kThin);
  }
  for (float side : {-1.0f, 1.0f}) {
    float a[2];
    float b[2];
    float c[2];
    // The tip lies 6 units from the axis and the base 1.8, so the left triangle runs from 2 to 6.2
    // and the right one from 14 to 9.8.
    at(8 + side * 6, 8, a);
    at(8 + side * 1.8f, 4, b);
    at(8 + side * 1.8f, 12, c);
    const float points[] = {a[0], a[1], b[0], b[1], c[0], c[1]};
    p.path(points, kOutline, true);
  }
}

void arrowTurn(const Pen& p, bool right) {
  // Drawn pointing left; redo is its mirror image.
  const auto x = [right](float v) { return right ? kGrid - v : v; };
  // x() mirrors the arc's centre but not its direction, so the angles are chosen per side. Undo
  // bulges right from centre 9 to 13.5, redo left from centre 7 to 2.5. Both arcs end at y 4 and
  // 13, where the straight lines join them.
  const float a0 = right ? kPi / 2 : -kPi / 2;
  const float a1 = right ? 3 * kPi / 2 : kPi / 2;
  p.arc(x(9), 8.5f, 4.5f, 4.5f, a0, a1, kOutline);
  p.line(x(9), 4, x(3.5f), 4, kOutline);
  p.line(x(6), 1.5f, x(3.5f), 4, kOutline);
  p.line(x(6), 6.5f, x(3.5f), 4, kOutline);
  p.line(x(9), 13, x(6), 13, kOutline);
}

}  // namespace

void drawGlyph(CommandBuffer& cb, uint32_t glyph, float x, float y, float size, uint32_t colour) {
  // Written as a negation so that a NaN size is turned away along with zero and negative ones.
  if (glyph >= kGlyphCount || !(size > 0)) return;
  // The pen gets the top left corner and the scale of one unit: size 32 centred at (100, 100)
  // gives 84, 84 and 2.
  const Pen p{GlyphPen{&cb, x - size / 2, y - size / 2, size / kGrid, colour}};
  // A new glyph needs its enumerator, a larger kGlyphCount and a case here; with the case left out
  // it falls to the default and draws nothing.
  switch (glyph) {
    case kGlyphEye:
    case kGlyphToggleEye: eye(p); break;
    case kGlyphEyeCrossed:
      eye(p);
      p.line(3, 3, 13, 13, 1.5f);
      break;
    case kGlyphLocked: padlock(p, 8); break;
    case kGlyphUnlocked: padlock(p, 11); break;
    case kGlyphSwap: {
      // The middle point of each open path is the arrow's tip and matches the end of its shaft,
      // here (13, 5.5).
      const float top[] = {10, 3, 13, 5.5f, 10, 8};
      const float bottom[] = {6, 8, 3, 10.5f, 6, 13};
      p.line(3, 5.5f, 13, 5.5f, kOutline);
      p.path(top, kOutline, false);
      p.line(13, 10.5f, 3, 10.5f, kOutline);
      p.path(bottom, kOutline, false);
      break;
    }
    case kGlyphMirrorOff:
    // Off and X share one drawing, so from this function they differ in nothing but the colour the
    // caller passes.
    case kGlyphMirrorX: mirror(p, false); break;
    case kGlyphMirrorY: mirror(p, true); break;
    case kGlyphMirrorBoth:
      p.rect(2, 2, 6, 6, 1);
      p.rect(10, 2, 14, 6, 1);
      p.rect(2, 10, 6, 14, 1);
      p.rect(10, 10, 14, 14, 1);
      p.line(8, 3, 8, 13, kThin);
      p.line(3, 8, 13, 8, kThin);
      break;
    case kGlyphOnion:
      p.arc(6, 8, 4.5f, 4.5f, 0, 2 * kPi, kOutline);
      p.arc(10, 8, 4.5f, 4.5f, 0, 2 * kPi, kOutline);
      break;
    case kGlyphWand:
      p.line(3, 13, 10.5f, 5.5f, 1.8f);
      p.line(12.5f, 1.5f, 12.5f, 5.5f, kThin);
      p.line(10.5f, 3.5f, 14.5f, 3.5f, kThin);
      p.line(5.5f, 2, 5.5f, 5, kThin);
      p.line(4, 3.5f, 7, 3.5f, kThin);
      break;
    case kGlyphTag: {
      const float points[] = {2.5f, 4, 9, 4, 13.5f, 8, 9, 12, 2.5f, 12};
      p.path(points, kOutline, true);
      p.rect(4.5f, 7, 6.5f, 9, 1);
      break;
    }
    case kGlyphTrash: {
      const float handle[] = {6.5f, 4.5f, 6.5f, 2.5f, 9.5f, 2.5f, 9.5f, 4.5f};
      const float body[] = {4.5f, 4.5f, 5.5f, 14, 10.5f, 14, 11.5f, 4.5f};
      p.line(3, 4.5f, 13, 4.5f, kOutline);
      p.path(handle, kOutline, false);
      p.path(body, kOutline, false);
      p.line(7, 7, 7, 12, kThin);
      p.line(9, 7, 9, 12, kThin);
      break;
    }
    case kGlyphDuplicate:
      p.outline(2, 5, 11, 14, 1.5f);
      p.outline(5, 2, 14, 11, 1.5f);
      break;
    case kGlyphUndo: arrowTurn(p, false); break;
    case kGlyphRedo: arrowTurn(p, true); break;
    case kGlyphCut:
      p.arc(4.5f, 12, 2, 2, 0, 2 * kPi, kOutline);
      p.arc(11.5f, 12, 2, 2, 0, 2 * kPi, kOutline);
      // The blades start about 2.06 units from the ring centres, just at the rings of radius 2,
      // and cross above them.
      p.line(5.8f, 10.4f, 11, 2, kOutline);
      p.line(10.2f, 10.4f, 5, 2, kOutline);
      break;
    case kGlyphCopy: {
      // The back sheet starts on the front sheet's top edge, y 5, and stops on its right edge, x
      // 10. The covered part is left out, unlike in the duplicate glyph, where both outlines are
      // whole.
      const float back[] = {6, 5, 6, 2, 14, 2, 14, 10, 10, 10};
      p.outline(2, 5, 10, 14, 1.5f);
      p.path(back, kOutline, false);
      break;
    }
    case kGlyphPaste:
      p.outline(3, 3.5f, 13, 14.5f, 1.5f);
      p.rect(6, 2, 10, 5, 1);
      p.line(5.5f, 8, 10.5f, 8, kThin);
      p.line(5.5f, 11, 10.5f, 11, kThin);
      break;
    case kGlyphToggleBar:
      p.outline(1.5f, 5, 14.5f, 11, 3);
      p.line(4, 8, 12, 8, kBold);
      break;
    default: break;
  }
}

}  // namespace tvu::pixel
