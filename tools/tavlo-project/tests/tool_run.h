// Runs tavlo-project's command line in the test process and keeps what it said.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/tavlo-project/project_tool.h"

namespace tavlo_project_test {

struct Result {
  int status;
  std::string out;
  std::string err;
};

inline Result run(std::vector<std::string> arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = tavlo_project::runProjectTool(arguments, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace tavlo_project_test
