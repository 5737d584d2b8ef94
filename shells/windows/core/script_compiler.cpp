// Compiling a game's modules for the player.
#include "shells/windows/core/script_compiler.h"

#include "script/bridge/binding/script_program.h"

// Runs the hosted compiler over the game's modules and moves its runtime, error text, error record
// and warnings into the result the player takes.
CompiledScripts compileGameScripts(const ScriptSources& sources, std::string_view) {
  tavlo_script::HostedProgram program = tavlo_script::compile_hosted(sources, {});
  CompiledScripts out;
  out.runtime = std::move(program.runtime);
  out.errorText = std::move(program.error_text);
  out.error = program.error;
  out.warnings = std::move(program.warnings);
  return out;
}
