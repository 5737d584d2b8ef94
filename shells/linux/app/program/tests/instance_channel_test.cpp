// The one-editor rule: where its socket lies with and without a runtime
// directory, and a hand-over that counts only once the editor confirms it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <string>

#include "shells/linux/app/program/instance_channel.h"

namespace {

using tavlo_program::HandOver;

TEST(InstanceChannel, TheSocketHasAPrivatePlaceWithOrWithoutARuntimeDirectory) {
  const std::string own = "/tavlo-" + std::to_string(::getuid()) + "/instance";
  const std::string longFolder = "/" + std::string(120, 'x');
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const Case cases[] = {
      {{{"XDG_RUNTIME_DIR", "/run/user/7"}, {"TMPDIR", "/scratch"}}, "/run/user/7/tavlo/instance"},
      {{}, "/tmp" + own},
      {{{"TMPDIR", "/scratch"}}, "/scratch" + own},
      {{{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", "/scratch"}}, "/scratch" + own},
      {{{"XDG_RUNTIME_DIR", "relative"}, {"TMPDIR", "relative"}}, "/tmp" + own},
      {{{"TMPDIR", longFolder}}, "/tmp" + own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string found = tavlo_program::instanceSocketPath([&c](const char* name) -> const char* {
      const auto at = c.environment.find(name);
      return at == c.environment.end() ? nullptr : at->second.c_str();
    });
    EXPECT_EQ(found, c.expected);
  }
}

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A socket's path has room for about 100 bytes: a short folder of its own.
    char folder[] = "/tmp/tavlo-chan-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    socket_ = folder_ + "/tavlo/instance";
  }
  void TearDown() override {
    if (held_ >= 0) ::close(held_);
    std::filesystem::remove_all(folder_);
  }
  // A socket that takes connections and never answers them, as a process left behind would.
  void holdWithoutAnswering() {
    ASSERT_EQ(::mkdir((folder_ + "/tavlo").c_str(), 0700), 0);
    held_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strcpy(at.sun_path, socket_.c_str());
    ASSERT_EQ(::bind(held_, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(held_, 4), 0);
  }
  std::string folder_;
  std::string socket_;
  int held_ = -1;
};

TEST_F(HandOverTest, TheEditorConfirmsWhatItTakes) {
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::NoEditor) << "nothing listens yet";
  tavlo_program::InstanceListener listener;
  ASSERT_TRUE(listener.listen(socket_));
  auto sent = std::async(std::launch::async, [this] { return tavlo_program::handOver(socket_, "/p/Game.tavlo"); });
  std::string taken;
  while (sent.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    listener.poll([&taken](const std::string& line) { taken = line; });
  }
  EXPECT_EQ(sent.get(), HandOver::Taken);
  EXPECT_EQ(taken, "/p/Game.tavlo");
}

TEST_F(HandOverTest, ASocketNobodyAnswersIsNoHandOver) {
  holdWithoutAnswering();
  // The wait for the confirmation is what is under test: a short one.
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo", 200), HandOver::NoAnswer);
}

TEST_F(HandOverTest, AFolderOthersMayEnterIsNeitherUsedNorListenedIn) {
  ASSERT_EQ(::mkdir((folder_ + "/tavlo").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((folder_ + "/tavlo").c_str(), 0755), 0);
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::NotPrivate);
  tavlo_program::InstanceListener listener;
  EXPECT_FALSE(listener.listen(socket_));
}

}  // namespace
