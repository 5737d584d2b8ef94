// A whole headless run from the command line's arguments: the project folder loaded,
// the input file read, the scripts compiled by the caller's compiler, the ticks run
// and the frames, sound and storage written. The program's main is only this:
//   return tavlo_run::runCommandLine(arguments, hooks, std::cerr);
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "engine/compiled_scripts.h"
#include "engine/engine_records.h"
#include "platform/files/bounded_read.h"
#include "tools/tavlo-run/project_files.h"
#include "tools/tavlo-run/run_arguments.h"

namespace tavlo_run {

// Input files and saved storage files larger than every program's input bound are refused.
using tavlo_files::kMaxInputFileBytes;

struct RunnerHooks {
  ScriptCompiler compile;
  // Adds the files of the packs the project links, as the editor places them; may be empty.
  std::function<void(FileMap& files)> addPackFiles;
  // Gives the compiled runtime the time one tick may take (0: none); may be empty.
  std::function<void(ScriptRuntime& runtime, double seconds)> limitTicks;
  // The installed General MIDI font, read when a song first needs it; may be empty.
  std::function<const std::vector<std::uint8_t>*()> generalMidiFont;
};

// Runs the game; the exit status. The runner's own messages go to `diagnostics`;
// standard output carries only what the engine and the game print.
int runProject(const RunArguments& arguments, const RunnerHooks& hooks, std::ostream& diagnostics);

// Reads the arguments after the program's name, then runs; wrong arguments give the
// reason and the usage line, and exit status 3.
int runCommandLine(std::span<const std::string_view> arguments, const RunnerHooks& hooks, std::ostream& diagnostics);

}  // namespace tavlo_run
