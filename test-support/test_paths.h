#pragma once
// The paths of this checkout and build that a test program needs (the source tree,
// the demo game, a display's state folder, another program of the build). They are
// read when the program runs, from "<program>.paths" beside it, which the build
// writes; compiled in, they would differ between two clones and keep the second
// from sharing the first one's cached objects.
//
// A source that names one of them includes this header and gets the name as a macro
// that calls testPath: see tavlo_source_definitions.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace tavlo_test {

inline const char* testPath(const char* name) {
  static const std::map<std::string, std::string> paths = [] {
    std::map<std::string, std::string> read;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::ifstream in(program.string() + ".paths");
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) read[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return read;
  }();
  const auto found = paths.find(name);
  if (found == paths.end()) {
    // Nothing sensible can follow: every use is a file the test must read or run.
    std::fprintf(stderr, "the build gave this program no path named %s (its .paths file is missing or old)\n", name);
    std::abort();
  }
  return found->second.c_str();
}

}  // namespace tavlo_test
