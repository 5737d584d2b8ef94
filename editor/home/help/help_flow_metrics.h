// Measures the help view's flows share.
#pragma once

#include <cstdint>

namespace tvu::help {

// The roles of a flow's text, heading and link targets, and the font of its small print.
inline constexpr uint32_t kRoleText = 16;
inline constexpr uint32_t kRoleHeading = 17;
inline constexpr uint32_t kRoleLink = 18;
inline constexpr uint32_t kSmallFont = 3;

// The line height of text of that size: 1.55 times it below 17 points, else
// 1.3 times, rounded to nearest.
float lineHeightOf(float size);

}  // namespace tvu::help
