// Compiling a project's scripts for a headless run.
#include "tools/tavlo-run/script_compiler.h"

#include "script/binding/script_program.h"

namespace tavlo_run {

CompiledScripts compileProjectScripts(const ScriptSources& sources, std::string_view settings) {
  return tavlo_script::compile_hosted(sources, settings);
}

RunnerHooks scriptRunnerHooks() {
  RunnerHooks hooks;
  hooks.compile = compileProjectScripts;
  return hooks;
}

}  // namespace tavlo_run
