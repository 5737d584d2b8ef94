#pragma once
// A script project in a scratch folder, run headless through the runner's
// command line with its frames written to a file: the fixture of the tests
// that run whole scripts.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/tavlo-run/tests/command_run.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run_test {

class ScriptRun : public ::testing::Test {
 protected:
  // Runs the project with the options; the exit status, with stdout, stderr and the frame lines kept.
  int run(std::vector<std::string> options) {
    std::vector<std::string> words = {(root / "game").string(), "--frames", frameFile.string()};
    words.insert(words.end(), options.begin(), options.end());
    const CommandRun run = runCommand(words);
    printed = run.printed;
    messages = run.messages;
    frames.clear();
    std::istringstream in(readText(frameFile));
    for (std::string line; std::getline(in, line);) frames.push_back(line);
    return run.status;
  }

  // Writes a file of the project, which is the folder game under the scratch folder.
  void write(const std::string& name, std::string_view bytes) { root.write("game/" + name, bytes); }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) { root.write("game/" + name, bytes); }

  ScratchFolder root;
  std::filesystem::path frameFile = root / "frames.jsonl";
  std::string printed;
  std::string messages;
  std::vector<std::string> frames;
};

}  // namespace tavlo_run_test
