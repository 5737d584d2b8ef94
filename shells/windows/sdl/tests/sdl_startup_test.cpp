// When the player refuses to run without a display.

#include <gtest/gtest.h>

#include "shells/windows/sdl/sdl_startup.h"

namespace {

TEST(SdlStartup, RefusesTheUnaskedOffscreenFallbackOfAnUnboundedRun) {
  struct Case {
    const char* current;
    const char* requested;
    bool ticks;
    bool refused;
  };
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
    EXPECT_EQ(refusesWithoutDisplay(c.current, c.requested, c.ticks), c.refused)
        << c.current << " " << (c.requested ? c.requested : "(unset)") << " " << c.ticks;
  }
}

}  // namespace
