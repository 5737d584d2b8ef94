// Download waits on manual time: keyed, polled from one interval after the
// start, ended by a ready path, a time-out or a cancel.
#include "shells/linux/host/download_wait.h"

#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;

TEST(DownloadWait, AReadyPathOpensOnceAtTheFirstTick) {
  ManualLoop loop;
  HostDownloadWait waits(loop);
  std::vector<std::string> opened;
  std::vector<double> at;
  int tests = 0;
  waits.open("/p", kDownloadPollInterval, kDownloadTimeout, [&] {
    ++tests;
    return std::optional<std::string>("/p");
  }, [&](const std::string& path) {
    opened.push_back(path);
    at.push_back(loop.now());
  });
  // A second wait for the key changes nothing; its callbacks never run.
  waits.open("/p", 0.1, 1, [] { return std::optional<std::string>("/other"); },
             [&](const std::string&) { opened.push_back("second"); });
  loop.advance(0.4);
  EXPECT_EQ(tests, 0);
  EXPECT_TRUE(waits.isWaiting("/p"));
  loop.advance(10);
  EXPECT_EQ(opened, std::vector<std::string>{"/p"});
  EXPECT_EQ(at, std::vector<double>{0.5});
  EXPECT_EQ(tests, 1);
  EXPECT_FALSE(waits.isWaiting("/p"));
}

TEST(DownloadWait, AWaitNeverReadyEndsAtTheFirstTickPastTheTimeOut) {
  ManualLoop loop;
  HostDownloadWait waits(loop);
  int tests = 0;
  bool opened = false;
  waits.open("/p", kDownloadPollInterval, kDownloadTimeout, [&] {
    ++tests;
    return std::optional<std::string>();
  }, [&](const std::string&) { opened = true; });
  loop.advance(600);
  EXPECT_TRUE(waits.isWaiting("/p"));
  loop.advance(0.5);
  EXPECT_FALSE(waits.isWaiting("/p"));
  EXPECT_EQ(tests, 1201);
  loop.advance(10);
  EXPECT_EQ(tests, 1201);
  EXPECT_FALSE(opened);
}

TEST(DownloadWait, CancelAndAnOpenActionThatWaitsAgain) {
  ManualLoop loop;
  HostDownloadWait waits(loop);
  waits.cancel("/unknown");
  int tests = 0;
  waits.open("/a", 0.5, 600, [&] {
    ++tests;
    return std::optional<std::string>();
  }, [](const std::string&) {});
  waits.cancel("/a");
  loop.advance(5);
  EXPECT_EQ(tests, 0);
  EXPECT_FALSE(waits.isWaiting("/a"));

  // The key is free when the action runs, so the action can start the next wait.
  int rounds = 0;
  std::function<void(const std::string&)> again = [&](const std::string&) {
    if (++rounds < 3) waits.open("/b", 0.5, 600, [] { return std::optional<std::string>("/b"); }, again);
  };
  waits.open("/b", 0.5, 600, [] { return std::optional<std::string>("/b"); }, again);
  loop.advance(5);
  EXPECT_EQ(rounds, 3);
  EXPECT_FALSE(waits.isWaiting("/b"));
}

}  // namespace
