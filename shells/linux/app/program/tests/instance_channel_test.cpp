// The one-editor rule: where its socket lies with and without a usable runtime
// directory, one lock for one editor, and a hand-over that counts, on both
// sides, only once the start has the editor's confirmation in time.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "shells/linux/app/program/hand_overs.h"
#include "shells/linux/app/program/instance_channel.h"
#include "shells/linux/host/manual_loop.h"

namespace {

using tavlo_program::HandOver;
using tavlo_program::InstancePlace;
using tavlo_program::Joined;

// A socket's path has room for about 100 bytes: a short folder of the test's own.
class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/tavlo-chan-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    socket_ = folder_ + "/tavlo/instance";
  }
  void TearDown() override {
    if (held_ >= 0) ::close(held_);
    std::filesystem::remove_all(folder_);
  }
  // A socket that takes connections and never answers them, as an editor stuck in a question.
  void holdWithoutAnswering() {
    ASSERT_EQ(::mkdir((folder_ + "/tavlo").c_str(), 0700), 0);
    held_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strcpy(at.sun_path, socket_.c_str());
    ASSERT_EQ(::bind(held_, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(held_, 4), 0);
  }
  // A start's side of a hand-over, by hand: connected, the line sent.
  int connectAndSend(const std::string& line) const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strcpy(at.sun_path, socket_.c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    const std::string message = line + "\n";
    EXPECT_EQ(::send(fd, message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
    return fd;
  }
  // The lines the listener took, gathered from its thread.
  tavlo_program::InstanceListener::Take gather() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> hold(takenLock_);
      taken_.push_back(line);
      takenChanged_.notify_all();
    };
  }
  // The lines taken once there are `count` of them (or a minute passed).
  std::vector<std::string> taken(std::size_t count) {
    std::unique_lock<std::mutex> hold(takenLock_);
    takenChanged_.wait_for(hold, std::chrono::seconds(60), [&] { return taken_.size() >= count; });
    return taken_;
  }
  std::string folder_;
  std::string socket_;
  int held_ = -1;
  std::mutex takenLock_;
  std::condition_variable takenChanged_;
  std::vector<std::string> taken_;
};

TEST_F(InstanceTest, TheSocketHasAPrivatePlaceInAFolderThatIsThere) {
  const std::string own = "/tavlo-" + std::to_string(::getuid()) + "/instance";
  const std::string run = folder_ + "/run";
  const std::string scratch = folder_ + "/scratch";
  std::filesystem::create_directories(run);
  std::filesystem::create_directories(scratch);
  const std::string missing = folder_ + "/missing";
  const std::string longFolder = "/" + std::string(120, 'x');
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const Case cases[] = {
      {{{"XDG_RUNTIME_DIR", run}, {"TMPDIR", scratch}}, run + "/tavlo/instance"},
      {{}, "/tmp" + own},
      {{{"TMPDIR", scratch}}, scratch + own},
      {{{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", scratch}}, scratch + own},
      {{{"XDG_RUNTIME_DIR", "relative"}, {"TMPDIR", "relative"}}, "/tmp" + own},
      {{{"TMPDIR", longFolder}}, "/tmp" + own},
      // Folders that are not there cannot hold the place: the next choice does.
      {{{"TMPDIR", missing}}, "/tmp" + own},
      {{{"XDG_RUNTIME_DIR", missing}, {"TMPDIR", scratch}}, scratch + own},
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

TEST_F(InstanceTest, OneLockMakesOneEditorUntilItEnds) {
  auto first = std::make_unique<InstancePlace>();
  InstancePlace second;
  EXPECT_EQ(first->claim(socket_), InstancePlace::Claim::Ours);
  EXPECT_EQ(second.claim(socket_), InstancePlace::Claim::Held);
  first.reset();
  EXPECT_EQ(second.claim(socket_), InstancePlace::Claim::Ours) << "the editor ended: its place is free";
}

TEST_F(InstanceTest, TheEditorConfirmsWhatItTakes) {
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::NoEditor) << "nothing listens yet";
  tavlo_program::InstanceListener listener;
  ASSERT_TRUE(listener.listen(socket_));
  listener.start(gather());
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::Taken);
  EXPECT_EQ(taken(1), std::vector<std::string>{"/p/Game.tavlo"});
}

// A start that finds the lock taken while its editor is still starting waits
// for it to listen, rather than open a second editor or give up.
TEST_F(InstanceTest, ALaterStartWaitsForTheEditorThatHoldsThePlace) {
  InstancePlace editor;
  ASSERT_EQ(editor.claim(socket_), InstancePlace::Claim::Ours);
  InstancePlace later;
  auto joined = std::async(std::launch::async,
                           [this, &later] { return tavlo_program::joinEditor(later, socket_, "/p/Game.tavlo"); });
  EXPECT_EQ(joined.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "the start gave up on an editor still starting";
  tavlo_program::InstanceListener listener;
  ASSERT_TRUE(listener.listen(socket_));
  listener.start(gather());
  EXPECT_EQ(joined.get(), Joined::HandedOver);
  EXPECT_EQ(taken(1), std::vector<std::string>{"/p/Game.tavlo"});
  EXPECT_FALSE(later.ours());
}

// What the start says is what happens: a line whose start stopped waiting,
// before or just after the editor's "ok", is never acted on. Hand-overs are
// settled in turn, so once a later one is taken these were settled too.
TEST_F(InstanceTest, ALineWhoseStartStoppedWaitingIsNotActedOn) {
  tavlo_program::InstanceListener listener;
  ASSERT_TRUE(listener.listen(socket_));
  // The editor was not answering yet: the start's wait ran out with its line queued.
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Late.tavlo", 100), HandOver::NoAnswer);
  listener.start(gather());
  // The "ok" came, but the start left without its "go", as one whose wait ends right then.
  const int fd = connectAndSend("/p/Left.tavlo");
  char reply[8] = {};
  ASSERT_EQ(::recv(fd, reply, sizeof reply, 0), 3);
  EXPECT_STREQ(reply, "ok\n");
  ::close(fd);
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::Taken);
  EXPECT_EQ(taken(1), std::vector<std::string>{"/p/Game.tavlo"});
}

TEST_F(InstanceTest, ASocketNobodyAnswersIsNoHandOver) {
  holdWithoutAnswering();
  // The wait for the confirmation is what is under test: a short one.
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo", 200), HandOver::NoAnswer);
}

// A line break would end the line early, and the editor refuses what follows:
// such a path is refused before it is sent, as what it is, not as an editor
// that does not answer.
TEST_F(InstanceTest, APathWithALineBreakIsRefusedAsSuch) {
  InstancePlace editor;
  ASSERT_EQ(editor.claim(socket_), InstancePlace::Claim::Ours);
  tavlo_program::InstanceListener listener;
  ASSERT_TRUE(listener.listen(socket_));
  listener.start(gather());
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Two\nLines.tavlo", 200), HandOver::LineBreak);
  InstancePlace later;
  EXPECT_EQ(tavlo_program::joinEditor(later, socket_, "/p/Two\nLines.tavlo", 200, 200), Joined::LineBreak);
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::Taken) << "the editor is unharmed";
}

// Quitting stops the hand-overs: a start meanwhile finds nobody (so it waits
// for the editor's place and becomes the editor itself), and what was taken
// before, confirmed to its start but not carried out yet, is handed back
// rather than dropped. They go on when the editor keeps running.
TEST_F(InstanceTest, QuittingStopsHandOversAndHandsBackWhatWasTaken) {
  tavlo_host::ManualLoop loop;
  std::vector<std::string> carried;
  tavlo_program::HandOvers handOvers(loop, [&carried](const std::string& line) { carried.push_back(line); });
  ASSERT_TRUE(handOvers.listen(socket_));
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Taken.tavlo"), HandOver::Taken);
  EXPECT_EQ(handOvers.pause(), std::vector<std::string>{"/p/Taken.tavlo"});
  loop.advance(0);
  EXPECT_TRUE(carried.empty()) << "handed back and carried out too";
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Later.tavlo", 200), HandOver::NoEditor);

  handOvers.resume();
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Again.tavlo"), HandOver::Taken);
  ASSERT_TRUE(loop.waitForPost(60));
  loop.advance(0);
  EXPECT_EQ(carried, std::vector<std::string>{"/p/Again.tavlo"});
}

TEST_F(InstanceTest, AFolderOthersMayEnterIsNeitherUsedNorListenedIn) {
  ASSERT_EQ(::mkdir((folder_ + "/tavlo").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((folder_ + "/tavlo").c_str(), 0755), 0);
  EXPECT_EQ(tavlo_program::handOver(socket_, "/p/Game.tavlo"), HandOver::NotPrivate);
  InstancePlace place;
  EXPECT_EQ(place.claim(socket_), InstancePlace::Claim::NotPrivate);
  tavlo_program::InstanceListener listener;
  EXPECT_FALSE(listener.listen(socket_));
}

}  // namespace
