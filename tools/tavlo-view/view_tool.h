// tavlo-view: a core view driven through the C interface, measured with the
// interface fonts and drawn by the editor's renderer (or, with --boxes, with fixed
// metrics and a small rasteriser), written out as a PNG picture or as its
// accessibility text.
#pragma once

#include <string>
#include <vector>

namespace tavlo_view {

// Runs the tool over its arguments (without the program name); what it prints
// goes to `out` and `err`. Returns the exit status: 0 done, 1 the picture could
// not be made or written or a font is missing, 2 bad arguments or a kind without a view.
int runViewTool(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace tavlo_view
