// tavlo-view: a core view as a PNG picture or as its accessibility text.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/standard_output.h"
#include "tools/tavlo-view/view_tool.h"

int main(int argc, char** argv) {
  tavlo_files::holdStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out;
  std::string err;
  const int status = tavlo_view::runViewTool(args, &out, &err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return tavlo_files::finishStandardOutput("tavlo-view", status);
}
