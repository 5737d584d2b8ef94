// How tall a sheet's window should be for the height its core view asks for.
#pragma once

#include <optional>

namespace tavlo_app {

// Shorter reports are not a sheet's height: the view has not laid itself out yet.
inline constexpr float kLeastSheetHeight = 160.0f;
// Closer than this counts as the same height.
inline constexpr float kSheetHeightSlack = 0.5f;

// The whole-point content height to give the window, or none when `reported`
// is below the least sheet height or the window is already that high.
std::optional<int> sheetFit(float reported, float current);

}  // namespace tavlo_app
