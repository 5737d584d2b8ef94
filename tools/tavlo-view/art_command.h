// tavlo-view art: an art list drawn in one style, written out as PNG sheets and
// a cover.
#pragma once

#include <string>
#include <vector>

namespace tavlo_view {

// `args` starts after "art". Exit status: 0 done, 1 a file could not be written,
// 2 bad arguments, an unreadable list or a style that cannot draw it.
int runArtCommand(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace tavlo_view
