/*
 * Turns a reported height into a whole window height, or nothing when no resize is due.
 */
#include "shells/linux/app/window/sheet_fit.h"

#include <cmath>

namespace tavlo_app {

std::optional<int> sheetFit(float reported, float current) {
  // NaN fails this test too.
  if (!(reported >= kLeastSheetHeight)) return std::nullopt;
  const float target = std::ceil(reported);
  // A report of 300.2 becomes 301, so a window already at 301 gets none.
  if (std::fabs(target - current) <= kSheetHeightSlack) return std::nullopt;
  return static_cast<int>(target);
}

}  // namespace tavlo_app
