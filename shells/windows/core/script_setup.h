// How the Player gets a script runtime: the one seam between the player's core
// and the script compiler. The Player hands over the game's top-level modules
// and its settings text; the answer is either a runtime for the Engine (which
// keeps its compiled program alive), or the error text and record of a failed
// compilation.
// The Python runtime is not part of this player yet; its place is the record
// below, which the Engine reports on the first tick.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_records.h"
#include "engine/script_runtime.h"

// Module name (the file name without ".py") to source text, in byte-wise name order.
using ScriptSources = std::map<std::string, std::string>;

// What compiling the game's scripts gave.
struct CompiledScripts {
  // The runtime to run, null when compilation failed; it keeps whatever owns it
  // (the compiled program) alive for as long as it lives.
  std::shared_ptr<ScriptRuntime> runtime;
  std::string errorText;              // on failure: every error, one a line
  TvException error{};                // on failure: the first error as the Engine reports it
  std::vector<std::string> warnings;  // on success: texts to show
};

// Compiles the sources; the player reads no mechanics from the settings (it runs none).
using ScriptCompiler = std::function<CompiledScripts(const ScriptSources& sources, std::string_view settings)>;

inline constexpr std::string_view kNoPythonRuntimeMessage =
    "This player has no Python runtime yet, so it runs only games whose settings.tavloproj sets "
    "experimental.runtime to tavlo-script.";

// The failure of a player made without a compiler: every Tavlo Script game
// reports that it cannot be compiled here.
CompiledScripts compilerMissing();

// The error a game gets when its settings do not choose Tavlo Script: a
// RuntimeError carrying kNoPythonRuntimeMessage.
TvException noPythonRuntimeError();
