// The project session state: which changes raise which generations and counters.
#include <gtest/gtest.h>

#include <string>

#include "editor/window/pane_kinds.h"
#include "editor/window/project_session.h"

namespace tvu {
namespace {

class ProjectSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session.init(nullptr); }
  void TearDown() override { session.destroy(); }
  ProjectSession session;
};

TEST_F(ProjectSessionTest, GenerationsAfterInit) {
  EXPECT_EQ(session.generationFor(3), 32u);
  EXPECT_EQ(session.generationFor(2), 1u);
  EXPECT_EQ(session.generationFor(1), 1u);
  EXPECT_EQ(session.generationFor(0), 0u);
  EXPECT_EQ(session.allocator, defaultAllocator());
  EXPECT_EQ(session.owner, nullptr);
  EXPECT_EQ(session.pickedName[0], '\0');
}

TEST_F(ProjectSessionTest, RunStateTransitionsRaiseTheirCounters) {
  for (uint32_t state : {kRunRunning, kRunPaused, kRunRunning, kRunStopped}) session.setRunState(state);
  EXPECT_EQ(session.runs, 1u);
  EXPECT_EQ(session.pauses, 1u);
  EXPECT_EQ(session.pausesWhileRunning, 1u);
  EXPECT_EQ(session.runGeneration, 5u);

  session.setRunState(kRunPaused);
  session.setRunState(kRunPaused);  // the same state again
  session.setRunState(3);           // no such state
  EXPECT_EQ(session.pauses, 2u);
  EXPECT_EQ(session.pausesWhileRunning, 1u);
  EXPECT_EQ(session.runs, 1u);
  EXPECT_EQ(session.runGeneration, 6u);
}

TEST_F(ProjectSessionTest, StartingOrPausingFromStoppedClearsTheCodeChangedFlag) {
  session.codeChanged = 1;
  session.setRunState(kRunPaused);
  EXPECT_EQ(session.codeChanged, 0);
  session.codeChanged = 1;
  session.setRunState(kRunRunning);  // from paused: the old code still runs
  EXPECT_EQ(session.codeChanged, 1);
  session.setRunState(kRunStopped);
  EXPECT_EQ(session.codeChanged, 0);
}

TEST_F(ProjectSessionTest, FramePickAndSelection) {
  session.setFrame(0);
  EXPECT_EQ(session.runGeneration, 1u);
  session.setFrame(7);
  EXPECT_EQ(session.runGeneration, 2u);

  // An id of 0 stores no name, so the passed name differs again on every call.
  session.pick(0, "hero");
  session.pick(0, "hero");
  EXPECT_EQ(session.pickGeneration, 3u);
  EXPECT_STREQ(session.pickedName, "");
  session.pick(4, "hero");
  session.pick(4, "hero");
  EXPECT_EQ(session.pickGeneration, 4u);
  EXPECT_STREQ(session.pickedName, "hero");
  EXPECT_EQ(session.generationFor(kFollowsPick), 4u);  // the run part is 0 without kFollowsRun

  const std::string longName(100, 'x');
  session.pick(5, longName.c_str());
  EXPECT_EQ(std::string(session.pickedName), longName.substr(0, 63));
  session.pick(5, longName.c_str());  // longer than the field: never equal
  EXPECT_EQ(session.pickGeneration, 6u);

  session.selectAsset("hero.png");
  session.selectAsset(nullptr);
  EXPECT_STREQ(session.selectedAsset, "");
  EXPECT_EQ(session.assetGeneration, 3u);
  session.selectAsset(nullptr);
  EXPECT_EQ(session.assetGeneration, 3u);
  const std::string longAsset(200, 'a');
  session.selectAsset(longAsset.c_str());
  EXPECT_EQ(std::string(session.selectedAsset), longAsset.substr(0, 127));
}

}  // namespace
}  // namespace tvu
