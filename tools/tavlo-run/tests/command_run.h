#pragma once
// Running the runner's command line inside a test, with what it printed kept, and
// reading back the sound file it wrote.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/float_wav.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

namespace tavlo_run_test {

struct CommandRun {
  int status = -1;
  std::string printed;   // stdout
  std::string messages;  // the diagnostics stream (stderr)
};

// Runs the runner with scripts compiled, as `tavlo-run WORDS...` would.
inline CommandRun runCommand(const std::vector<std::string>& words,
                             const tavlo_run::RunnerHooks& hooks = tavlo_run::scriptRunnerHooks()) {
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  std::ostringstream diagnostics;
  CommandRun run;
  ::testing::internal::CaptureStdout();
  run.status = tavlo_run::runCommandLine(arguments, hooks, diagnostics);
  run.printed = ::testing::internal::GetCapturedStdout();
  run.messages = diagnostics.str();
  return run;
}

// The samples of a float stereo WAV, left and right interleaved; none when the file is
// missing or shorter than its header.
inline std::vector<float> floatWavSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples;
  if (bytes.size() < kFloatWavHeaderBytes) return samples;
  samples.resize((bytes.size() - kFloatWavHeaderBytes) / sizeof(float));
  std::memcpy(samples.data(), bytes.data() + kFloatWavHeaderBytes, samples.size() * sizeof(float));
  return samples;
}

}  // namespace tavlo_run_test
