// How the Player gets a script runtime: the one seam between the player's core
// and the script compiler. The Player hands over the game's top-level modules
// and its settings text; the answer is either a compiled program that owns a
// runtime for the Engine, or the error text and record of a failed compilation.
// The Python runtime is not part of this player yet; its place is the record
// below, which the Engine reports on the first tick.
#pragma once

#include <cstddef>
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

// A compiled program as the Player keeps it for as long as the game runs.
class CompiledScripts {
 public:
  virtual ~CompiledScripts() = default;
  virtual ScriptRuntime& runtime() = 0;
  // Texts to show; the program compiled all the same.
  virtual const std::vector<std::string>& warnings() const = 0;
  virtual std::size_t moduleCount() const = 0;
};

struct ScriptCompileResult {
  std::unique_ptr<CompiledScripts> program;  // null when compilation failed
  std::string errorText;                     // every error, one line each
  TvException error{};                       // the first error as the Engine reports it
};

// Compiles the sources without mechanics (the player runs none).
using ScriptCompiler = std::function<ScriptCompileResult(const ScriptSources& sources, std::string_view settings)>;

inline constexpr std::string_view kNoPythonRuntimeMessage =
    "This player has no Python runtime yet, so it runs only games whose settings.tavloproj sets "
    "experimental.runtime to tavlo-script.";

// The failure of a player made without a compiler: every Tavlo Script game
// reports that it cannot be compiled here.
ScriptCompileResult compilerMissing();

// The error a game gets when its settings do not choose Tavlo Script: a
// RuntimeError carrying kNoPythonRuntimeMessage.
TvException noPythonRuntimeError();
