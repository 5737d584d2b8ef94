// The measures and choices the new-asset sheet's layout, drawing and input
// share: where a thumbnail's captions and the note's icon stand, and the
// picture-size presets and cell sizes its segments offer.
#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>

#include "editor/base/text_hash.h"
#include "editor/kit/kit_painter.h"

namespace tvu::newasset {

// A thumbnail's two caption lines below its picture.
inline constexpr float kCaptionAbove = 2 + 4;
inline constexpr float kCaptionBetween = 2;
// The note under the tilesets: padding around its text and its icon, mouse then touch.
inline constexpr float kNotePad = 10;
inline constexpr float kNoteIcon[2] = {12, 14};

// Square picture sizes, one preset button each.
inline constexpr int32_t kSizePresets[] = {8, 16, 32, 64, 128, 256};
// The cell sizes of the tilemap's segments, and their labels.
inline constexpr int32_t kCellSegments[] = {8, 12, 16, 18, 24, 32};
inline constexpr const char* kCellSegmentLabels[] = {"8", "12", "16", "18", "24", "32"};
static_assert(std::size(kCellSegments) == std::size(kCellSegmentLabels));

// One line of text of that type: its ascent and descent and 2 points, rounded up.
inline float lineHeight(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics m = p.measure(type, "Ag");
  return std::ceil(m.ascent + m.descent + 2);
}

// Mixes a value's bytes into a layer key.
template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace tvu::newasset
