// Recording immediate quads in the compact or the full form, and expanding them again.
#include "engine/drawn_frame.h"

#include <algorithm>

namespace {


// Exact comparisons: a quad is only compacted when expanding it gives it back bit for bit.
bool isFlat(const TvQuad& quad) {
  const TvVertex& first = quad.v[0];
  return std::all_of(std::begin(quad.v), std::end(quad.v), [&](const TvVertex& v) {
    return v.u == 0 && v.v == 0 && v.r == first.r && v.g == first.g && v.b == first.b && v.a == first.a;
  });
}

}  // namespace

void tvRecordDrawnFrame(const std::vector<TvQuad>& quads, TvDrawnFrame& out) {
  out.compact.clear();
  out.full.clear();
  if (!std::all_of(quads.begin(), quads.end(), isFlat)) {
    out.full = quads;
    return;
  }
  out.compact.reserve(quads.size());
  for (const TvQuad& quad : quads) {
    TvDrawnQuad entry{};
    for (int k = 0; k < kQuadCorners; ++k) {
      entry.x[k] = quad.v[k].x;
      entry.y[k] = quad.v[k].y;
    }
    entry.r = quad.v[0].r;
    entry.g = quad.v[0].g;
    entry.b = quad.v[0].b;
    entry.a = quad.v[0].a;
    out.compact.push_back(entry);
  }
}

void tvExpandCompactQuads(const std::vector<TvDrawnQuad>& compact, std::vector<TvQuad>& out) {
  out.clear();
  out.reserve(compact.size());
  for (const TvDrawnQuad& entry : compact) {
    TvQuad quad;
    for (int k = 0; k < kQuadCorners; ++k) quad.v[k] = {entry.x[k], entry.y[k], 0, 0, entry.r, entry.g, entry.b, entry.a};
    out.push_back(quad);
  }
}
