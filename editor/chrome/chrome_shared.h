// What several of the window root's own files share: the sizes the files that lay
// out a control share with the files that draw it, a few labels, and small helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/chrome/chrome.h"

namespace tvu {

// How far a touch moves before it counts as a drag.
inline constexpr float kTouchSlop = 6;

// A hint card or the news note keeps this far from the window's left, from a
// corner, and below the toolbar.
inline constexpr float kEdge = 12;
inline constexpr float kCorner = 16;
inline constexpr float kBelowToolbar = 8;

// Menu titles: where a title starts, and the room kept after a title (also in the toolbar).
inline constexpr float kTitleInset = 22;
inline constexpr float kTouchTitleInset = 28;
inline constexpr float kTitleEnd = 14;

// The pane bar's and the toolbar's chevrons, and the toolbar's subtitle gap.
inline constexpr float kChevronSize = 9;
inline constexpr float kSubtitleGap = 8;

// A tab's close button.
inline constexpr float kTabCloseSide = 16;
inline constexpr float kTouchTabCloseSide = 32;

// The row of the compact arrangement's tray handle.
inline constexpr float kTrayHandleRow = 50;

inline L10nLiteral panesLabel = l10nLiteral("Panes");
inline L10nLiteral runLabel = l10nLiteral("Run");
inline L10nLiteral stopLabel = l10nLiteral("Stop");

// Rounds to nearest, halves away from zero, as the bar's rounding of its rows does.
inline float nearest(float v) { return std::trunc(v + std::copysign(0.49999997f, v)); }

inline bool is(const char* name, const char* other) { return std::strcmp(name, other) == 0; }

inline uint32_t firstPaneOf(const LayoutNode* node) {
  while (!node->isLeaf()) node = node->a;
  return node->pane.id;
}

// The window root behind the C interface's handle.
inline Chrome* chromeOf(TVUChrome* c) { return reinterpret_cast<Chrome*>(c); }

}  // namespace tvu
