// How the Player gets a script runtime: the one seam between the player's core
// and the script compiler. The Player hands over the game's top-level modules
// and its settings text; the answer is either a runtime for the Engine (which
// keeps its compiled program alive), or the error text and record of a failed
// compilation (engine/compiled_scripts.h, shared with the headless runner).
// The Python runtime is not part of this player yet; its place is the record
// below, which the Engine reports on the first tick.
#pragma once

#include <string_view>

#include "engine/compiled_scripts.h"
#include "engine/engine_records.h"

inline constexpr std::string_view kNoPythonRuntimeMessage =
    "This player has no Python runtime yet, so it runs only games whose settings.tavloproj sets "
    "experimental.runtime to tavlo-script.";

// The failure of a player made without a compiler: every Tavlo Script game
// reports that it cannot be compiled here.
CompiledScripts compilerMissing();

// The error a game gets when its settings do not choose Tavlo Script: a
// RuntimeError carrying kNoPythonRuntimeMessage.
TvException noPythonRuntimeError();
