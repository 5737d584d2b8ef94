// The runner's compile step over the real script compiler: a project's sources
// become a runtime that keeps its compiled program alive.
#pragma once

#include <string_view>

#include "tools/tavlo-run/run_project.h"

namespace tavlo_run {

CompiledScripts compileProjectScripts(const ScriptSources& sources, std::string_view settings);

// The runner's hooks: the real compiler.
RunnerHooks scriptRunnerHooks();

}  // namespace tavlo_run
