// Frame numbers in groups of three digits.
#include "editor/panes/frame_words.h"

namespace tvu {

std::string frameWords(unsigned n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += "\u2009";
    text += digits[i];
  }
  return text;
}

}  // namespace tvu
