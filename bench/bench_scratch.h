// A benchmark program's scratch folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavlo_bench {

// "NAME-PID" in the build's scratch folder (or /tmp), emptied on first use and
// removed at the program's exit; the path is kept past the statics'
// destruction for that. One folder per program: the first call's name holds.
inline const std::filesystem::path& scratchFolder(const std::string& name) {
  static const auto* folder = new std::filesystem::path([&name] {
    const char* base = std::getenv("TEST_TMPDIR");
    auto path = std::filesystem::path(base ? base : "/tmp") / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }());
  static const int removed = std::atexit([] { std::filesystem::remove_all(*folder); });
  (void)removed;
  return *folder;
}

}  // namespace tavlo_bench
