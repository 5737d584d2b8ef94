// Script text lives in the editor with line feeds only. Written back to its
// file, what an edit added takes the file's own line breaks, so that an edit
// changes only the lines it touched for the person's version control.
#pragma once

#include <string_view>

namespace tvu {

// The line break that most of `was`'s line breaks are: "\r\n", a lone "\r" or
// "\n" (ties go to "\n"; "\n" when `was` has none).
std::string_view commonLineBreak(std::string_view was);

}  // namespace tvu
