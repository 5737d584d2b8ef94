// What a host gets from compiling a game's scripts, and the seam through which it
// asks for that: the player, the headless runner and the editor's game session all
// hand the Engine a runtime this way, each with its own compiler behind the seam.
// Which files are modules is decided here once for every host.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_records.h"
#include "engine/script_runtime.h"

// How long one tick's scripts may run where a person plays the game (the editor's
// preview, the players) before the game is stopped with an error, so a loop that
// never ends stops the game and not the program hosting it.
inline constexpr double kPlayTickLimitSeconds = 2.0;

// Module name (the file name without ".py") to source text, in byte-wise name order.
using ScriptSources = std::map<std::string, std::string>;

inline constexpr std::string_view kScriptModuleExtension = ".py";

// A module is a top-level ".py" file with a name before the extension that is not
// hidden: "a.py" is one; ".py", ".hidden.py", "lib/tool.py" and "a.py.txt" are not.
bool isScriptModuleFile(std::string_view fileName);

// The module's name: the file name without ".py".
std::string_view scriptModuleName(std::string_view fileName);

// Every module among the files, keyed by module name, with its bytes as text.
ScriptSources scriptSourcesOf(const std::map<std::string, std::vector<std::uint8_t>, std::less<>>& files);

// What compiling the game's scripts gave.
struct CompiledScripts {
  // The runtime to run, null when compilation failed; it keeps whatever owns it
  // (the compiled program, through an aliasing pointer) alive for as long as it lives.
  std::shared_ptr<ScriptRuntime> runtime;
  std::string errorText;              // on failure: every error, one a line
  TvException error{};                // on failure: the first error as the Engine reports it
  std::vector<std::string> warnings;  // on success: texts to show
};

// Compiles the sources with the game's settings text.
using ScriptCompiler = std::function<CompiledScripts(const ScriptSources& sources, std::string_view settings)>;
