// Putting a help file into a library, which the help library tests share.
#pragma once

#include <string_view>

#include "editor/home/library/help_library.h"

namespace tvu::help {

inline void put(Library& lib, std::string_view path, std::string_view text) { lib.setFile(path, text.data(), text.size()); }

}  // namespace tvu::help
