// The news panel's fixed sizes and the parts its body and frame both draw.
#pragma once

#include "editor/kit/kit_painter.h"

namespace tvu::kit::news {

inline constexpr float kHeaderHeight[2] = {52, 60};
inline constexpr float kCloseSide[2] = {28, 44};
inline constexpr float kLinkRowHeight[2] = {24, 32};
inline constexpr float kRowHeight[2] = {34, 44};
// The footer is a compact button with this much room around it.
inline constexpr float kFooterRoom = 24;
inline constexpr float kFooterButtonTop = 12;
inline constexpr float kMargin = 20;
inline constexpr float kCardRadius = 16;
inline constexpr float kControlRadius = 8;

float footerHeight(const Painter& p);
float badgeWidth(const Painter& p);
// The NEW badge with its left edge at x, centred on cy.
void badge(const Painter& p, float x, float cy);
// The background of a hovered (fill) or pressed (fillHover) control; 0 for none.
uint32_t hoverFill(const Theme& theme, const State& state);

}  // namespace tvu::kit::news
