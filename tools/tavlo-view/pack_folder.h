// The packs and mechanics of a folder handed to the pack library as the host
// adds its installed ones: every "{id}.json" with its "{id}.tavlopack" beside it.
#pragma once

#include <string>

namespace tavlo_view {

// False, with a line in `err`, when the folder cannot be listed or a manifest
// cannot be read or is refused; the entries before it stay added.
bool addPackFolder(const std::string& folder, std::string* err);

}  // namespace tavlo_view
