// When the player refuses to run without a display.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/gpu/driver_pin.h"
#include "shells/desktop/main_loop.h"
#include "shells/desktop/sdl_startup.h"

namespace {

TEST(SdlStartup, RefusesTheUnaskedOffscreenFallbackOfAnUnboundedRun) {
  struct Case {
    const char* current;
    const char* requested;
    bool ticks;
    bool refused;
  };
  // The requested value is read as a comma-separated list whose entries match whole names without
  // regard to case: "x11,Offscreen" counts as asking for offscreen, "offscreenx" does not.
  const Case cases[] = {
      {"offscreen", nullptr, false, true},      // no display: SDL fell back
      {"offscreen", "x11", false, true},        // asked for X, got the fallback
      {"offscreen", nullptr, true, false},      // --ticks bounds the run
      {"offscreen", "offscreen", false, false}, // asked for on purpose
      {"offscreen", "x11,Offscreen", false, false},
      {"offscreen", "offscreenx", false, true},
      {"x11", nullptr, false, false},
      {"wayland", "wayland", false, false},
  };
  for (const Case& c : cases) {
    // A null request is printed as "(unset)", since streaming a null char pointer is undefined
    // behaviour.
    EXPECT_EQ(refusesWithoutDisplay(c.current, c.requested, c.ticks), c.refused)
        << c.current << " " << (c.requested ? c.requested : "(unset)") << " " << c.ticks;
  }
}

// SDL on its offscreen driver, so no display is needed; the environment is restored after.
class SdlStartupRun : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  // SDL shuts down first, then the driver names go, so a name set by one test cannot reach the
  // next one's startup.
  void TearDown() override {
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(SdlStartupRun, WithoutVideoNothingStarts) {
  // Replaces the "offscreen" that SetUp put there; SDL reads the variable when its video starts,
  // so it must be set before startSdl.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  SdlSubsystems subsystems;
  std::string message;
  EXPECT_FALSE(startSdl(subsystems, message));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check; the size check then demands a reason after the prefix.
  EXPECT_EQ(message.rfind("Cannot initialize SDL: ", 0), 0u) << message;
  EXPECT_GT(message.size(), std::string("Cannot initialize SDL: ").size());
}

TEST_F(SdlStartupRun, WithoutSoundTheWindowStillOpens) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlSubsystems subsystems;
  std::string message;
  ASSERT_TRUE(startSdl(subsystems, message)) << message;
  EXPECT_FALSE(subsystems.audio);
  EXPECT_TRUE(subsystems.controllers);
  PlayerWindow window;
  ASSERT_TRUE(openPlayerWindow(window, message)) << message;
  tavlo_gpu::pinDriverLibraries();
  EXPECT_STREQ(SDL_GetWindowTitle(window.window), "Tavlo");
  int width = 0, height = 0;
  SDL_GetWindowSize(window.window, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  closePlayerWindow(window);
  EXPECT_EQ(window.window, nullptr);
}

TEST_F(SdlStartupRun, TerminationArrivesAsAQuitEvent) {
  SdlSubsystems subsystems;
  std::string message;
  ASSERT_TRUE(startSdl(subsystems, message)) << message;
  GamepadSlots pads;
  EventInput events;
  // Drains what startup queued and shows that no quit is pending, so the true below can come only
  // from the signal.
  EXPECT_FALSE(drainEvents(pads, events));
  // Must follow startSdl: by default SIGTERM would end the whole test process.
  std::raise(SIGTERM);
  EXPECT_TRUE(drainEvents(pads, events));
}

}  // namespace
