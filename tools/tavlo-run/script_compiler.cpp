// Compiling a project's scripts for a headless run.
#include "tools/tavlo-run/script_compiler.h"

#include <memory>

#include "script/bridge/binding/script_program.h"

namespace tavlo_run {

CompiledScripts compileProjectScripts(const std::map<std::string, std::string>& sources, std::string_view settings) {
  CompiledScripts out;
  tavlo_script::CompileError error;
  std::unique_ptr<tavlo_script::ScriptProgram> program =
      tavlo_script::ScriptProgram::compile(sources, &out.errorText, &error, settings);
  if (!program) {
    tavlo_script::compile_error_to_exception(error, &out.error);
    return out;
  }
  out.warnings = program->warnings;
  std::shared_ptr<tavlo_script::ScriptProgram> owner(std::move(program));
  out.runtime = std::shared_ptr<ScriptRuntime>(owner, &owner->runtime());
  return out;
}

RunnerHooks scriptRunnerHooks() {
  RunnerHooks hooks;
  // TODO(lead): read the scene size from the settings once the player core's
  // readSceneSize is on main; until then every game runs at the runner's default.
  hooks.sceneSize = [](std::string_view) { return kDefaultSceneSize; };
  hooks.compile = compileProjectScripts;
  return hooks;
}

}  // namespace tavlo_run
