// Compiling a project's scripts for a headless run, and its scene size.
#include "tools/tavlo-run/script_compiler.h"

#include "script/binding/script_program.h"
#include "shells/windows/core/player_settings.h"

namespace tavlo_run {

CompiledScripts compileProjectScripts(const ScriptSources& sources, std::string_view settings) {
  return tavlo_script::compile_hosted(sources, settings);
}

RunnerHooks scriptRunnerHooks() {
  RunnerHooks hooks;
  hooks.sceneSize = [](std::string_view settings) { return readSceneSize(settings).value_or(kDefaultSceneSize); };
  hooks.compile = compileProjectScripts;
  return hooks;
}

}  // namespace tavlo_run
