#pragma once
// Runs the built tavlo-script program and captures what it prints.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "test-support/test_paths.h"

namespace tavlo_tool_test {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;  // filled by run_tool_apart only
};

inline std::string source_path(const std::string& relative) { return std::string(TAVLO_SOURCE_DIR) + "/" + relative; }

// The sample scripts and the front end's test corpus, sorted by path.
inline std::vector<std::string> corpus_scripts() {
  std::vector<std::string> files;
  for (const char* folder : {"samples", "script/front/tests/corpus"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source_path(folder))) {
      if (entry.path().extension() == ".py") files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs a shell command and captures its standard output and exit status.
inline ToolRun run_shell(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// Runs `tavlo-script ARGS` (a shell-quoted argument text); stderr is kept apart unless merged.
inline ToolRun run_tool(const std::string& args, bool merge_stderr = false) {
  return run_shell(std::string(TAVLO_SCRIPT_BIN) + " " + args + (merge_stderr ? " 2>&1" : " 2>/dev/null"));
}

inline std::string read_file_text(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// Runs `tavlo-script ARGS` and keeps stdout and stderr apart; `name` makes the
// scratch file for stderr unique to the caller.
inline ToolRun run_tool_apart(const std::string& args, const std::string& name) {
  std::string err_path = std::string(::testing::TempDir()) + name + ".stderr";
  ToolRun run = run_tool(args + " 2>" + err_path + " ; exit $?");
  run.err = read_file_text(err_path);
  std::remove(err_path.c_str());
  return run;
}

// Writes a scratch file under the build's scratch folder and returns its path.
inline std::string write_temp(const std::string& name, const std::string& text) {
  std::string path = std::string(::testing::TempDir()) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace tavlo_tool_test
