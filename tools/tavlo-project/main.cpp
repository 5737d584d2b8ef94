// tavlo-project: lists a project's files and needs, changes its files, writes its
// project archive, or runs its game as the editor's preview does.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tavlo-project/project_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tavlo_project::runProjectTool(arguments, std::cout, std::cerr);
}
