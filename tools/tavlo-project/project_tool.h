// tavlo-project: a project (a ".tavlo" archive or a folder) opened through the
// C interface's game family as the editor's host opens it, then listed or
// written out as a project archive.
#pragma once

#include <ostream>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"

namespace tavlo_project {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitPythonGame = 2;  // as a compile error: the scripts are not Tavlo Script
inline constexpr int kExitFailed = 3;

// Opens a project archive or folder into the game; false, with the reason
// after the tool's name in `err`, when it cannot.
bool openProject(TVUGame* game, const std::string& project, std::ostream& err, const char* tool = "tavlo-project");

// The project archive of a project folder or archive, as `archive` writes it;
// bytes empty when there is nothing to write. Unopened has said why in `err`.
struct ProjectArchive {
  enum class Outcome { Made, NotAProject, Unopened };
  Outcome outcome = Outcome::Made;
  std::vector<std::uint8_t> bytes;
};
ProjectArchive projectArchive(const std::string& project, std::ostream& err);

// Runs one command line (without the program name); output and messages go to
// the given streams. Returns the exit status.
int runProjectTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

// Names what is wrong with the arguments ("tavlo-project: WRONG"), then the
// usage, on `err`; returns the status of wrong arguments.
int usageError(const std::string& wrong, std::ostream& err);
// The usage, as --help prints it.
void printUsage(std::ostream& out);

}  // namespace tavlo_project
