// tavlo-run: runs a game headless from its project folder to its frames, sound and storage.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return tavlo_run::runCommandLine(arguments, tavlo_run::scriptRunnerHooks(), std::cerr);
}
