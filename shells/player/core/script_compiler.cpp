// Compiling a game's modules for the player, whose ticks stop, as the editor's
// preview's do, when one runs past the time a person waits for a game.
#include "shells/player/core/script_compiler.h"

#include "script/binding/script_program.h"
#include "script/binding/script_runtime.h"

CompiledScripts compileGameScripts(const ScriptSources& sources, std::string_view settings) {
  CompiledScripts compiled = tavlo_script::compile_hosted(sources, settings);
  // compile_hosted makes nothing but the script language's runtime.
  if (compiled.runtime) {
    static_cast<tavlo_script::TavloScriptRuntime&>(*compiled.runtime).set_tick_limit(kPlayTickLimitSeconds);
  }
  return compiled;
}
