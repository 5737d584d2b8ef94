// --run --ticks N pictures the game once it has run N ticks, as the exports and
// tavlo-project count them, so the three pictures of tick N agree.
#include "shells/linux/app/program/screenshot_run.h"

#include <gtest/gtest.h>

#include "editor/capi/tvu.h"
#include "editor/project/game_session.h"
#include "shells/linux/host/tests/window_session.h"

namespace tavlo_program {
namespace {

constexpr int kGameRunning = 1;

class ScreenshotTicks : public tavlo_host_test::WindowSession {};

TEST_F(ScreenshotTicks, TheGameIsPicturedAfterExactlyTheTicksAsked) {
  TVUGame* game = session->game();
  for (const int asked : {1, 2, 90}) {
    tvu_game_run(game);
    ASSERT_EQ(tvu_game_state(game), kGameRunning);
    int ran = 1;  // starting takes the first tick
    tvu_game_tick(game, 0);
    for (int step = 1; !ScreenshotRun::ranTicks(game, asked) && ran <= asked; ++step) {
      ran += tvu_game_tick(game, (step + 0.5) * tvu::game::kStepSeconds);
      ASSERT_EQ(tvu_game_state(game), kGameRunning);
    }
    EXPECT_EQ(ran, asked);
    EXPECT_EQ(tvu_game_frame_number(game), asked - 1);
    tvu_game_stop(game);
  }
}

}  // namespace
}  // namespace tavlo_program
