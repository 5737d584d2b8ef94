// A scratch application folder and secret store for the live host's tests,
// with a token store whose keeping can be made to fail.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shells/linux/app/mcp/endpoint_file.h"

namespace tavlo_mcp_test {

class CountingStore : public tavlo_mcp::McpTokenStore {
 public:
  explicit CountingStore(const std::string& file) : store_(tavlo_secrets::SecretStore(file)) {}
  std::optional<std::string> read(const std::string& folder) override { return store_.read(folder); }
  bool keep(const std::optional<std::string>& token, const std::string& folder) override {
    ++keeps;
    return !failKeeping && store_.keep(token, folder);
  }
  int keeps = 0;
  bool failKeeping = false;

 private:
  tavlo_mcp::McpTokenSecretStore store_;
};

class LiveScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    root_ = std::filesystem::path(base ? base : "/tmp") /
            ("mcp-live-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    tokens = std::make_shared<CountingStore>(path("data/Tavlo/Secrets/store.json"));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string path(const std::string& name) const { return (root_ / name).string(); }
  std::string folder() const { return path("data/Tavlo"); }
  std::string endpointFile() const { return folder() + "/mcp-endpoint.json"; }
  static void put(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool exists(const std::string& file) { return std::filesystem::exists(file); }
  static mode_t bitsOf(const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
  }

  std::filesystem::path root_;
  std::shared_ptr<CountingStore> tokens;
};

inline const std::string kStoredToken(64, 'a');
inline const std::string kFileToken(64, 'b');

}  // namespace tavlo_mcp_test
