// The measures and choices the new-asset sheet's layout, drawing and input
// share: where a thumbnail's captions and the note's icon stand, and the
// picture-size presets and cell sizes its segments offer.
#pragma once

#include <cstdint>
#include <iterator>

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

}  // namespace tvu::newasset
