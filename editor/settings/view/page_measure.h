// What every page of the Project Settings view measures the same way: the
// height of a line of text in a type, the types a page's words are set in,
// and a plain value mixed into the hash that says whether a page's picture
// must be laid out again.
#pragma once

#include <cmath>
#include <cstdint>

#include "editor/base/text_hash.h"
#include "editor/kit/kit_painter.h"

namespace tvu::settings {

// "Ag" reaches the ascender and the descender; 2 keeps lines from touching.
inline float lineHeight(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics m = p.measure(type, "Ag");
  return std::ceil(m.ascent + m.descent + 2);
}

// The types a page sets its words in, with their line heights, at one density.
struct PageFonts {
  kit::Type body;
  kit::Type caption;
  kit::Type bold;
  float bodyLine;
  float smallLine;
};

inline PageFonts pageFonts(const kit::Painter& p, kit::Density density) {
  PageFonts f{kit::type(kit::TypeRole::Body, density), kit::type(kit::TypeRole::Caption, density),
              kit::labelBold(density), 0, 0};
  f.bodyLine = lineHeight(p, f.body);
  f.smallLine = lineHeight(p, f.caption);
  return f;
}

template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace tvu::settings
