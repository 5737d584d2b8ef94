// The project window's frame tick over a real session: what runs on every tick,
// when it composes and draws, and the controllers while the game runs.
#include <gtest/gtest.h>

#include <vector>

#include "shells/linux/app/window/tests/app_fixture.h"

namespace {

using tavlo_app_test::ChromeViewSession;

// Each test gets a fresh session, port and view, so the counts start from zero.
class ChromeViewTick : public ChromeViewSession {};

TEST_F(ChromeViewTick, TheFirstTickComposesAndIdleTicksOnlyPump) {
  int previewFrames = 0;
  view->onPreviewFrame = [&previewFrames] { ++previewFrames; };
  view->step(1.0);
  EXPECT_EQ(port.drawn.presented, 1) << "a new view draws its first tick";
  EXPECT_FALSE(view->forceFrame);
  // The first frame's layout may ask for one more; then the window rests.
  int settle = 0;
  // Starting from 0 while one frame is already presented makes the loop run at least once. It
  // stops after the first step that presents nothing: if one more frame is drawn, settle ends at
  // 2.
  for (int before = 0; settle < 5 && port.drawn.presented != before; ++settle) {
    before = port.drawn.presented;
    view->step(1.0);
  }
  ASSERT_LT(settle, 5) << "the window never came to rest";
  const int presented = port.drawn.presented;
  // Passes are counted on the recording device, apart from presents, so composing without
  // presenting would show as well.
  const std::size_t passes = device.count("beginPass");
  ASSERT_GT(passes, 0u);
  previewFrames = 0;

  // Edit sync takes the typed flag on every tick, whether or not a frame is drawn.
  int synced = 0;
  for (int tick = 0; tick < 60; ++tick) {
    // Set again on each round, so the count shows that every step took the flag and not just the
    // first.
    session->typed = true;
    view->step(1.0);
    if (!session->typed) ++synced;
  }
  EXPECT_EQ(synced, 60);
  EXPECT_EQ(previewFrames, 60);
  EXPECT_EQ(port.drawn.presented, presented) << "nothing asked for a frame";
  EXPECT_EQ(device.count("beginPass"), passes) << "nothing was composed";
}

// The refused frame leaves forceFrame set, and that alone makes the second step draw: nothing else
// changes but the surface.
TEST_F(ChromeViewTick, AFailedDrawTriesAgainNextTick) {
  port.drawn.failing = true;
  view->step(1.0);
  EXPECT_EQ(port.drawn.tries, 1);
  EXPECT_EQ(port.drawn.presented, 0);
  EXPECT_TRUE(view->forceFrame);
  port.drawn.failing = false;
  view->step(1.0);
  EXPECT_EQ(port.drawn.presented, 1);
  EXPECT_FALSE(view->forceFrame);
}

TEST_F(ChromeViewTick, AZeroSizedWindowPumpsButNeverDraws) {
  port.width = 0;
  port.height = 0;
  // The scale is worked out again while both sides are 0, before any step runs.
  view->updateScale();
  session->typed = true;
  view->step(1.0);
  EXPECT_FALSE(session->typed) << "edit sync runs without a size";
  session->typed = true;
  view->step(2.0);
  EXPECT_FALSE(session->typed);
  // Not even makeCurrent is called, so the surface is left alone rather than asked and refused.
  EXPECT_EQ(port.drawn.tries, 0);
  EXPECT_TRUE(view->forceFrame) << "the frame stays owed until the window has a size";
}

TEST_F(ChromeViewTick, TheScaleIsDrawableOverWindowAndANewSizeDrawsAtOnce) {
  view->step(1.0);
  ASSERT_EQ(port.drawn.presented, 1);
  port.drawn.pixelsWide = 2560;
  port.drawn.pixelsHigh = 1600;
  // Only the pixels doubled: 2560 over 1280 points gives 2, while the size in points stays 1280 by
  // 800.
  view->resized(1.0);
  EXPECT_EQ(view->scale(), 2.0);
  EXPECT_EQ(session->scale, 2.0);
  EXPECT_EQ(port.drawn.presented, 1) << "the same size in points forces a frame but draws on the tick";
  port.width = 1000;
  port.height = 700;
  port.drawn.pixelsWide = 1000;
  port.drawn.pixelsHigh = 700;
  // Now the points change as well, so the second present comes from within resized, with no step
  // in between.
  view->resized(1.0);
  EXPECT_EQ(port.drawn.presented, 2) << "a new size is drawn straight away";
  EXPECT_EQ(chrome_().width, 1000);
}

// The pads a test source gives, and what reached the game.
struct PadReport {
  std::uint32_t slot;
  bool pad;
};
// recordPad is a plain function and can capture nothing, so its reports land in a global that the
// test clears before use.
std::vector<PadReport> gReports;
void recordPad(TVUGame*, std::uint32_t slot, const TVUGamepad* pad) {
  // A null pad and one that is not connected both count as an empty slot.
  gReports.push_back({slot, pad != nullptr && pad->connected != 0});
}

TEST_F(ChromeViewTick, PadsArePolledOnlyWhileTheGameRunsAndEmptyWithoutFocus) {
  gReports.clear();
  int asked = 0;
  view->gamepads.report = &recordPad;
  view->gamepads.source = [&asked] {
    ++asked;
    TVUGamepad pad{};
    // recordPad reads this field; left at 0, the pad would be reported as an empty slot.
    pad.connected = 1;
    return std::vector<TVUGamepad>{pad};
  };
  view->step(1.0);
  EXPECT_EQ(asked, 0) << "a stopped game is not polled";

  TVUGame* game = session->game();
  tvu_game_run(game);
  // The state is checked only after a tick has followed the run call; 1 is running here and 2 is
  // paused.
  tvu_game_tick(game, 0);
  ASSERT_EQ(tvu_game_state(game), 1);
  tvu_game_set_paused(game, 1);
  ASSERT_EQ(tvu_game_state(game), 2);
  view->step(1.1);
  // The source was not asked and no slot was reported either, since no pad has been seen yet.
  EXPECT_EQ(asked, 0) << "a paused game is not polled";
  EXPECT_TRUE(gReports.empty());

  tvu_game_set_paused(game, 0);
  view->step(1.2);
  EXPECT_EQ(asked, 1);
  ASSERT_FALSE(gReports.empty());
  EXPECT_TRUE(gReports.back().pad);

  // Emptied so that the size below counts the reports of the unfocused step alone.
  gReports.clear();
  port.hasFocus = false;
  view->step(1.3);
  EXPECT_EQ(asked, 1) << "an unfocused window does not read the pads";
  // Exactly one report: slot 0, which held the pad, is emptied, and slots that never had one are
  // not mentioned.
  ASSERT_EQ(gReports.size(), 1u);
  EXPECT_EQ(gReports[0].slot, 0u);
  EXPECT_FALSE(gReports[0].pad) << "the slot that had a pad is sent empty";
  tvu_game_stop(game);
}

}  // namespace
