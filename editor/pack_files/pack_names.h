// The one rule for names that a pack or mechanic turns into project files:
// archive entries, a mechanic's files, pack ids and link aliases. A shared
// project or a downloaded pack is outside input, and without the rule a name
// such as "../x" would reach the disk when the project is saved or exported.
#pragma once

#include <string_view>

namespace tvu::packs {

// False for an empty name, one starting with "/" or ".", holding "\", ":" or
// a control byte, or with an empty, "." or ".." component.
bool isSafePackName(std::string_view name);

// A safe name of one component: a pack id names the pack's files in the packs
// folder and, like a link's alias, a folder of the game.
bool isPackFolderName(std::string_view name);

}  // namespace tvu::packs
