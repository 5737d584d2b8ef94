// The game pane base: frame words, go-to requests and their serials, when the
// pane lays itself out and asks for frames, its own bar and its pane menu, and
// what a pane hosted by the window root leaves out.
#include <gtest/gtest.h>

#include <string>

#include "editor/panes/game_pane.h"
#include "editor/panes/tests/pane_fixture.h"

namespace {

using tvu::GamePane;
using tvu::Target;
using tvu_panes_test::click;
using tvu_panes_test::gameScript;
using tvu_panes_test::setText;

const std::string kThin = "\xE2\x80\x89";

// A pane with the base's bar and, below it, a column of content rows.
class ProbePane : public GamePane {
 public:
  void layout() override {
    layouts += 1;
    float right = 0;
    layoutBar(&right);
    barRight = right;
    for (uint32_t i = 0; i < rows; ++i) {
      const float y = barSize + static_cast<float>(i) * 20;
      const int32_t index = targets.add(-1, tvu::kRoleButton, ("row." + std::to_string(i)).c_str(), "Row", 0, y,
                                        width, y + 20, tvu::kActionPress);
      setTag(targets.targets[index], kGroupContent, 9, i);
    }
    contentHeight = barSize + static_cast<float>(rows) * 20;
  }
  void build(double now) override {
    begin(now);
    bool fresh = false;
    drawBar(retained(1, interactionKey(1), 0, nullptr, &fresh));
    finish();
  }
  bool activate(const Target& target, uint32_t how) override {
    activations += 1;
    return GamePane::activate(target, how);
  }
  uint64_t layoutKey() const override { return key; }
  const char* title() const override { return name.c_str(); }
  tvu::kit::Icon icon() const override { return tvu::kit::Icon::Console; }
  bool scrolls() const override { return scrolling; }

  std::string name = "Preview";
  uint32_t rows = 0;
  bool scrolling = false;
  uint64_t key = 0;
  uint32_t layouts = 0;
  uint32_t activations = 0;
  float barRight = 0;
};

class GamePaneTest : public ::testing::Test {
 protected:
  void SetUp() override { open(pane); }

  void open(ProbePane& p) {
    const TVUPlatform fixed{nullptr, nullptr};
    p.init(TVU_VIEW_PREVIEW, &fixed);
    p.setSize(700, 500);
  }

  const Target& tagged(uint32_t tag) {
    const Target* t = pane.findTag(tag, 0);
    EXPECT_NE(t, nullptr);
    static const Target none{};
    return t ? *t : none;
  }

  tvu::game::Session session;
  ProbePane pane;
};

TEST(FrameWords, ThinSpacesGoBetweenGroupsOfThreeDigits) {
  const struct {
    unsigned n;
    std::string text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1" + kThin + "000"},
      {12345, "12" + kThin + "345"},
      {1234567, "1" + kThin + "234" + kThin + "567"},
      {4294967295u, "4" + kThin + "294" + kThin + "967" + kThin + "295"},
  };
  for (const auto& c : cases) EXPECT_EQ(tvu::frameWords(c.n), c.text) << c.n;
}

TEST_F(GamePaneTest, GotoRequestsAreZeroBasedAndShareTheMenuSerials) {
  pane.requestGoto("", 0, 0);
  const TVUFrame* frame = pane.buildFrame(0);
  EXPECT_STREQ(frame->goto_module, "main");
  EXPECT_EQ(frame->goto_line, 0u);
  EXPECT_EQ(frame->goto_column, 0u);
  const uint32_t first = frame->goto_serial;
  EXPECT_NE(first, 0u);

  const TVUMenuItem row{1, 0, TVU_MENU_ENABLED, "Row"};
  pane.requestMenu(&row, 1, 0, 0);
  pane.requestGoto("enemies", 12, 3);
  frame = pane.buildFrame(0);
  EXPECT_STREQ(frame->goto_module, "enemies");
  EXPECT_EQ(frame->goto_line, 11u);
  EXPECT_EQ(frame->goto_column, 2u);
  EXPECT_EQ(frame->menu_serial, first + 1);
  EXPECT_EQ(frame->goto_serial, first + 2);

  pane.requestGoto("main", 5, 0);
  pane.requestGoto("main", 6, 0);
  EXPECT_EQ(pane.buildFrame(0)->goto_serial, first + 4);  // one apart
  // The request stays in every later frame; the host compares serials.
  EXPECT_EQ(pane.buildFrame(0)->goto_line, 5u);
}

TEST_F(GamePaneTest, AttachingTheSameSessionAgainChangesNothing) {
  pane.attachGame(&session);
  pane.buildFrame(0);
  const uint32_t layouts = pane.layouts;
  EXPECT_FALSE(pane.needsFrame());
  pane.attachGame(&session);
  EXPECT_FALSE(pane.needsFrame());
  pane.buildFrame(0);
  EXPECT_EQ(pane.layouts, layouts);

  pane.attachGame(nullptr);  // detaching is a change
  EXPECT_TRUE(pane.needsFrame());
  pane.buildFrame(0);
  EXPECT_EQ(pane.layouts, layouts + 1);
  EXPECT_EQ(pane.game(), nullptr);
}

TEST_F(GamePaneTest, LayoutFollowsTheSizeToAFractionOfAPointAndTheOwnKey) {
  pane.buildFrame(0);
  const uint32_t layouts = pane.layouts;
  pane.buildFrame(0);
  pane.setSize(700, 500);
  pane.buildFrame(0);
  EXPECT_EQ(pane.layouts, layouts);

  pane.setSize(700.25f, 500);
  pane.buildFrame(0);
  EXPECT_EQ(pane.layouts, layouts + 1);

  pane.key = 42;  // the subclass's own key moved, nothing else did
  pane.buildFrame(0);
  EXPECT_EQ(pane.layouts, layouts + 2);
  pane.buildFrame(0);
  EXPECT_EQ(pane.layouts, layouts + 2);
}

TEST_F(GamePaneTest, ARunningGameAsksForFramesAndEveryBuildTicksIt) {
  setText(session, "main.py", gameScript(0));
  pane.attachGame(&session);
  pane.buildFrame(0);
  EXPECT_FALSE(pane.wantsFrame());

  session.run(0);
  EXPECT_TRUE(pane.wantsFrame());
  pane.buildFrame(0);  // the game's clock starts here
  pane.buildFrame(0.1);
  EXPECT_GT(session.frame, 0u);
  EXPECT_TRUE(pane.wantsFrame());  // still running

  session.setPaused(true);
  EXPECT_TRUE(pane.wantsFrame());  // the pause moved the change counter
  const uint32_t frame = session.frame;
  pane.buildFrame(2.0);
  EXPECT_FALSE(pane.wantsFrame());
  EXPECT_EQ(session.frame, frame);  // a paused game does not step
  session.clearConsole();
  EXPECT_TRUE(pane.wantsFrame());  // the console moved
}

TEST_F(GamePaneTest, TheOwnBarHasTheKindAndMoreButtons) {
  pane.buildFrame(0);
  const Target& kind = tagged(GamePane::kTagKind);
  const Target& more = tagged(GamePane::kTagMore);
  // Fixed metrics: 7 points a byte, "Preview" 49 points wide.
  EXPECT_FLOAT_EQ(kind.x0, 6);
  EXPECT_FLOAT_EQ(kind.x1, 105);
  EXPECT_FLOAT_EQ(more.x0, 668);
  EXPECT_FLOAT_EQ(more.x1, 696);
  EXPECT_FLOAT_EQ(kind.y0, 2);
  EXPECT_FLOAT_EQ(kind.y1, 30);
  EXPECT_EQ(GamePane::groupOf(kind), GamePane::kGroupBar);
  EXPECT_FLOAT_EQ(pane.barRight, 700 - 4 - 28 - 4);
  EXPECT_FLOAT_EQ(pane.barSize, 32);

  // The kind button grows with the title.
  pane.name = "Preview of the game";
  pane.key = 1;
  pane.buildFrame(0);
  EXPECT_FLOAT_EQ(tagged(GamePane::kTagKind).x1, 105 + 12 * 7);

  pane.setTouch(true);
  pane.buildFrame(0);
  EXPECT_FLOAT_EQ(pane.barSize, 44);
  EXPECT_FLOAT_EQ(tagged(GamePane::kTagMore).y0, 0);
  EXPECT_FLOAT_EQ(tagged(GamePane::kTagMore).y1, 44);
}

TEST_F(GamePaneTest, ThePaneMenuListsTheWindowsPaneCommandsDisabled) {
  pane.buildFrame(0);
  const Target& more = tagged(GamePane::kTagMore);
  click(pane, (more.x0 + more.x1) / 2, (more.y0 + more.y1) / 2);
  const TVUFrame* frame = pane.buildFrame(0);
  ASSERT_NE(frame->menu_serial, 0u);
  ASSERT_EQ(frame->menu_count, 5u);
  const uint32_t ids[] = {100, 101, 102, 0, 103};
  const char* titles[] = {"Split Right", "Split Below", "Change View", "", "Close Pane"};
  for (uint32_t i = 0; i < 5; ++i) {
    const TVUMenuItem& row = frame->menu_items[i];
    EXPECT_EQ(row.id, ids[i]);
    EXPECT_STREQ(row.title, titles[i]);
    EXPECT_EQ(row.flags & TVU_MENU_ENABLED, 0);
    EXPECT_EQ((row.flags & TVU_MENU_SEPARATOR) != 0, i == 3);
  }
  EXPECT_FLOAT_EQ(frame->menu_x, more.x0);
  EXPECT_FLOAT_EQ(frame->menu_y, more.y1);

  // The kind button opens the same menu.
  const uint32_t serial = frame->menu_serial;
  const Target& kind = tagged(GamePane::kTagKind);
  click(pane, kind.x0 + 4, 16);
  frame = pane.buildFrame(0);
  EXPECT_EQ(frame->menu_serial, serial + 1);
  EXPECT_FLOAT_EQ(frame->menu_x, kind.x0);
}

TEST_F(GamePaneTest, AHostedPaneHasNoBarAndItsPressesActivateNothing) {
  pane.inPane = 1;
  pane.markLayout();
  pane.rows = 1;
  pane.buildFrame(0);
  EXPECT_FLOAT_EQ(pane.barSize, 0);
  EXPECT_EQ(pane.findTag(GamePane::kTagKind, 0), nullptr);
  EXPECT_EQ(pane.findTag(GamePane::kTagMore, 0), nullptr);
  EXPECT_EQ(pane.barControl(7, "probe.extra", "Extra", 100, 140, 0, tvu::kActionPress), -1);
  click(pane, 20, 16);    // where the kind button would be: the content row now
  click(pane, 680, 30);   // where "More" would be: under the row
  EXPECT_EQ(pane.buildFrame(0)->menu_serial, 0u);
  // The row lies right under the top now that no bar takes room.
  const Target* row = pane.findTag(9, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->y0, 0);
}

TEST_F(GamePaneTest, OnlyTheContentOfAScrollingPaneScrollsAndTheBarCoversIt) {
  pane.scrolling = true;
  pane.rows = 40;
  pane.markLayout();
  pane.buildFrame(0);
  const Target& kind = tagged(GamePane::kTagKind);
  EXPECT_EQ(kind.scrolls, 0);
  const Target* row = pane.findTag(9, 3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->scrolls, 1);
  EXPECT_FLOAT_EQ(pane.targets.bandTop, 32);

  pane.setScroll(200);  // row 10 now lies right under the bar
  ASSERT_FLOAT_EQ(pane.scrollY, 200);
  const int32_t onBar = pane.targets.hitAt(300, 20, pane.scrollY, 0);
  EXPECT_EQ(onBar, -1);  // the row scrolled under the bar is not reached there
  const int32_t underBar = pane.targets.hitAt(300, 40, pane.scrollY, 0);
  ASSERT_GE(underBar, 0);
  EXPECT_EQ(GamePane::indexOf(pane.targets.targets[underBar]), 10u);
  EXPECT_EQ(pane.targets.hitAt(20, 16, pane.scrollY, 0), pane.targets.find(tvu::targetId("pane.kind")));

  // A non-scrolling pane keeps every target fixed.
  pane.scrolling = false;
  pane.relayout();
  EXPECT_EQ(pane.findTag(9, 3)->scrolls, 0);
}

}  // namespace
