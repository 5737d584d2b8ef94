// The guide pane as a person uses it: the step rows, Previous, Next and Close,
// the done box and its words, links in step texts, buttons on a narrow pane and
// the scrolling that keeps the current step in view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/home/guide/tests/guide_fixture.h"

namespace {

using tvu_guide_test::GuideTest;

class Pane : public GuideTest {
 protected:
  void setGuide(const std::string& json) {
    ASSERT_TRUE(view.setGuide(json.c_str(), static_cast<uint32_t>(json.size())));
    frame();
  }
};

constexpr const char* kLinks = R"({"title":"Links","steps":[
  {"title":"One","text":"Go to [four](#step-4), [nine](#step-9), [odd](#step-x), [a page](httpx:x), [the site](https://example.com/a) or [world](/reference/tavlo/world)."},
  {"title":"Two","done":"run"},{"title":"Three"},{"title":"Four"}]})";

TEST_F(Pane, NextPassesAConditionWithoutTickingItAndTicksAStepWithout) {
  setGuide(R"({"title":"G","steps":[{"title":"A","done":"run"},{"title":"B"},{"title":"C","done":"pause"}]})");
  ASSERT_TRUE(press("guide.previous"));  // disabled on the first step: nothing
  EXPECT_EQ(view.current, 0u);
  ASSERT_TRUE(press("guide.next"));
  EXPECT_EQ(view.progress(), R"({"current":1,"done":[],"guide":"g"})");
  ASSERT_TRUE(press("guide.next"));
  EXPECT_EQ(view.progress(), R"({"current":2,"done":[1],"guide":"g"})");
  // The last step has Close in place of Next.
  EXPECT_EQ(target("guide.next"), nullptr);
  ASSERT_NE(target("guide.close"), nullptr);
  ASSERT_TRUE(press("guide.step.0"));
  EXPECT_EQ(view.current, 0u);
  EXPECT_NE(target("guide.step.1")->flags & tvu::kTargetChecked, 0u);
  EXPECT_EQ(target("guide.step.2")->flags & tvu::kTargetChecked, 0u);
}

TEST_F(Pane, CloseAsksTheWindowRootToCloseThePaneAndChangesNothingElse) {
  view.openAt(3);
  frame();
  frame();
  const std::string before = view.progress();
  ASSERT_TRUE(press("guide.close"));
  EXPECT_EQ(openRequest(), "14 guide.close");
  EXPECT_EQ(view.progress(), before);
}

TEST_F(Pane, TheDoneBoxNamesAnOpenStepOrShowsTheBadge) {
  // The last step has no condition: reaching it ticks it at the next build.
  restore(R"({"current":3,"done":[0,2]})");
  frame();
  frame();
  EXPECT_EQ(view.progress(), R"({"current":3,"done":[0,2,3],"guide":"first-steps"})");
  ASSERT_NE(target("guide.done"), nullptr);
  EXPECT_STREQ(view.targets.text(target("guide.done")->label), "You reached the end.");
  EXPECT_EQ(view.doneWords(), "[Step 2](#step-2) is still open.");
  EXPECT_FLOAT_EQ(view.badgeRadius, 0);
  ASSERT_TRUE(follow("guide#step-2"));
  EXPECT_EQ(view.current, 1u);
  EXPECT_EQ(target("guide.done"), nullptr);  // the box belongs to the last step's block

  restore(R"({"current":3,"done":[0,1,2,3]})");
  frame();
  EXPECT_STREQ(view.targets.text(target("guide.done")->label), "Guide done");
  EXPECT_EQ(view.doneWords(), "You did all 4 steps.");
  EXPECT_GT(view.badgeRadius, 0);
  EXPECT_NE(shown().find("You did all 4 steps."), std::string::npos);

  setGuide(R"({"title":"One","next":"Next, [the platformer](guides/platformer).","steps":[{"title":"Only"}]})");
  frame();
  EXPECT_EQ(view.doneWords(), "You did 1 step. Next, [the platformer](guides/platformer).");
}

TEST_F(Pane, StepLinksMoveBetweenStepsAndOtherLinksAskTheWindowRoot) {
  setGuide(kLinks);
  const struct {
    const char* link;
    std::string request;
    uint32_t current;
  } cases[] = {
      {"guide#step-9", "", 0},
      {"guide#step-x", "", 0},
      {"httpx:x", "3 httpx:x", 0},
      {"https://example.com/a", "5 https://example.com/a", 0},
      {"reference/tavlo/world", "3 reference/tavlo/world", 0},
      {"guide#step-4", "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    view.openKind = 0;
    ASSERT_TRUE(follow(c.link));
    EXPECT_EQ(openRequest(), c.request);
    EXPECT_EQ(view.current, c.current);
  }
}

TEST_F(Pane, OnANarrowPaneThePrimaryButtonMovesToASecondRow) {
  const auto rows = [&](float width) {
    view.setSize(width, 700);
    frame();
    return target("guide.next")->y0 - target("guide.previous")->y0;
  };
  EXPECT_FLOAT_EQ(rows(320), 0);
  EXPECT_GT(rows(160), 0);
  EXPECT_LE(target("guide.next")->x1, 160 - 16);
}

TEST_F(Pane, AWrappedStepTitleMakesItsRowTaller) {
  setGuide(R"({"title":"G","steps":[{"title":"Short"},{"title":"A title far too long to stand on one line of a pane"}]})");
  const float first = target("guide.step.0")->y1 - target("guide.step.0")->y0;
  const float second = target("guide.step.1")->y1 - target("guide.step.1")->y0;
  EXPECT_FLOAT_EQ(first, 32);
  EXPECT_GT(second, first);
}

TEST_F(Pane, TheCurrentStepIsScrolledIntoViewButNeverAtTheFirstLayout) {
  std::string long_text;
  for (int i = 0; i < 30; ++i) long_text += "A sentence of the step that takes a line. ";
  setGuide(R"({"title":"G","steps":[{"title":"A","done":"run","text":")" + long_text +
           R"("},{"title":"B","text":")" + long_text + R"("},{"title":"C"}]})");
  view.setSize(320, 300);
  frame();
  EXPECT_FLOAT_EQ(view.scrollY, 0);  // the first layout only remembers

  // The step becomes done while current: its buttons come into view.
  project.setRunState(tvu::kRunRunning);
  frame();
  ASSERT_TRUE(view.doneSteps[0]);
  const tvu::Target* next = target("guide.next");
  EXPECT_GT(view.scrollY, 0);
  EXPECT_LE(next->y1, view.scrollY + view.height);
  EXPECT_GE(next->y0, view.scrollY);

  // Moving to another step shows its block from the top when it is taller than the pane.
  ASSERT_TRUE(press("guide.next"));
  EXPECT_FLOAT_EQ(view.scrollY, view.blockTop - 8);
  view.setScroll(0);
  ASSERT_TRUE(press("guide.step.0"));
  EXPECT_FLOAT_EQ(view.scrollY, view.blockTop - 8);
}

}  // namespace
