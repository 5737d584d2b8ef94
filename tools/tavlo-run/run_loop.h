// The headless game loop, shaped like the editor's game session: start the Engine,
// then per tick build the input record, update (mixing one block of sound), render,
// write the frame line and the sound, report the tick's warnings and errors; a
// script error ends the run after its tick, and the Engine is always stopped.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/engine.h"
#include "tools/tavlo-run/frame_json.h"
#include "tools/tavlo-run/input_script.h"

namespace tavlo_run {

// The runner's exit statuses.
inline constexpr int kExitCompleted = 0;    // every tick ran
inline constexpr int kExitScriptError = 1;  // a script error stopped the run
inline constexpr int kExitCompileError = 2;
inline constexpr int kExitPythonGame = 2;  // as a compile error: the scripts are not Tavlo Script
inline constexpr int kExitBadRun = 3;       // bad arguments, unreadable input, unwritable output

struct TickOutputs {
  std::ostream* frames = nullptr;      // one JSON line a tick, when given
  std::ostream* audio = nullptr;       // each tick's stereo samples, as the floats' bytes, when given
};

// Runs up to `ticks` ticks; the exit status. `engine` has its script runtime set, or
// holds a compile error that its first tick reports. Log lines of warning and error
// level, the stopping error and a failed frames write go to `diagnostics`.
int runTicks(Engine& engine, InputPlayer& input, std::uint32_t ticks, const TickOutputs& outputs,
             const ScriptTextResolver& resolve, std::ostream& diagnostics);

// The error record as the runner shows it: "error at tick T: TYPE: MESSAGE", a line
// "  in FUNCTION (FILE, line L)" per stack frame, and with a location
// "  FILE line L, column C: SOURCE"; each line ends with a line feed.
std::string describeError(std::uint32_t tick, const TvException& error);

// The runtime's text of an id, for log lines; empty without a runtime.
ScriptTextResolver runtimeTextResolver(const Engine& engine);

}  // namespace tavlo_run
