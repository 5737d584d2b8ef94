// Frame numbers as every game pane writes them.
#pragma once

#include <string>

namespace tvu {

// n in decimal with a thin space (U+2009) between groups of three digits.
std::string frameWords(unsigned n);

}  // namespace tvu
