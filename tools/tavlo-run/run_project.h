// A whole headless run from the command line's arguments: the project folder loaded,
// the input file read, the scripts compiled by the caller's compiler, the ticks run
// and the frames, sound and storage written. The program's main is only this:
//   return tavlo_run::runCommandLine(arguments, hooks, std::cerr);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_records.h"
#include "engine/script_runtime.h"
#include "tools/tavlo-run/run_arguments.h"

namespace tavlo_run {

// What compiling the project's scripts gave.
struct CompiledScripts {
  // The runtime to run, null when compilation failed; it keeps whatever owns it alive
  // for as long as it lives (the compiled program, through an aliasing pointer).
  std::shared_ptr<ScriptRuntime> runtime;
  std::string errorText;      // on failure: every error, one a line
  TvException error{};        // on failure: the first error as the engine's record
  std::vector<std::string> warnings;  // on success: texts to show
};

// Compiles module sources (by module name, in package order) with the settings text.
using ScriptCompiler =
    std::function<CompiledScripts(const std::map<std::string, std::string>& sources, std::string_view settings)>;
// The game's scene size from the settings text.
using SceneSizeReader = std::function<TvVector2i(std::string_view settings)>;

inline constexpr TvVector2i kDefaultSceneSize = {320, 180};
// Input files and saved storage files larger than this are refused.
inline constexpr std::uint64_t kMaxInputFileBytes = std::uint64_t{64} << 20;

struct RunnerHooks {
  ScriptCompiler compile;
  SceneSizeReader sceneSize;  // without one every game is 320 x 180
};

// Runs the game; the exit status. The runner's own messages go to `diagnostics`;
// standard output carries only what the engine and the game print.
int runProject(const RunArguments& arguments, const RunnerHooks& hooks, std::ostream& diagnostics);

// Reads the arguments after the program's name, then runs; wrong arguments give the
// reason and the usage line, and exit status 3.
int runCommandLine(std::span<const std::string_view> arguments, const RunnerHooks& hooks, std::ostream& diagnostics);

}  // namespace tavlo_run
