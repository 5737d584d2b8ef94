// How the Player gets a script runtime: the seams between the player's core and
// the script compiler, and the Python runtime. The Player hands the compiler the
// game's top-level modules and its settings text; the answer is either a runtime for
// the Engine (which keeps its compiled program alive), or the error text and record
// of a failed compilation (engine/compiled_scripts.h, shared with the headless
// runner). Games that do not choose Tavlo Script, or do not compile in it, run on
// the Python runtime the maker gives; a player made without one reports the record
// below on the first tick.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/compiled_scripts.h"
#include "engine/engine_records.h"

inline constexpr std::string_view kNoPythonRuntimeMessage = "this player was built without the Python runtime";

// Makes the Python runtime of one game.
using PythonRuntimeMaker = std::function<std::shared_ptr<ScriptRuntime>()>;

// The failure of a player made without a compiler: every Tavlo Script game
// reports that it cannot be compiled here.
CompiledScripts compilerMissing();

// The error a game gets that needs the Python runtime from a player without one:
// a RuntimeError carrying kNoPythonRuntimeMessage.
TvException noPythonRuntimeError();
