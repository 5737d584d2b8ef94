// Case folding for searches over names and help texts: ASCII letters and the
// Latin-1 capitals from À to Þ (but not ×) become lower case. Every character
// keeps its byte length, so offsets into the folded copy are offsets into the
// original.
#pragma once

#include <string>
#include <string_view>

namespace tvu::help {

std::string fold(std::string_view text);

}  // namespace tvu::help
