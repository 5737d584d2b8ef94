// A fresh folder under TEST_TMPDIR for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavlo_files_test {

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    // The process id and the test's name keep test programs running at once out of each other's
    // folders.
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended before TearDown may have left under the same name.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Expects a relative name: an absolute one would replace the folder when joined.
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as empty text, so a missing file and an empty one look
  // alike here.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
};

}  // namespace tavlo_files_test
