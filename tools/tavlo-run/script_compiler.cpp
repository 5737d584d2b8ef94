// Compiling a project's scripts for a headless run.
#include "tools/tavlo-run/script_compiler.h"

#include "script/binding/script_program.h"
#include "script/binding/script_runtime.h"

namespace tavlo_run {

CompiledScripts compileProjectScripts(const ScriptSources& sources, std::string_view settings) {
  return tavlo_script::compile_hosted(sources, settings);
}

RunnerHooks scriptRunnerHooks() {
  RunnerHooks hooks;
  hooks.compile = compileProjectScripts;
  // compileProjectScripts makes nothing but the script language's runtime.
  hooks.limitTicks = [](ScriptRuntime& runtime, double seconds) {
    static_cast<tavlo_script::TavloScriptRuntime&>(runtime).set_tick_limit(seconds);
  };
  return hooks;
}

}  // namespace tavlo_run
