// tvu::GlyphPen: draws on the 18-unit grid of the window's glyphs into a
// command buffer, scaling every coordinate, line width and corner radius, so a
// glyph stays sharp at any size. The kit's icons draw their lines and
// rectangles through the same pen.
#pragma once

#include <cstdint>

#include "editor/kit/command_buffer.h"

namespace tvu {

// The glyph grid is this many units on a side; its centre is at half of it.
inline constexpr float kGlyphGrid = 18;
// The width of a glyph line unless its drawing says otherwise, and of every arc.
inline constexpr float kGlyphLineWidth = 1.6f;

struct GlyphPoint {
  float x;
  float y;
};

struct GlyphPen {
  CommandBuffer* buffer;
  float originX;  // where unit (0, 0) lands
  float originY;
  float scale;  // device units per grid unit
  uint32_t colour;

  float deviceX(float u) const { return originX + u * scale; }
  float deviceY(float v) const { return originY + v * scale; }

  // One line command.
  void line(float x0, float y0, float x1, float y1, float width) const;
  // Lines between consecutive points; nothing with fewer than two.
  void polyline(const GlyphPoint* points, uint32_t count, float width) const;
  // An outlined rounded rectangle.
  void stroke(float x0, float y0, float x1, float y1, float radius) const;
  // A filled rounded rectangle.
  void rect(float x0, float y0, float x1, float y1, float radius) const;
  // A right-pointing filled triangle: its left side spans y0..y1 at x0 and its
  // point lies at x1 on the middle height. Drawn as vertical strips half a
  // device unit wide and apart, so a larger size gives more strips.
  void triangle(float x0, float y0, float x1, float y1) const;
  // An arc of 1.6-wide lines around (9, cy); angle 0 is straight up and angles
  // (radians) grow clockwise.
  void arc(float cy, float radius, float a0, float a1) const;
};

}  // namespace tvu
