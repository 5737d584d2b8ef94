// Compiling a game's modules for the player.
#include "shells/player/core/script_compiler.h"

#include "script/binding/script_program.h"

CompiledScripts compileGameScripts(const ScriptSources& sources, std::string_view settings) {
  return tavlo_script::compile_hosted(sources, settings);
}
