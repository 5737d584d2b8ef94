// tavlo-project: lists a project's files and needs, changes its files, writes its
// project archive, or runs its game as the editor's preview does.
#include <iostream>
#include <string>
#include <vector>

#include "platform/files/standard_output.h"
#include "tools/tavlo-project/project_tool.h"

int main(int argc, char** argv) {
  tavlo_files::holdStandardStreams();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int status = tavlo_project::kExitDone;
  if (arguments.size() == 1 && arguments[0] == "--help") {
    tavlo_project::printUsage(std::cout);
  } else {
    status = tavlo_project::runProjectTool(arguments, std::cout, std::cerr);
  }
  return tavlo_files::finishStandardOutput("tavlo-project", status, tavlo_project::kExitFailed);
}
