// tavlo-view: a core view driven through the C interface with no text
// measurer, written out as a PNG picture or as its accessibility text.
#pragma once

#include <string>
#include <vector>

namespace tavlo_view {

// Runs the tool over its arguments (without the program name); what it prints
// goes to `out` and `err`. Returns the exit status: 0 done, 1 the picture could
// not be written, 2 bad arguments or a kind without a view.
int runViewTool(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace tavlo_view
