// Writing an editor's text with the line breaks of the file it came from.
#include "editor/base/line_breaks.h"

#include <algorithm>
#include <cstddef>

namespace tvu {

std::string withLineBreaksOf(std::string_view text, std::string_view was) {
  size_t crlf = 0;
  size_t lf = 0;
  size_t cr = 0;
  for (size_t i = 0; i < was.size(); ++i) {
    if (was[i] == '\n') {
      ++lf;
    } else if (was[i] == '\r') {
      if (i + 1 < was.size() && was[i + 1] == '\n') {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    }
  }
  if (lf >= std::max(crlf, cr)) return std::string(text);
  const std::string_view brk = crlf >= cr ? std::string_view("\r\n") : std::string_view("\r");
  std::string out;
  out.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) * (brk.size() - 1));
  for (const char c : text) {
    if (c == '\n') {
      out += brk;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tvu
