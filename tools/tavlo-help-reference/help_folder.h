// Hands a help folder to the core's help library, as the editor's host does at
// start-up: every file below the folder under its path relative to it.
#pragma once

#include <cstdint>
#include <string>

namespace tavlo_help_reference {

// The build's own help folder, written by tavlo-help-reference.
std::string defaultHelpFolder();

// Loads every regular file below `dir` into the help library (after emptying
// it) and returns the number of files; a missing folder leaves it empty.
uint32_t loadHelpFolder(const std::string& dir);

}  // namespace tavlo_help_reference
