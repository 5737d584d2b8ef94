// tavlo-project: lists a project's files and needs, or writes its project archive.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tavlo-project/project_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tavlo_project::runProjectTool(arguments, std::cout, std::cerr);
}
