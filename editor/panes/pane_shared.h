// What several of the run and debug panes' files share: the pane menu's labels,
// the layers the views draw in, the sizes their layout and drawing both use, and
// small helpers.
#pragma once

#include <cstdint>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/kit/kit_painter.h"
#include "editor/panes/preview_view.h"

namespace tvu {

// The pane menu of a stand-alone pane.
inline L10nLiteral splitRight = l10nLiteral("Split Right");
inline L10nLiteral splitBelow = l10nLiteral("Split Below");
inline L10nLiteral changeView = l10nLiteral("Change View");
inline L10nLiteral closePane = l10nLiteral("Close Pane");

// A control's flag: pressing it opens a menu.
inline constexpr uint32_t kOpensMenu = 8;

// The retained layers of the console, the outliner and the time line.
inline constexpr uint32_t kBarLayer = 1;
inline constexpr uint32_t kContentLayer = 2;

// The console's row actions and source links (the values' links end alike).
inline constexpr float kActionsLeft = 70;
inline constexpr float kActionsGap = 8;
inline constexpr float kLinkRight = 8;  // the source link ends this far from the right

// The inspector's margins and labels, and the indents and marks of the
// outliner, the values and the time line.
inline constexpr float kMargin = 12;
inline constexpr uint32_t kLabelCapacity = 80;
inline constexpr const char* kEllipsis = "\u2026";
inline constexpr const char* kMainModule = "main";
inline constexpr float kIndent = 14;
inline constexpr float kMarkSize = 4;
inline constexpr float kLineGap = 3;

// The preview's error card, scrim, recorded strip and panels.
inline constexpr float kCardPadding = 16;
inline constexpr float kCardIconGap = 8;
inline constexpr float kScrimShare = 0.6f;
inline constexpr float kStripSpan = PreviewView::kStripFrames - 1;
inline constexpr float kPercent = 100;
inline constexpr float kTouchSlop = 6;

// Mixes a value's bytes into a layer key.
template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

inline bool isTouch(kit::Density density) { return density == kit::Density::Touch; }

}  // namespace tvu
