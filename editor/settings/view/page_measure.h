// What every page of the Project Settings view measures the same way: the
// height of a line of text in a type, and a plain value mixed into the hash
// that says whether a page's picture must be laid out again.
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

template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace tvu::settings
