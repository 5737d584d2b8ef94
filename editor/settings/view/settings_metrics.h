// The Project Settings view's sizes, in the regular density and the larger
// (touch) one, shared by the frame's and the main page's layout and drawing.
#pragma once

#include <cstdint>

#include "editor/kit/kit_painter.h"

namespace tvu::settings {

struct FrameMetrics {
  float column;       // the content column of the card
  float header;       // the header's height
  float margin;       // from the card's edge to the column
  float packsWidth;   // the least card width of the Asset Packs pages
  float originWidth;  // and of the Origin page
  float cardHeight;   // the most a card is high
  float labelColumn;  // a row's label column
  float numberField;  // the width and height fields
  float sliderRow;    // the row of an effect's slider
  float sliderInset;  // the slider's track starts this far in from each end
};

inline constexpr FrameMetrics kFrameMetrics[2] = {
    {560, 52, 24, 720, 1040, 760, 150, 72, 22, 9},
    {640, 60, 28, 760, 1100, 900, 180, 92, 44, 14},
};

inline const FrameMetrics& frameMetrics(kit::Density density) {
  return kFrameMetrics[density == kit::Density::Touch ? 1 : 0];
}

// The card floats only with this much room around the column, and in a view this high.
inline constexpr float kCardRoom = 64;
inline constexpr float kCardMinHeight = 420;
inline constexpr float kCardRadius = 16;
inline constexpr float kSectionRadius = 12;
inline constexpr float kContentTop = 18;
inline constexpr float kContentBottom = 24;
inline constexpr float kSectionGap = 22;

// Sizes more than one page's layout uses.
inline constexpr float kBadgePad = 8;
inline constexpr float kCardGap = 12;
inline constexpr float kCoverToText = 14;
inline constexpr float kSectionAbove = 12;
inline constexpr float kSectionBelow = 24;
// The most lines a heading, an intro and a long text wrap to.
inline constexpr uint32_t kHeadingLines = 4;
inline constexpr uint32_t kIntroLines = 8;
inline constexpr uint32_t kLongLines = 64;
// A row's label takes 40 % of the row when the fixed column would leave the control less than this.
inline constexpr float kLeastControl = 120;
inline constexpr float kLabelShare = 0.4f;
// Inside a section card.
inline constexpr float kCardPad = 12;
inline constexpr float kRowGap = 6;
// The backdrop behind a floating card: black at alpha 0x66.
inline constexpr uint32_t kBackdrop = 0x00000066;
// A touch press finds a target this far off.
inline constexpr float kTouchSlop = 6;

}  // namespace tvu::settings
