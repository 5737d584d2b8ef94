// A fresh folder under TEST_TMPDIR for one host test, removed afterwards,
// with small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shells/linux/host/project_folder.h"

namespace tavlo_host_test {

// Gives a test a private folder, named from the process id and the test's name so that test
// processes running side by side keep apart. path() makes a full path inside it, and the static
// helpers take such full paths. A derived fixture that overrides SetUp must call this one before
// it uses path(), and its TearDown must be done with the files before calling this one.
class HostScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("host-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static tavlo_host::Bytes bytes(const std::string& text) { return tavlo_host::Bytes(text.begin(), text.end()); }
  static bool exists(const std::string& file) {
    std::error_code error;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
  }
  // The names inside a folder, sorted.
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
};

// Waits for a condition, the deadline only bounding the wait.
template <typename Condition>
bool waitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the clock, so one that already holds succeeds without waiting.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace tavlo_host_test
