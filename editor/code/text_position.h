// Positions in a script's text (line and byte column), ranges of them, and the
// record of which lines one replacement touched, which the lexer, the layout
// and later the symbol index follow.
#pragma once

#include <cstdint>

namespace tvu::code {

struct Pos {
  int32_t line = 0;
  int32_t column = 0;  // byte offset inside the line's UTF-8 text

  friend constexpr bool operator==(Pos, Pos) = default;
  friend constexpr auto operator<=>(Pos, Pos) = default;  // line first, then column
};

// Either end may come first; operations order them themselves.
struct Range {
  Pos start;
  Pos end;
};

// Old lines from first + removed on now stand at first + added onwards.
struct LineChange {
  int32_t first = 0;
  int32_t removed = 1;  // old lines the replaced span covered, at least 1
  int32_t added = 1;    // lines standing in their place, at least 1

  friend constexpr bool operator==(const LineChange&, const LineChange&) = default;
};

}  // namespace tvu::code
