// What the player tests share: a scratch folder per test holding "game.tavlo",
// a texture uploader that records what it was given, and a script compiler that
// hands out the engine's fake runtime or a prepared failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/fake_script_runtime.h"
#include "shells/player/core/player.h"
#include "test-support/zip_writer.h"

namespace player_test {

inline constexpr std::uint32_t kFirstGpuTexture = 100;

class RecordingUploader : public TextureUploader {
 public:
  struct Upload {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> rgba;
  };
  std::uint32_t upload(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
    uploads.push_back({width, height, std::vector<std::uint8_t>(rgba, rgba + std::size_t{width} * height * 4)});
    return kFirstGpuTexture + static_cast<std::uint32_t>(uploads.size()) - 1;
  }
  void release(std::uint32_t gpuTexture) override { released.push_back(gpuTexture); }

  std::vector<Upload> uploads;
  std::vector<std::uint32_t> released;
};

// Stands in for the script compiler: records the sources and answers with the
// fake runtime, or with `failure` when one is set.
struct FakeCompiler {
  FakeScriptRuntime runtime;
  std::vector<std::string> warnings;
  std::optional<CompiledScripts> failure;
  std::optional<ScriptSources> sources;  // what the Player handed over

  ScriptCompiler function() {
    return [this](const ScriptSources& given, std::string_view) {
      sources = given;
      if (failure) return std::move(*failure);
      CompiledScripts result;
      // The fixture owns the runtime; the pointer only refers to it.
      result.runtime = std::shared_ptr<ScriptRuntime>(std::shared_ptr<void>(), &runtime);
      result.warnings = warnings;
      return result;
    };
  }
};

// What one tick of the player wrote on standard output and standard error.
struct TickOutput {
  std::string out;
  std::string err;
};

inline TickOutput tick(Player& player) {
  const TvInputData input{};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  player.updateFrame(input);
  const std::string err = testing::internal::GetCapturedStderr();
  return {testing::internal::GetCapturedStdout(), err};
}

inline constexpr const char* kTavloScriptSettings = R"({"experimental": {"runtime": "tavlo-script"}})";

// What a script's storage.save of an int does to the running game's World.
inline void storeInt(std::string_view key, std::int64_t value) {
  TvStoredValue stored;
  stored.kind = TvStoredKind::Int;
  stored.intValue = value;
  std::string error;
  ASSERT_TRUE(tv_current_engine->world.storageSave(key, stored, &error)) << error;
}

class PlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("TEST_TMPDIR");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::path(root ? root : "/tmp") /
             (std::string("player-") + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    base = folder.string() + "/";
  }
  void TearDown() override {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
  }

  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::FILE* file = std::fopen((base + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  void writePackage(const tavlo_test::ZipWriter& zip) const { writeFile("game.tavlo", zip.finish()); }
  std::string readFile(const std::string& name) const {
    std::FILE* file = std::fopen((base + name).c_str(), "rb");
    if (!file) return "<missing>";
    std::string text;
    char chunk[256];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    std::fclose(file);
    return text;
  }

  // In a death test's child: standard output goes to a file the parent reads after the exit.
  void redirectStdout() const { ASSERT_NE(std::freopen((base + "stdout.txt").c_str(), "w", stdout), nullptr); }
  std::string output() const { return readFile("stdout.txt"); }

  std::unique_ptr<Player> makePlayer() { return std::make_unique<Player>(base, uploader, compiler.function()); }

  // Loads the package, answering what the loading wrote on standard output.
  std::string load(Player& player) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(player.loadGame(""));
    return testing::internal::GetCapturedStdout();
  }

  std::filesystem::path folder;
  std::string base;
  RecordingUploader uploader;
  FakeCompiler compiler;
};

}  // namespace player_test
