// Small helpers that the kit's drawing files share.
#pragma once

#include "editor/kit/kit_painter.h"

namespace tvu::kit {

// 0 for regular density, 1 for touch: the column of a two-density table.
inline int densityIndex(Density density) { return density == Density::Touch ? 1 : 0; }

// The metrics of "Ag": a capital's ascent and a descender, the box of one line of the type.
inline TVUTextMetrics glyphBox(const Painter& p, Type type) { return p.measure(type, "Ag"); }

// Hands a rectangle back through a caller's four floats, when the caller asked for it.
inline void writeRect(float* out, float x0, float y0, float x1, float y1) {
  if (!out) return;
  out[0] = x0;
  out[1] = y0;
  out[2] = x1;
  out[3] = y1;
}

}  // namespace tvu::kit
