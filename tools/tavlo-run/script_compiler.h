// The runner's compile step over the real script compiler: a project's sources
// become a runtime that keeps its compiled program alive.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tools/tavlo-run/run_project.h"

namespace tavlo_run {

CompiledScripts compileProjectScripts(const std::map<std::string, std::string>& sources, std::string_view settings);

// The runner's hooks with the real compiler; the scene size is the runner's default.
RunnerHooks scriptRunnerHooks();

}  // namespace tavlo_run
