// Script text lives in the editor with line feeds only. Written back to its
// file it takes the file's own line breaks again, so that an edit changes only
// the lines it touched for the person's version control.
#pragma once

#include <string>
#include <string_view>

namespace tvu {

// `text` (line feeds only) with every line feed written as the line break that
// most of `was`'s line breaks are: "\r\n", a lone "\r" or "\n" (ties to "\n").
// `text` unchanged when `was` has no line breaks or mostly line feeds.
std::string withLineBreaksOf(std::string_view text, std::string_view was);

}  // namespace tvu
