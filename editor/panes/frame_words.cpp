// Frame numbers in decimal with thin spaces between groups of three digits.
#include "editor/panes/frame_words.h"

#include <cstdio>

namespace tvu {
namespace {

constexpr const char* kThinSpace = "\xE2\x80\x89";  // U+2009
constexpr size_t kDigitsMax = 16;

}  // namespace

std::string frameWords(unsigned n) {
  char digits[kDigitsMax];
  const int count = std::snprintf(digits, sizeof digits, "%u", n);
  std::string out;
  out.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    const int remaining = count - i;  // this digit and those after it
    if (i > 0 && remaining % 3 == 0) out += kThinSpace;
    out += digits[i];
  }
  return out;
}

}  // namespace tvu
