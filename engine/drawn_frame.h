// One tick's immediate quads as the editor keeps them beside a World snapshot, so a
// past tick can be drawn again exactly. Flat-coloured untextured quads (lines and
// rectangles, nearly all of what scripts draw) are kept in a 48-byte form; a tick
// with any other quad keeps all its quads whole.
#pragma once

#include <vector>

#include "engine/render_records.h"

// The corners of a quad.
inline constexpr int kQuadCorners = 4;

// A quad with texture coordinates 0 and one colour on all four vertices.
struct TvDrawnQuad {
  float x[4];
  float y[4];
  float r, g, b, a;
  friend bool operator==(const TvDrawnQuad&, const TvDrawnQuad&) = default;
};
static_assert(sizeof(TvDrawnQuad) == 48);

// Exactly one list is used: `compact` when every quad fits the flat form, else `full`.
struct TvDrawnFrame {
  std::vector<TvDrawnQuad> compact;
  std::vector<TvQuad> full;
  friend bool operator==(const TvDrawnFrame&, const TvDrawnFrame&) = default;
};

// Records `quads` into `out`, emptying both of its lists first.
void tvRecordDrawnFrame(const std::vector<TvQuad>& quads, TvDrawnFrame& out);
// The quads compact entries stand for, into `out` after emptying it.
void tvExpandCompactQuads(const std::vector<TvDrawnQuad>& compact, std::vector<TvQuad>& out);
