// The kit's text-heavy elements: the floating hint card that teaches the editor
// (title, a body that may show the Run chip inline, "Got It" and an optional
// action), the centred empty state of an empty pane and the tooltip bubble.
#pragma once

#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"

namespace tvu::kit {

// Hint cards are never wider than this.
inline constexpr float kHintCardMaxWidth = 360;

// The title's lines in a hint card: at least one, possibly empty.
std::vector<std::string> hintTitleLines(const Painter& p, float width, const char* title);
float hintCardHeight(const Painter& p, float width, const char* title, const char* body);
// Draws the card with its top-left corner at (x, y) and returns its height.
// actionState may be null (a resting state); actionRect may be null and is
// written only when there is an action.
float hintCard(const Painter& p, float x, float y, float width, const char* title, const char* body,
               const State& dismissState, float* dismissRect, const char* actionLabel, const State* actionState,
               float* actionRect, bool primaryAction, Icon actionIcon);
// Lays out, and when `draw` is set draws, a hint body: words and the "{run}"
// placeholder as the Run chip; a line feed starts a new line. Returns its height.
float hintBody(const Painter& p, const char* text, bool draw, float x, float y, float width);

// A centred block of icon, title, body and optional action button; actionRect
// receives the button's rectangle or four zeros. `extra` is room the caller
// keeps below the block (the block moves up by half of it).
void emptyState(const Painter& p, float x0, float y0, float x1, float y1, Icon icon, const char* title,
                const char* body, const char* actionLabel, const State& actionState, float* actionRect, float extra);

// A tooltip below `top`, centred on anchorX and kept between minX and maxX;
// rect receives its rectangle.
void tooltip(const Painter& p, float anchorX, float top, const char* text, float minX, float maxX, float* rect);

}  // namespace tvu::kit
