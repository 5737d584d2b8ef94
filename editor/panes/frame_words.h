// tvu::frameWords: how every game pane writes a frame number, in decimal with a
// thin space (U+2009) between groups of three digits.
#pragma once

#include <string>

namespace tvu {

std::string frameWords(unsigned n);

}  // namespace tvu
