#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "script/front/diagnostics.h"

namespace tavlo_tool {

// Writes each diagnostic as "FILE:LINE:COL: error CODE: MESSAGE[: DETAIL]" (or "warning").
// `files` names the file of each module index. Returns whether any was an error.
bool print_diagnostics(std::FILE* out, const std::vector<tavlo_script::Diagnostic>& diagnostics,
                       const std::vector<std::string>& files);

}  // namespace tavlo_tool
