// The code view's text pointer: clicks, word and line selection, gutter
// clicks, drags past the code area and touch taps and pans.
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

class CodePointerTest : public CodeViewTest {
 protected:
  // x and y of a line and byte column at the fixed metrics (7 points a byte, 20 a line).
  static float x_at(int32_t column) { return kTextLeft + 7.0f * static_cast<float>(column) + 1; }
  // Ten points down is the middle of a line of 20, as the 1 in x_at puts the pointer just inside
  // its column, so neither sits on a boundary.
  static float y_at(int32_t line) { return kTopPadding + 20.0f * static_cast<float>(line) + 10; }

  // `time` stays 0 unless given. Mouse tests can leave it so, but touch tests pass rising times,
  // because the movement after a pan depends on its speed.
  bool send(uint32_t kind, float x, float y, uint32_t clicks = 1, uint32_t modifiers = 0,
            uint32_t pointer = TVU_POINTER_MOUSE, double time = 0) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.clicks = clicks;
    e.modifiers = modifiers;
    e.pointer = pointer;
    e.time = time;
    return view.handleEvent(e);
  }
};

TEST_F(CodePointerTest, DoubleAndTripleClicksSelectWordsAndLinesAndDragsExtendByThem) {
  view.set_text("alpha beta gamma delta\nnext line");
  send(TVU_EVENT_PRESS, x_at(12), y_at(0), 2);  // in "gamma"
  EXPECT_EQ(view.editor.anchor, (Pos{0, 11}));
  EXPECT_EQ(view.editor.caret, (Pos{0, 16}));
  // Dragging back over "alpha" keeps "gamma" and takes whole words.
  send(TVU_EVENT_DRAG, x_at(2), y_at(0), 2);
  // The anchor moves to the far end of "gamma", 16, so that the word first clicked stays selected
  // when the drag goes left. Going right again puts it back at 11.
  EXPECT_EQ(view.editor.anchor, (Pos{0, 16}));
  EXPECT_EQ(view.editor.caret, (Pos{0, 0}));
  // Forward over "delta".
  send(TVU_EVENT_DRAG, x_at(19), y_at(0), 2);
  EXPECT_EQ(view.editor.anchor, (Pos{0, 11}));
  EXPECT_EQ(view.editor.caret, (Pos{0, 22}));
  send(TVU_EVENT_RELEASE, x_at(19), y_at(0));

  send(TVU_EVENT_PRESS, x_at(3), y_at(0), 3);
  EXPECT_EQ(view.editor.anchor, (Pos{0, 0}));
  // A triple click takes the line break too, so the caret ends at the start of the next line.
  EXPECT_EQ(view.editor.caret, (Pos{1, 0}));
  send(TVU_EVENT_RELEASE, x_at(3), y_at(0));
}

TEST_F(CodePointerTest, ShiftClickInTheGutterExtendsToTheEndOfTheLine) {
  view.set_text("one\ntwo\nthree\nfour");
  send(TVU_EVENT_PRESS, x_at(1), y_at(0));
  send(TVU_EVENT_RELEASE, x_at(1), y_at(0));
  send(TVU_EVENT_PRESS, 10, y_at(2), 1, TVU_MOD_SHIFT);
  EXPECT_EQ(view.editor.anchor, (Pos{0, 1}));
  EXPECT_EQ(view.editor.caret, (Pos{3, 0}));
}

TEST_F(CodePointerTest, ADragAboveTheCodeAreaScrollsUpAtMostSixteenPointsAnEvent) {
  view.set_text(numbered_lines(200));
  // Scrolled down first, so there is room to move up by the full amount.
  view.scroll_to(0, 400);
  send(TVU_EVENT_PRESS, x_at(2), 300);
  const float before = view.scroll_y;
  send(TVU_EVENT_DRAG, x_at(2), -100);
  EXPECT_FLOAT_EQ(view.scroll_y, before - 16);
  // Within the limit the step equals the distance above the area: 5 points here, where 100 was cut
  // to 16.
  send(TVU_EVENT_DRAG, x_at(2), -5);
  EXPECT_FLOAT_EQ(view.scroll_y, before - 16 - 5);
}

TEST_F(CodePointerTest, TouchTapsMoveTheCaretOnReleaseAndPansKeepMoving) {
  view.set_text(numbered_lines(200));
  send(TVU_EVENT_PRESS, x_at(3), y_at(2), 1, 0, TVU_POINTER_TOUCH, 0);
  // The press alone leaves the caret, since it could still turn into a pan.
  EXPECT_EQ(view.editor.caret, (Pos{0, 0}));
  send(TVU_EVENT_DRAG, x_at(3) + 6, y_at(2) + 6, 1, 0, TVU_POINTER_TOUCH, 0.02);  // within 10 points
  // Six points each way is about 8.5 in all, so this is still a tap. The release is 28 points into
  // the text, the edge of column 4, yet column 3 is expected: the place of the press decides.
  send(TVU_EVENT_RELEASE, x_at(3) + 6, y_at(2) + 6, 1, 0, TVU_POINTER_TOUCH, 0.04);
  EXPECT_EQ(view.editor.caret, (Pos{2, 3}));

  send(TVU_EVENT_PRESS, x_at(2), y_at(1), 2, 0, TVU_POINTER_TOUCH, 1.0);
  send(TVU_EVENT_RELEASE, x_at(2), y_at(1), 2, 0, TVU_POINTER_TOUCH, 1.02);
  EXPECT_EQ(view.editor.anchor, (Pos{1, 0}));
  EXPECT_EQ(view.editor.caret, (Pos{1, 4}));

  const Pos caret = view.editor.caret;
  send(TVU_EVENT_PRESS, x_at(2), 500, 1, 0, TVU_POINTER_TOUCH, 2.0);
  // 40 points every 0.016 s is a fast pan, still moving at the release, so the view scrolls on by
  // itself when the next frame is built.
  for (int i = 1; i <= 5; ++i) send(TVU_EVENT_DRAG, x_at(2), 500 - 40.0f * i, 1, 0, TVU_POINTER_TOUCH, 2.0 + 0.016 * i);
  send(TVU_EVENT_RELEASE, x_at(2), 260, 1, 0, TVU_POINTER_TOUCH, 2.09);
  EXPECT_GT(view.scroll_y, 100);
  EXPECT_EQ(view.editor.caret, caret);  // a pan moves no caret
  EXPECT_TRUE(view.scrolling());
  const float released = view.scroll_y;
  view.buildFrame(2.2);
  EXPECT_GT(view.scroll_y, released);
}

}  // namespace
}  // namespace tvu::code::test

namespace tvu::code::test {
namespace {

// Clicks on the view's own controls reach their actions.
TEST_F(CodePointerTest, ClicksOnTheFindBarAndAnErrorRowsCloseButtonAct) {
  view.set_text("# A a\nx = p\na = 1");
  frame(1.0);
  ASSERT_TRUE(has_target("code.error.1.close"));
  view.edit_action(4);
  view.fieldEnd(view.fieldSerial, "a", kFieldReturn);
  ASSERT_EQ(view.find.matches.size(), 3u);
  const auto click = [&](const char* id) {
    // An earlier click may have moved or removed controls, so the targets are brought up to date
    // before the lookup.
    view.ensureLayout();
    const int32_t t = view.targets.find(targetId(id));
    // A failed ASSERT leaves this lambda and not the whole test, so the checks after the call
    // still run.
    ASSERT_GE(t, 0) << id;
    const Target& target = view.targets.targets[t];
    // The centre is worked out before the press is sent, because handling it can rebuild the list
    // that `target` refers to.
    const float x = (target.x0 + target.x1) / 2;
    const float y = (target.y0 + target.y1) / 2;
    send(TVU_EVENT_PRESS, x, y);
    send(TVU_EVENT_RELEASE, x, y);
  };
  click("code.find.case");
  EXPECT_TRUE(view.find.options.match_case);
  EXPECT_EQ(view.find.matches.size(), 2u);  // "A" no longer counts
  click("code.find.next");
  EXPECT_EQ(view.editor.anchor, (Pos{2, 0}));
  click("code.error.1.close");
  // Closing the row leaves the find bar open, and its own close button is used next.
  EXPECT_TRUE(view.editor.layout.extra.empty());
  click("code.find.close");
  EXPECT_FALSE(view.find.shown);
}

}  // namespace
}  // namespace tvu::code::test
