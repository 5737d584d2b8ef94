// The view factory and the KitBoard's layout rules that the host cannot see
// through the C calls: narrow boards, touch, the scroll indicator and which
// section layer a hover rebuilds.
#include "editor/kit/kit_board.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/kit/chrome_services.h"
#include "editor/kit/pane_placeholder.h"
#include "editor/kit/view_factory.h"

namespace tvu {
namespace {

// Checks how views are made per kind and how the board lays itself out, by building real frames
// and reading their layers, the board's fields and its click targets. The fixture holds one board
// of 800 by 600 points and a clock that moves on with each frame. Targets, section rectangles and
// the content height are read after a call to frame(), since a change of size, touch or scroll
// shows up in the next frame. The factory test works apart from the fixture and swaps the
// process-wide services for a while, with Blank as the view its maker returns.
class Blank : public View {
 public:
  void build(double) override {}
};

TEST(ViewFactory, MakesTheBoardItselfAndAsksTheWindowForOtherKinds) {
  std::unique_ptr<View> board(createView(TVU_VIEW_KIT));
  EXPECT_NE(dynamic_cast<KitBoard*>(board.get()), nullptr);
  EXPECT_EQ(createView(TVU_VIEW_CODE), nullptr);

  // The services are shared by the whole process, so they are saved here and put back below;
  // otherwise later tests would get Blank views for the code kind.
  const ChromeServices saved = chromeServices();
  ChromeServices services = saved;
  // Answers for the code kind only, so the null for the sprite kind below shows that the maker's
  // refusal reaches the caller.
  services.makeView = [](uint32_t kind) -> View* { return kind == TVU_VIEW_CODE ? new Blank() : nullptr; };
  setChromeServices(services);
  std::unique_ptr<View> code(createView(TVU_VIEW_CODE));
  EXPECT_NE(dynamic_cast<Blank*>(code.get()), nullptr);
  EXPECT_EQ(createView(TVU_VIEW_SPRITE), nullptr);
  std::unique_ptr<View> again(createView(TVU_VIEW_KIT));  // the board never goes through the window
  EXPECT_NE(dynamic_cast<KitBoard*>(again.get()), nullptr);
  setChromeServices(saved);

  std::unique_ptr<View> pane(createPanePlaceholder(11));
  EXPECT_EQ(static_cast<PanePlaceholder*>(pane.get())->paneKind, 11u);
}

class KitBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board.init(TVU_VIEW_KIT, nullptr);
    board.setDark(false);
    board.setSize(800, 600);
  }
  const TVUFrame* frame() { return board.buildFrame(now += 0.1); }
  // The name has to be one the board knows, as the result of find serves as an index right away.
  // The reference points into the board's table and is not a copy.
  const Target& target(const char* name) { return board.targets.targets[board.targets.find(targetId(name))]; }
  // Null means that the frame has no layer with this id, which is how the scroll test sees that
  // the indicator is gone.
  static const TVULayer* layer(const TVUFrame* f, uint32_t id) {
    for (uint32_t i = 0; i < f->layer_count; ++i) {
      if (f->layers[i].id == id) return &f->layers[i];
    }
    return nullptr;
  }

  KitBoard board;
  double now = 1;
};

TEST_F(KitBoardTest, ANarrowBoardKeepsTwoHundredPointsOfSection) {
  board.setSize(150, 600);
  frame();
  for (const auto& s : board.sections) {
    // Margins of 24 would leave only 150 - 48 = 102 points, so the section keeps its 200 and runs
    // from 24 to 224, past the board's right edge.
    EXPECT_EQ(s[0], 24);
    EXPECT_EQ(s[2], 224);
  }
  board.setTouch(true);
  frame();
  EXPECT_EQ(board.sections[0][0], 20);
  EXPECT_EQ(board.sections[0][2], 220);
  // The touch margin of 20 plus an inset of 16 inside the section.
  EXPECT_EQ(target("kit.button.run").x0, 36);
  EXPECT_EQ(target("kit.button.run").y1 - target("kit.button.run").y0, 44);
}

TEST_F(KitBoardTest, SectionsStackAndTheContentEndsAMarginBelowTheLast) {
  frame();
  for (uint32_t i = 1; i < KitBoard::kSectionCount; ++i) {
    // A section is left, top, right, bottom: this top lies 16 points under the bottom of the one
    // before.
    EXPECT_EQ(board.sections[i][1], board.sections[i - 1][3] + 16) << i;
  }
  EXPECT_EQ(board.contentHeight, board.sections[5][3] + 24);
  // The live buttons wrap to a second line when the row is too narrow for them.
  board.setSize(300, 600);
  frame();
  // Run, Share and Show All end at 250; Delete (66 wide) would pass 260.
  EXPECT_EQ(target("kit.button.delete").x0, 40);
  // One button height of 28 and a gap of 8 between the two lines of buttons.
  EXPECT_EQ(target("kit.button.delete").y0, target("kit.button.run").y0 + 28 + 8);
  EXPECT_EQ(target("kit.button.export").y0, target("kit.button.delete").y0);
  // The section grows with the wrapped line: it ends 16 points below the lower buttons.
  EXPECT_EQ(board.sections[0][3], target("kit.button.delete").y1 + 16);
}

TEST_F(KitBoardTest, ScrollIndicatorFollowsTheScrollAndDisappearsWhenAllFits) {
  const TVUFrame* f = frame();
  const float content = board.contentHeight;
  const TVULayer* indicator = layer(f, KitBoard::kIndicatorLayer);
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->flags & TVU_LAYER_VOLATILE);
  ASSERT_EQ(indicator->command_count, 1u);
  // The thumb takes the share of the 600 point track that the view takes of the content: content
  // of 1200 would give 300. It is drawn 2 points short at both ends.
  const float thumb = 600 * 600 / content;
  EXPECT_FLOAT_EQ(indicator->commands[0].y0, 2);
  EXPECT_FLOAT_EQ(indicator->commands[0].y1, thumb - 2);
  EXPECT_FLOAT_EQ(indicator->commands[0].x0, 800 - 6);
  // A quarter of the text colour's alpha, rounded to nearest: 255 gives 63 + 1 = 64.
  EXPECT_EQ(indicator->commands[0].color & 0xFF,
            (board.theme->text & 0xFF) / 4 + ((board.theme->text & 0xFF) % 4 >= 2));

  // The furthest scroll, at which the thumb has to reach the bottom of the track, less its 2
  // points.
  board.setScroll(content - 600);
  indicator = layer(frame(), KitBoard::kIndicatorLayer);
  EXPECT_FLOAT_EQ(indicator->commands[0].y1, 600 - 2);

  // Only the height changes, as another width could wrap the buttons differently and alter the
  // content height being compared.
  board.setSize(800, content + 10);
  EXPECT_EQ(layer(frame(), KitBoard::kIndicatorLayer), nullptr);
}

TEST_F(KitBoardTest, HoveringAControlRebuildsOnlyItsSection) {
  const TVUFrame* f = frame();
  uint32_t before[KitBoard::kSectionCount];
  // Kept as numbers, because the layers of this frame need not outlast the next buildFrame.
  for (uint32_t i = 0; i < KitBoard::kSectionCount; ++i) before[i] = layer(f, 100 + i)->generation;
  const Target& swatch = target("kit.swatch.3");
  TVUEvent move{};
  move.kind = TVU_EVENT_MOVE;
  move.x = (swatch.x0 + swatch.x1) / 2;
  move.y = (swatch.y0 + swatch.y1) / 2;
  board.handleEvent(move);
  f = frame();
  for (uint32_t i = 0; i < KitBoard::kSectionCount; ++i) {
    // The swatches are in section 2, so its generation goes up by exactly one and the others stay
    // as they were.
    EXPECT_EQ(layer(f, 100 + i)->generation, before[i] + (i == 2)) << "section " << i;
  }
}

TEST_F(KitBoardTest, EveryClickIsCountedWithItsControl) {
  frame();
  const Target close = target("kit.sheet.close");
  EXPECT_TRUE(board.activate(close, kActionPress));
  EXPECT_EQ(board.activations, 1u);
  EXPECT_EQ(board.lastControl, uint32_t{KitBoard::kSheetClose});
  // The frame built above has cleared the flag, so a press that changes nothing in the layout must
  // leave it clear, though it is still counted.
  EXPECT_FALSE(board.needsLayout);  // nothing to lay out again
  EXPECT_TRUE(board.activate(target("kit.row.3"), kActionPress));
  EXPECT_EQ(board.activations, 2u);
  EXPECT_EQ(board.row, 3u);
  EXPECT_TRUE(board.needsLayout);
}

}  // namespace
}  // namespace tvu
