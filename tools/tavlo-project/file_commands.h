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

// Whether the arguments of a file command (its name, then those after the
// project) fit it; false after naming the wrong one and the usage on `err`.
bool fileCommandFits(std::span<const std::string> arguments, std::ostream& err);

// Runs "ids", "rename", "duplicate", "delete" or "import", with arguments that
// fit, on an opened game.
int runFileCommand(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace tavlo_project
