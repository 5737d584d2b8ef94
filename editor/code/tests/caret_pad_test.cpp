// The caret pad: the motion filter's axis, speeds and turns, the view moving
// its caret by the steps (at most 400 a call), the pad in the tray driven by
// presses and drags, and the caret's position in words.
#include <gtest/gtest.h>

#include "editor/code/caret_pad_motion.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code {
namespace {

TEST(CaretPadMotion, ASmallDragOnlyDecidesNothing) {
  CaretPadMotion m;
  m.begin(0);
  const CaretPadSteps s = m.move(3, 0, 0.1);
  EXPECT_EQ(s.characters + s.words + s.lines, 0);
  EXPECT_EQ(m.axis, kPadAxisNone);
}

TEST(CaretPadMotion, ASlowHorizontalDragMovesACharacterPerTenPoints) {
  CaretPadMotion m;
  m.begin(0);
  EXPECT_EQ(m.move(5, 0, 0.1).characters, 0);  // sets the axis
  ASSERT_EQ(m.axis, kPadAxisHorizontal);
  const CaretPadSteps s = m.move(30, 0, 0.3);  // 150 points a second
  EXPECT_EQ(s.characters, 3);
  EXPECT_EQ(s.words, 0);
  EXPECT_EQ(m.move(-14, 0, 0.5).characters, -1);  // the rest carries
  EXPECT_FLOAT_EQ(m.carry, -0.4f);
}

TEST(CaretPadMotion, FastDragsTakeWordsUntilTheSpeedFalls) {
  CaretPadMotion m;
  m.begin(0);
  m.move(5, 0, 0.01);  // 500 points a second, axis set
  CaretPadSteps s = m.move(36, 0, 0.06);  // 720: smoothed to 577
  EXPECT_TRUE(m.fast);
  EXPECT_EQ(s.words, 1);
  EXPECT_EQ(s.characters, 0);
  // Slower moves of 200 points a second: 445, then 359 stay fast, 303 is not.
  s = m.move(10, 0, 0.11);
  EXPECT_TRUE(m.fast);
  EXPECT_GT(m.speed, 315);
  s = m.move(10, 0, 0.16);
  EXPECT_TRUE(m.fast);
  EXPECT_EQ(s.characters, 0);
  s = m.move(10, 0, 0.21);
  EXPECT_LE(m.speed, 315);
  EXPECT_FALSE(m.fast);
  EXPECT_EQ(s.words, 0);
  EXPECT_NE(s.characters, 0);
}

TEST(CaretPadMotion, VerticalDragsTakeMoreLinesWhenFaster) {
  struct Case {
    float dy;
    double dt;
    int32_t lines;
  };
  const Case cases[] = {
      {18, 0.12, 1},   // 150 points a second: a line per 18 points
      {72, 0.12, 12},  // 600: a line per 6 points
      {90, 0.11, 15},  // faster still: no more than per 6
      {-36, 0.24, -2},
  };
  for (const Case& c : cases) {
    CaretPadMotion m;
    m.begin(0);
    m.move(0, c.dy > 0 ? 5 : -5, 0.2);
    ASSERT_EQ(m.axis, kPadAxisVertical);
    EXPECT_EQ(m.move(0, c.dy, 0.2 + c.dt).lines, c.lines) << c.dy;
  }
}

TEST(CaretPadMotion, ADragThatTurnsVerticalSwitchesToLines) {
  CaretPadMotion m;
  m.begin(0);
  m.move(5, 0, 0.1);
  ASSERT_EQ(m.axis, kPadAxisHorizontal);
  EXPECT_EQ(m.move(1, 4, 0.15).lines, 0);  // not clearly vertical yet
  EXPECT_EQ(m.axis, kPadAxisHorizontal);
  const CaretPadSteps s = m.move(0, 20, 0.25);
  EXPECT_EQ(m.axis, kPadAxisVertical);
  EXPECT_EQ(s.lines, 1);
  EXPECT_EQ(s.characters, 0);
}

TEST(CaretPadMotion, GainRisesFromOneToTheMost) {
  EXPECT_FLOAT_EQ(CaretPadMotion::gain(100, 3), 1);
  EXPECT_FLOAT_EQ(CaretPadMotion::gain(375, 3), 2);
  EXPECT_FLOAT_EQ(CaretPadMotion::gain(2000, 2), 2);
}

using CaretPad = test::CodeViewTest;

TEST_F(CaretPad, MovesTheCaretByTheStepsAtMost400ACall) {
  view.set_text(numbered_lines(1000));
  EXPECT_FALSE(view.caret_pad(0, 0, 0, 0));
  EXPECT_FALSE(view.caret_pad(1, 0, 3, 0.1));  // too little to decide
  EXPECT_FALSE(view.caret_pad(1, 0, 2, 0.2));  // the axis, no step yet
  EXPECT_TRUE(view.caret_pad(1, 0, 3000, 1.2));  // 500 lines asked
  EXPECT_EQ(view.editor.caret.line, 400);
  EXPECT_FALSE(view.caret_pad(2, 0, 0, 1.3));
  EXPECT_FALSE(view.pad_motion.active);
}

TEST_F(CaretPad, StepsExtendTheSelectionInSelectMode) {
  view.set_text("alpha beta");
  view.select_mode = true;
  view.select_generation = view.editor.generation;
  view.caret_pad(0, 0, 0, 0);
  view.caret_pad(1, 5, 0, 0.1);
  EXPECT_TRUE(view.caret_pad(1, 30, 0, 0.3));
  EXPECT_EQ(view.editor.selected_text(), "alp");
}

TEST_F(CaretPad, TheCaretInWordsCountsCharactersNotBytes) {
  view.set_text("one\ntwo\na\u00E9bcd");
  view.editor.set_caret({2, 5}, false);  // after "aébc"
  EXPECT_EQ(view.caret_label(false), "Ln 3 \u00B7 Col 5");
  EXPECT_EQ(view.caret_label(true), "Line 3, column 5");
}

}  // namespace
}  // namespace tvu::code
