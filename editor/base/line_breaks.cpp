// The line break a file mostly uses.
#include "editor/base/line_breaks.h"

#include <algorithm>
#include <cstddef>

namespace tvu {

// Counts the three kinds in one pass, taking "\r\n" as a single break so its halves are not
// counted again; a tie between "\r\n" and "\r" gives "\r\n".
std::string_view commonLineBreak(std::string_view was) {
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
  if (lf >= std::max(crlf, cr)) return "\n";
  return crlf >= cr ? "\r\n" : "\r";
}

}  // namespace tvu
