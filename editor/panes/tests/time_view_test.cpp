// The time line pane over a real session: its geometry and ticks, the hint with
// one frame kept, scrubbing and stepping, what it does without an engine, and the
// lane of a followed value over a value history filled by its recorder.
#include <gtest/gtest.h>

#include <string>

#include "editor/panes/tests/pane_fixture.h"
#include "editor/panes/tests/run_game_fixture.h"
#include "editor/panes/time_view.h"
#include "script/binding/script_program.h"

namespace {

using tvu::Target;
using tvu::TimeView;
using tvu::game::Session;
using tvu_panes_test::click;
using tvu_panes_test::draws;
using tvu_panes_test::openPane;
using tvu_panes_test::pointerEvent;
using tvu_panes_test::runTo;
using tvu_panes_test::setMain;
using tvu_panes_test::targetNamed;

constexpr const char* kIdle = "def update():\n    pass\n";
const std::string kHint = "Run the game: up to its last 300 frames can be scrubbed here.";

class TimePane : public ::testing::Test {
 protected:
  void SetUp() override { openPane(pane, TVU_VIEW_TIMELINE, 400, 200, &session); }
  const TVUFrame& frame() { return *pane.buildFrame(0); }
  void press(const char* name) {
    frame();
    const Target* t = targetNamed(pane, name);
    ASSERT_NE(t, nullptr) << name;
    click(pane, (t->x0 + t->x1) / 2, (t->y0 + t->y1) / 2);
  }
  bool disabled(const char* name) {
    frame();
    const Target* t = targetNamed(pane, name);
    EXPECT_NE(t, nullptr) << name;
    return t && (t->flags & tvu::kTargetDisabled) != 0;
  }
  void track(float rect[4]) {
    frame();
    const Target* t = targetNamed(pane, "time.track");
    ASSERT_NE(t, nullptr);
    rect[0] = t->x0;
    rect[1] = t->y0;
    rect[2] = t->x1;
    rect[3] = t->y1;
  }

  Session session;
  TimeView pane;
};

TEST_F(TimePane, TheTrackAndItsTicks) {
  float rect[4];
  track(rect);
  EXPECT_EQ(rect[0], 16);
  EXPECT_EQ(rect[1], 44);
  EXPECT_EQ(rect[2], 384);
  EXPECT_EQ(rect[3], 190);

  setMain(session, kIdle);
  runTo(session, 336);
  uint32_t first = 0;
  uint32_t last = 0;
  session.history(&first, &last);
  ASSERT_EQ(first, 37u);
  ASSERT_EQ(last, 336u);
  const TVUFrame& f = frame();
  for (const char* tick : {"50", "100", "150", "200", "250", "300"}) EXPECT_TRUE(draws(f, tick)) << tick;
  EXPECT_FALSE(draws(f, "0"));
  EXPECT_FALSE(draws(f, kHint));
  EXPECT_TRUE(draws(f, "336"));  // the frame shown, in the bar
  EXPECT_TRUE(draws(f, "of 37 \u2013 336"));
  const Target* t = targetNamed(pane, "time.track");
  EXPECT_EQ(t->range[0], 37);
  EXPECT_EQ(t->range[1], 336);
  EXPECT_EQ(t->range[2], 336);
  // The game runs on without a new layout; the track follows.
  runTo(session, 340);
  frame();
  t = targetNamed(pane, "time.track");
  EXPECT_EQ(t->range[0], 41);
  EXPECT_EQ(t->range[2], 340);
}

TEST_F(TimePane, OneFrameKeptShowsTheHintAndAnswersTheLastFrame) {
  EXPECT_TRUE(draws(frame(), kHint));  // nothing kept without a session's run
  setMain(session, kIdle);
  session.run(0);
  uint32_t first = 0;
  uint32_t last = 0;
  session.history(&first, &last);
  ASSERT_EQ(first, last);
  EXPECT_TRUE(draws(frame(), kHint));
  EXPECT_EQ(pane.frameAtX(16), last);
  EXPECT_EQ(pane.frameAtX(300), last);
}

TEST_F(TimePane, APaneWithoutATrackLengthAnswersTheLastFrame) {
  setMain(session, kIdle);
  runTo(session, 100);
  pane.setSize(20, 200);
  frame();
  float rect[4];
  pane.trackRect(rect);
  ASSERT_LE(rect[2], rect[0]);
  EXPECT_EQ(pane.frameAtX(10), 100u);
  EXPECT_EQ(pane.frameAtX(-1e30f), 100u);
  pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, 10, 100));
  EXPECT_EQ(session.shownFrame, -1);  // live: the last frame is the current one
}

TEST_F(TimePane, ScrubbingFromBesideTheTrackToItsEndGoesLive) {
  setMain(session, kIdle);
  runTo(session, 200);
  float rect[4];
  track(rect);
  EXPECT_TRUE(pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, rect[0] - 8, 100)));
  EXPECT_TRUE(pane.scrubbing);
  EXPECT_EQ(session.shownFrame, 0);  // the first kept frame: the run's start
  EXPECT_EQ(session.state, tvu::game::kPaused);
  EXPECT_TRUE(draws(frame(), "of 0 \u2013 200"));
  pane.handleEvent(pointerEvent(TVU_EVENT_DRAG, (rect[0] + rect[2]) / 2, 100));
  EXPECT_EQ(session.shownFrame, 100);  // the middle of 0..200
  EXPECT_FALSE(disabled("time.live"));
  pane.handleEvent(pointerEvent(TVU_EVENT_DRAG, rect[2] + 50, 100));
  EXPECT_EQ(session.shownFrame, -1);
  pane.handleEvent(pointerEvent(TVU_EVENT_RELEASE, rect[2] + 50, 100));
  EXPECT_FALSE(pane.scrubbing);
  // A press 9 points beside the track does not scrub.
  pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, rect[0] - 9, 100));
  EXPECT_FALSE(pane.scrubbing);
}

TEST_F(TimePane, SteppingAtBothEnds) {
  setMain(session, kIdle);
  runTo(session, 50);
  // Previous on the live frame shows the one before; Next from there goes live.
  press("time.previous");
  EXPECT_EQ(session.shownFrame, 49);
  press("time.next");
  EXPECT_EQ(session.shownFrame, -1);
  EXPECT_EQ(session.state, tvu::game::kPaused);
  // At the live end of a paused game Next steps one tick.
  press("time.next");
  EXPECT_EQ(session.frame, 51u);
  EXPECT_EQ(session.state, tvu::game::kPaused);
  // Right and Left act like the buttons.
  pane.handleEvent(tvu_panes_test::keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_RIGHT, 0));
  EXPECT_EQ(session.frame, 52u);
  pane.handleEvent(tvu_panes_test::keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_LEFT, 0));
  EXPECT_EQ(session.shownFrame, 51);
  press("time.live");
  EXPECT_EQ(session.shownFrame, -1);

  // Previous on the first kept frame pauses a running game.
  Session fresh;
  setMain(fresh, kIdle);
  fresh.run(0);
  pane.attachGame(&fresh);
  ASSERT_EQ(fresh.state, tvu::game::kRunning);
  press("time.previous");
  EXPECT_EQ(fresh.state, tvu::game::kPaused);
  EXPECT_EQ(fresh.shownFrame, -1);
}

TEST_F(TimePane, WithoutAnEngineTheButtonsAreDisabledAndPointerInputIsTheBase) {
  EXPECT_TRUE(disabled("time.previous"));
  EXPECT_TRUE(disabled("time.next"));
  EXPECT_TRUE(disabled("time.live"));
  float rect[4];
  track(rect);
  pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, (rect[0] + rect[2]) / 2, 100));
  EXPECT_FALSE(pane.scrubbing);
  setMain(session, kIdle);
  runTo(session, 20);
  EXPECT_FALSE(disabled("time.next"));
  session.stop();
  EXPECT_TRUE(disabled("time.next"));
  pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, (rect[0] + rect[2]) / 2, 100));
  EXPECT_FALSE(pane.scrubbing);
  EXPECT_EQ(session.shownFrame, -1);
}

// A value history filled by its recorder, one record after every tick: "main.n"
// changes on ticks 100, 200 and 250, "main.still" never.
class TimeLane : public TimePane {
 protected:
  void SetUp() override {
    TimePane::SetUp();
    pane.setSize(700, 200);
    setMain(session,
            "n = 0\nstill = 5\nticks = 0\n"
            "def update():\n"
            "    global ticks, n\n"
            "    ticks += 1\n"
            "    if ticks == 100 or ticks == 200 or ticks == 250:\n"
            "        n += 1\n");
    session.run(0);
    while (session.frame < 350) session.advance();
  }
};

TEST_F(TimeLane, AValueThatNeverChanges) {
  session.pickValue("main.still");
  EXPECT_TRUE(draws(frame(), "No change in the frames kept"));
  EXPECT_TRUE(disabled("time.lane.previous-change"));
  EXPECT_TRUE(disabled("time.lane.next-change"));
  EXPECT_TRUE(draws(frame(), "main.still"));
}

TEST_F(TimeLane, AValueThatChangedStepsFromChangeToChange) {
  session.pickValue("main.n");
  EXPECT_TRUE(draws(frame(), "changed on 3 of the 300 frames kept \u00B7 last at 250"));
  EXPECT_TRUE(disabled("time.lane.next-change"));
  press("time.lane.previous-change");
  EXPECT_EQ(session.shownFrame, 250);
  press("time.lane.previous-change");
  EXPECT_EQ(session.shownFrame, 200);
  EXPECT_FALSE(disabled("time.lane.next-change"));
  press("time.lane.next-change");
  EXPECT_EQ(session.shownFrame, 250);
  // The track is shorter by the lane.
  float rect[4];
  pane.trackRect(rect);
  EXPECT_EQ(rect[3], 200 - 10 - 38);
}

TEST_F(TimeLane, ClearingTheFollowedNameRemovesTheLane) {
  session.pickValue("main.n");
  frame();
  ASSERT_TRUE(pane.hasLane());
  session.pickValue("");
  frame();
  EXPECT_FALSE(pane.hasLane());
  EXPECT_EQ(targetNamed(pane, "time.lane.previous-change"), nullptr);
  session.pickValue("main.unknown");  // a name the history does not hold
  frame();
  EXPECT_EQ(targetNamed(pane, "time.lane.next-change"), nullptr);
}

}  // namespace
