// The main loop: timers and posted tasks in time order on manual time, and
// the SDL-driven loop woken by a post from another thread.
#include <thread>

#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/sdl_main_loop.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;

TEST(ManualLoop, RunsTimersAndPostsInTimeOrder) {
  ManualLoop loop;
  std::vector<std::string> log;
  const auto note = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(loop.now())); };
  loop.every(0.5, [&] { note("every"); });
  loop.after(0.7, [&] {
    note("after");
    loop.post([&] { note("posted"); });
  });
  const auto cancelled = loop.after(0.3, [&] { note("cancelled"); });
  loop.cancel(cancelled);
  loop.post([&] { note("first"); });
  loop.advance(1.2);
  EXPECT_EQ(log, (std::vector<std::string>{"first@0.000000", "every@0.500000", "after@0.700000", "posted@0.700000",
                                           "every@1.000000"}));
  EXPECT_DOUBLE_EQ(loop.now(), 1.2);
  EXPECT_FALSE(loop.isScheduled(cancelled));
}

TEST(ManualLoop, ATimerMayCancelItselfAndTheFrameTickRepeats) {
  ManualLoop loop;
  int ticks = 0;
  MainLoop::TimerId self = 0;
  self = loop.every(0.1, [&] {
    if (++ticks == 3) loop.cancel(self);
  });
  int frames = 0;
  loop.setFrameTick([&] { ++frames; });
  loop.advance(1.0 + 1e-9);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(frames, 60);
  loop.setFrameTick(nullptr);
  loop.advance(1);
  EXPECT_EQ(frames, 60);
}

TEST(ManualLoop, PostsFromOtherThreadsAreWaitedFor) {
  ManualLoop loop;
  std::atomic<int> ran{0};
  std::thread poster([&] { loop.post([&] { ++ran; }); });
  ASSERT_TRUE(loop.waitForPost(10));
  poster.join();
  EXPECT_EQ(ran.load(), 0);
  loop.advance(0);
  EXPECT_EQ(ran.load(), 1);
}

TEST(SdlMainLoop, APostFromAnotherThreadWakesTheLoop) {
  SdlMainLoop loop;
  ASSERT_TRUE(loop.isStarted());
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  std::thread poster([&] {
    loop.post([&] {
      ranOn = std::this_thread::get_id();
      loop.quit();
    });
  });
  loop.run();
  poster.join();
  EXPECT_EQ(ranOn, main);
}

TEST(SdlMainLoop, TimersRunUntilQuit) {
  SdlMainLoop loop;
  int ticks = 0;
  loop.every(0.001, [&] {
    if (++ticks == 5) loop.quit();
  });
  loop.run();
  EXPECT_EQ(ticks, 5);
}

// SDL's quit event asks the owner, who may say no: the application's quit check.
TEST(SdlMainLoop, TheQuitEventAsksTheOwnerWhenOneIsSet) {
  SdlMainLoop loop;
  ASSERT_TRUE(loop.isStarted());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  int asked = 0;
  bool wentOn = false;
  loop.onQuitEvent = [&] {
    if (++asked == 2) {
      loop.quit();
      return;
    }
    // The first request is refused: the loop goes on to this task, which asks again.
    loop.post([&] {
      wentOn = true;
      SDL_PushEvent(&quit);
    });
  };
  SDL_PushEvent(&quit);
  loop.run();
  EXPECT_TRUE(wentOn);
  EXPECT_EQ(asked, 2);
}

}  // namespace
