// Measures the help view's flows share.
#pragma once

namespace tvu::help {

// The line height of text of that size: 1.55 times it below 17 points, else
// 1.3 times, rounded to nearest.
float lineHeightOf(float size);

}  // namespace tvu::help
