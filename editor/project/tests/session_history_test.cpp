// The snapshot ring: 300 frames at most, the oldest dropped first, the budget
// re-read by every tick (also while paused) and never dropping the newest frame,
// a busy frame's draw buffers not carried into the quiet frames that reuse its
// slot, and the byte counters always the sum of what is kept.
#include <gtest/gtest.h>

#include "editor/prefs/prefs.h"
#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::game::kHistoryFrames;
using tvu::game::Session;
using tvu_project_test::setText;

uint64_t budget = ~uint64_t{0};

class SessionHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    budget = ~uint64_t{0};
    session.budgetReader = [] { return budget; };
  }

  void runMain(std::string_view source) {
    setText(session, "main.py", source);
    session.run(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) session.advance();
  }
  // The counters agree with the slots they count.
  void expectCountersMatchSlots() {
    uint64_t bytes = 0;
    uint64_t drawn = 0;
    uint32_t used = 0;
    for (const tvu::game::Snapshot& slot : session.snapshots) {
      if (!slot.used) continue;
      ++used;
      bytes += slot.bytes;
      drawn += tvu::game::drawnListBytes(slot.drawn);
    }
    EXPECT_EQ(session.snapshotBytes, bytes);
    EXPECT_EQ(session.drawnBytes, drawn);
    EXPECT_EQ(used, session.hasHistory ? session.historyLast - session.historyFirst + 1 : 0);
  }

  Session session;
};

TEST_F(SessionHistory, ThreeHundredAndOneTicksKeepTheNewestThreeHundred) {
  runMain("def update():\n  pass\n");
  ticks(kHistoryFrames);  // with run's own tick, 301
  ASSERT_EQ(session.frame, kHistoryFrames);
  EXPECT_TRUE(session.hasHistory);
  EXPECT_EQ(session.historyFirst, 1u);
  EXPECT_EQ(session.historyLast, kHistoryFrames);
  EXPECT_EQ(session.snapshots[0].frame, kHistoryFrames);  // in the first frame's slot
  EXPECT_TRUE(session.snapshots[0].used);
  EXPECT_EQ(session.worldAt(0), nullptr);
  ASSERT_NE(session.worldAt(1), nullptr);
  expectCountersMatchSlots();
  EXPECT_GT(session.frameBytes(kHistoryFrames), sizeof(World));

  // A new run starts an empty history.
  session.run(0);
  EXPECT_EQ(session.historyFirst, 0u);
  EXPECT_EQ(session.historyLast, 0u);
  expectCountersMatchSlots();
}

TEST_F(SessionHistory, ALowerBudgetDropsTheOldestAtTheNextTickEvenWhilePaused) {
  runMain("def update():\n  pass\n");
  ticks(20);
  session.setPaused(true);
  session.showFrame(3);
  ASSERT_EQ(session.shownFrame, 3);
  const uint64_t oneFrame = session.frameBytes(20);
  // The recorded globals count against the budget too; they do not change here.
  budget = oneFrame * 5 + session.valueHistory.totalBytes;
  const uint32_t generation = session.generation;

  session.tick(1000);
  EXPECT_EQ(session.historyLast, 20u);
  EXPECT_LE(session.snapshotBytes + session.valueHistory.totalBytes, budget);
  EXPECT_GE(session.historyFirst, 15u);
  EXPECT_LE(session.historyFirst, 16u);
  // The shown frame fell out and moves to the new oldest one.
  EXPECT_EQ(session.shownFrame, static_cast<int32_t>(session.historyFirst));
  EXPECT_GT(session.generation, generation);
  // Dropping for the budget gives the memory back.
  EXPECT_EQ(session.snapshots[5].world.liveCount, 0u);
  EXPECT_EQ(session.snapshots[5].world.capacity, kTvInitialWorldCapacity);
  expectCountersMatchSlots();

  // A budget of 0 keeps only the newest frame, whatever it costs.
  budget = 0;
  session.tick(1001);
  EXPECT_EQ(session.historyFirst, 20u);
  EXPECT_EQ(session.historyLast, 20u);
  expectCountersMatchSlots();
  session.setPaused(false);
  ticks(3);
  EXPECT_EQ(session.historyFirst, 23u);
  EXPECT_EQ(session.historyLast, 23u);
}

TEST_F(SessionHistory, DroppingFramesWhileRunningMovesTheGenerationKeepingThemDoesNot) {
  runMain("def update():\n  pass\n");
  ticks(20);
  ASSERT_EQ(session.shownFrame, -1);  // live: the shown frame never moves
  const uint32_t generation = session.generation;
  session.tick(1000);  // starts the clock: no step, nothing over the budget
  EXPECT_EQ(session.generation, generation);

  budget = session.frameBytes(20) * 5;
  session.tick(1000);  // no step due either; only the history changes
  EXPECT_GT(session.historyFirst, 0u);
  EXPECT_GT(session.generation, generation);
}

TEST_F(SessionHistory, TheBudgetComesFromThePreferenceWithoutAReader) {
  session.budgetReader = nullptr;
  session.tick(1);
  EXPECT_EQ(session.historyBudgetInForce, tvu::prefs::historyBudgetBytes());
}

TEST_F(SessionHistory, ABusyFramesDrawBuffersDoNotStayInTheQuietFramesAfterIt) {
  runMain(
      "count = [0]\n"
      "def update():\n"
      "  count[0] += 1\n"
      "  lines = 2000 if count[0] == 2 else 1\n"
      "  for i in range(lines):\n"
      "    draw.line(0, 0, i, 10, color=Color(1, 1, 1))\n");
  ticks(3);
  const tvu::game::Snapshot& busySlot = session.snapshots[2];
  ASSERT_EQ(busySlot.frame, 2u);
  const uint64_t busyBytes = tvu::game::drawnListBytes(busySlot.drawn);
  ASSERT_GE(busySlot.drawn.compact.size() + busySlot.drawn.full.size(), 2000u);
  // Frame 302 reuses the busy frame's slot and draws one line.
  ticks(kHistoryFrames);
  ASSERT_EQ(busySlot.frame, kHistoryFrames + 2);
  const size_t kept = busySlot.drawn.compact.size() + busySlot.drawn.full.size();
  EXPECT_EQ(kept, 1u);
  EXPECT_LE(busySlot.drawn.compact.capacity() + busySlot.drawn.full.capacity(), 4 * kept);
  EXPECT_LT(tvu::game::drawnListBytes(busySlot.drawn) * 100, busyBytes);
  expectCountersMatchSlots();
}

TEST_F(SessionHistory, RecordingTheSameFrameAgainCountsItsSlotOnce) {
  runMain("def update():\n  pass\n");
  ticks(4);
  const uint64_t before = session.snapshotBytes;
  session.record();
  session.record();
  EXPECT_EQ(session.snapshotBytes, before);
  EXPECT_EQ(session.historyFirst, 0u);
  EXPECT_EQ(session.historyLast, 4u);
  expectCountersMatchSlots();
}

TEST_F(SessionHistory, PickedValueMovesTheGenerationOnceAndHasNoChangeToFind) {
  runMain("def update():\n  pass\n");
  EXPECT_EQ(session.valueChangeFrom(-1), -1);  // nothing picked
  const uint32_t generation = session.generation;
  session.pickValue("score");
  session.pickValue("score");
  EXPECT_EQ(session.generation, generation + 1);
  // No global is named so: no change to find.
  EXPECT_EQ(session.valueChangeFrom(1), -1);
  EXPECT_FALSE(session.showValueChange(-1));
}

}  // namespace
