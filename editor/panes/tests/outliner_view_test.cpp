// The outliner pane over a real session: the header, the filter field and its
// answers, rows at their depth, picking, and the row limit.
#include <gtest/gtest.h>

#include <string>

#include "editor/panes/outliner_view.h"
#include "editor/panes/tests/pane_fixture.h"
#include "editor/panes/tests/run_game_fixture.h"

namespace {

using tvu::OutlinerView;
using tvu::Target;
using tvu::game::Session;
using tvu_panes_test::click;
using tvu_panes_test::draws;
using tvu_panes_test::gameSource;
using tvu_panes_test::openPane;
using tvu_panes_test::runTo;
using tvu_panes_test::setMain;
using tvu_panes_test::targetNamed;

// Lays an outliner pane out against a real game session and checks the rows it keeps, the text it
// draws and the targets it offers. Rows and targets describe the game only as of the last build,
// so the tests run the script to a frame, call frame() and then read them. filterWith() plays the
// host's part in a text entry and leaves the next build to the caller, while listed() flattens the
// rows into one string. Picking goes the other way, from a click on a row's target into the
// session.
class OutlinerPane : public ::testing::Test {
 protected:
  void SetUp() override { openPane(pane, TVU_VIEW_OUTLINER, 400, 500, &session); }
  const TVUFrame& frame() { return *pane.buildFrame(0); }
  // Two spaces per depth and one line per row let a single comparison check order, depth and names
  // together. It builds nothing, so after a change frame() must run first.
  std::string listed() {
    std::string text;
    for (const OutlinerView::Row& row : pane.rows) text += std::string(row.depth * 2, ' ') + row.name + "\n";
    return text;
  }
  // Asks for the filter field and answers it as the host would.
  void filterWith(const char* text, uint32_t how) {
    // The field's target exists only once a build has laid it out.
    frame();
    const Target* field = targetNamed(pane, "outliner.filter");
    ASSERT_NE(field, nullptr);
    click(pane, field->x0 + 10, (field->y0 + field->y1) / 2);
    // The click itself returns no request; the next frame carries it as a nonzero serial, and that
    // serial must accompany the answer.
    const TVUFrame& f = frame();
    ASSERT_NE(f.field_serial, 0u);
    EXPECT_STREQ(f.field_label, "Filter entities");
    EXPECT_STREQ(f.field_text, pane.filterText.c_str());
    pane.fieldEnd(f.field_serial, text, how);
  }

  // Declared before the pane so that it is destroyed after it: the pane is given this session's
  // address in SetUp().
  Session session;
  OutlinerView pane;
};

TEST_F(OutlinerPane, WithoutAGameItSaysSo) {
  EXPECT_TRUE(draws(frame(), "No game running"));
  // The fixture's pane has a session with nothing run; this one has no session at all, and both
  // must give the same message.
  OutlinerView alone;
  openPane(alone, TVU_VIEW_OUTLINER, 400, 500, nullptr);
  EXPECT_TRUE(draws(*alone.buildFrame(0), "No game running"));
  EXPECT_TRUE(alone.rows.empty());
}

TEST_F(OutlinerPane, TheTreeUnderItsHeader) {
  setMain(session, gameSource());
  runTo(session, 10);
  const TVUFrame& f = frame();
  EXPECT_TRUE(draws(f, "Frame 10 \u00B7 4 entities"));
  EXPECT_EQ(listed(), "world\n  hero\n  entity 3\nCamera\n");
  EXPECT_TRUE(draws(f, "layer 2"));
  EXPECT_TRUE(draws(f, "layer 128 \u00B7 camera"));
  // Row targets are named by entity key, not by position, so the name has to be made from the row
  // itself.
  const Target* hero = targetNamed(pane, ("outliner.row." + std::to_string(tvu::game::keyOf(pane.rows[1].id))).c_str());
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(pane.targets.text(hero->label), "hero");
  EXPECT_STREQ(pane.targets.text(hero->value), "layer 2");
}

TEST_F(OutlinerPane, TheFilterFieldNarrowsByNameAndCancellingKeepsIt) {
  setMain(session, gameSource());
  runTo(session, 10);
  filterWith("HER", tvu::kFieldReturn);
  frame();
  EXPECT_EQ(pane.filterText, "HER");
  EXPECT_EQ(listed(), "  hero\n");  // the child at its depth, without its parent
  // The header counts the rows listed, not the game's entities: 1 here although four exist.
  EXPECT_TRUE(draws(frame(), "Frame 10 \u00B7 1 entity"));

  // Leaving the field applies its text just as Return does.
  filterWith("entity", tvu::kFieldLeft);
  frame();
  EXPECT_EQ(listed(), "  entity 3\n");

  filterWith("nothing", tvu::kFieldCancelled);
  EXPECT_EQ(pane.listedGeneration, 0u);  // listed again on the next build
  EXPECT_EQ(pane.filterText, "entity");
  frame();
  EXPECT_EQ(pane.listedGeneration, session.generation);
  EXPECT_EQ(listed(), "  entity 3\n");
}

TEST_F(OutlinerPane, PressingARowPicksItsEntity) {
  setMain(session, gameSource());
  runTo(session, 10);
  frame();
  const uint64_t hero = tvu::game::keyOf(pane.rows[1].id);
  const std::string name = "outliner.row." + std::to_string(hero);
  const Target* row = targetNamed(pane, name.c_str());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->flags & tvu::kTargetSelected, 0u);
  click(pane, (row->x0 + row->x1) / 2, (row->y0 + row->y1) / 2);
  EXPECT_EQ(session.pickedEntity, hero);
  frame();
  // The build lays the targets out anew, so the row is looked up again instead of reusing the
  // earlier pointer.
  row = targetNamed(pane, name.c_str());
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->flags & tvu::kTargetSelected, 0u);
  // A stale row index picks nothing.
  Target stale = *row;
  // Index 99 lies far past the four rows. The pick is cleared first so that a wrong pick would
  // show, and the press still counts as handled.
  OutlinerView::setTag(stale, OutlinerView::kGroupContent, OutlinerView::kTagRow, 99);
  session.pick(0);
  EXPECT_TRUE(pane.activate(stale, 1));
  EXPECT_EQ(session.pickedEntity, 0u);
}

TEST_F(OutlinerPane, AtMost2000RowsAndTargetsOnlyForThoseInView) {
  setMain(session, "def start():\n    for i in range(2500):\n        world.spawn(name=\"e\" + str(i))\n");
  runTo(session, 3);
  const TVUFrame& f = frame();
  ASSERT_EQ(pane.rows.size(), 2000u);
  EXPECT_TRUE(draws(f, "Frame 3 \u00B7 2000 entities"));
  uint32_t rowTargets = 0;
  for (uint32_t i = 0; i < pane.targets.count; ++i) rowTargets += OutlinerView::tagOf(pane.targets.targets[i]) == 14;
  EXPECT_GT(rowTargets, 0u);
  // 500 / 36 is just under 14 rows, so 20 leaves room for partly visible ones.
  EXPECT_LT(rowTargets, 20u);  // a 500-point pane shows a dozen 36-point rows
  // The height covers all the listed rows, in view or not: 72000 for the rows plus 106 around
  // them, 72106 in total.
  EXPECT_EQ(pane.contentHeight, 2000 * 36 + 32 + 8 + 28 + 30 + 8);
  // Scrolling lays out again without listing again.
  const uint32_t listed = pane.listedGeneration;
  // Row 1000 begins 36000 points below the first row, so this scroll brings it close to the top of
  // the pane.
  pane.setScroll(36 * 1000);
  frame();
  EXPECT_EQ(pane.listedGeneration, listed);
  EXPECT_NE(targetNamed(pane, ("outliner.row." + std::to_string(tvu::game::keyOf(pane.rows[1000].id))).c_str()),
            nullptr);
}

}  // namespace
