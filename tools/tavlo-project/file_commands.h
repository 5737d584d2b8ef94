// tavlo-project's commands on the project's file list: ids, renames,
// duplicates, deletes and imports, each optionally saved by the autosave timer.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "editor/capi/tvu.h"

namespace tavlo_project {

// Exit status of a refused or failed file operation.
inline constexpr int kExitRefused = 1;

bool isFileCommand(const std::string& command);

// Runs "ids", "rename", "duplicate", "delete" or "import" on an opened game;
// false in `handled` when the command is none of them or its arguments do not fit.
int runFileCommand(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   bool* handled);

}  // namespace tavlo_project
