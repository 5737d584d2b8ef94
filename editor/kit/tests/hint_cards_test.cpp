// Hint cards with the inline Run chip, empty states and tooltips.
#include "editor/kit/hint_cards.h"

#include "editor/kit/tests/kit_fixture.h"

namespace tvu::kit {
namespace {

// Lays out hint text, cards, empty states and tooltips with fixed font metrics, so that each
// position can be worked out by hand and compared exactly. Drawing fills the fixture's buffer, and
// the tests find commands again by text, by colour or by index. Some calls also write button or
// box rectangles into arrays of four floats, in the order left, top, right, bottom. Those arrays
// are filled with marker values where a test has to tell a written rectangle from an untouched
// one.
class HintCards : public testing::KitTest {};

using testing::kRest;

TEST_F(HintCards, HintBodyPlacesTheRunChipInline) {
  const Theme& t = storedLightTheme();
  // Fixed metrics: a line is 8 + 2 + 3 = 13, a space 7, the chip 49 wide.
  EXPECT_EQ(hintBody(fixed(), "Press {run} to start.", true, 10, 100, 300), 13);
  const auto chips = rectsIn(t.accent);
  ASSERT_EQ(chips.size(), 1u);
  // "Press" is 5 * 7 = 35 wide and a space adds 7, so the chip starts at 42 and ends at 42 + 49 =
  // 91. One more space puts "to" at 98.
  EXPECT_EQ(chips[0]->x0, 10 + 42);
  EXPECT_EQ(chips[0]->x1, 10 + 91);
  // The sum of top and bottom is twice the centre, which checks the centring without fixing the
  // chip's height. The baseline is 100 + 8 = 108.
  EXPECT_EQ(chips[0]->y0 + chips[0]->y1, 2 * (108 - 3));  // centred 3 above the baseline
  ASSERT_NE(findText("to"), nullptr);
  EXPECT_EQ(findText("to")->x0, 10 + 98);
  EXPECT_EQ(findText("to")->y0, 108);
  EXPECT_EQ(findText("Press")->color, t.textSecondary);

  buffer.clear();
  hintBody(fixed(), "Press {run}.", true, 0, 0, 300);
  ASSERT_NE(findText("."), nullptr);
  // The full stop touches the chip: no space is added where the text has none.
  EXPECT_EQ(findText(".")->x0, 42 + 49);

  buffer.clear();
  EXPECT_EQ(hintBody(fixed(), "Press\n{run}", true, 0, 0, 300), 26);
  EXPECT_EQ(rectsIn(t.accent).at(0)->x0, 0);  // the second line starts at the left edge

  EXPECT_EQ(hintBody(fixed(), "aaaa bbbb cccc", false, 0, 0, 70), 26);  // "cccc" wraps
  // An empty body still takes one line, and two line breaks make three: 3 * 13 = 39.
  EXPECT_EQ(hintBody(fixed(), "", false, 0, 0, 70), 13);
  EXPECT_EQ(hintBody(fixed(), "\n\n", false, 0, 0, 70), 39);
}

TEST_F(HintCards, HintCardHeightMatchesTheDrawnCard) {
  const char* title = "Your first game";
  const char* body = "Press {run} to start the game and see your hero move around the screen.";
  // One width below the card's limit of 360, one at it and one above.
  for (const float width : {200.0f, 360.0f, 900.0f}) {
    buffer.clear();
    float dismiss[4];
    const float drawn =
        hintCard(fixed(), 0, 0, width, title, body, kRest, dismiss, nullptr, nullptr, nullptr, false, Icon::None);
    // The height is computed apart from the drawing, so the two must wrap title and body alike or
    // a card would not fit the room kept for it.
    EXPECT_EQ(drawn, hintCardHeight(fixed(), width, title, body)) << width;
    EXPECT_EQ(at(4).x1, std::min(width, 360.0f));  // the card after its four shadow layers
  }
  EXPECT_EQ(hintCardHeight(fixed(), 900, title, body), hintCardHeight(fixed(), 360, title, body));
  // A null title counts as one empty line, not as no lines.
  EXPECT_EQ(hintTitleLines(fixed(), 300, nullptr), std::vector<std::string>{""});
}

TEST_F(HintCards, HintCardButtons) {
  const Theme& t = storedLightTheme();
  float dismiss[4];
  float action[4] = {-1, -1, -1, -1};
  // Title 8 + 2, body 13: the buttons start at 18 + 10 + 6 + 13 + 6 = 53.
  const float h =
      hintCard(fixed(), 0, 0, 300, "Hi", "Body", kRest, dismiss, nullptr, nullptr, action, false, Icon::None);
  // Below the buttons' top come their height of 22 and a bottom margin of 12, 87 in all.
  EXPECT_EQ(h, 53 + 22 + 12);
  const float gotIt = 6 * 7 + 16;  // "Got It", compact plain
  // The plain button reaches 8 past the content's edge at 280. That is its own side padding, so
  // its label ends level with the content.
  EXPECT_EQ(dismiss[2], 300 - 20 + 8);
  EXPECT_EQ(dismiss[0], 288 - gotIt);
  EXPECT_EQ(dismiss[1], 53);
  EXPECT_EQ(dismiss[3], 75);
  EXPECT_EQ(action[0], -1);  // no action: untouched

  buffer.clear();
  hintCard(fixed(), 0, 0, 300, "Hi", "Body", kRest, dismiss, "Open", nullptr, action, false, Icon::None);
  // A secondary action stands to the left of "Got It" with a gap of 4: its right edge is 230 - 4 =
  // 226.
  EXPECT_EQ(action[2], dismiss[0] - 4);
  EXPECT_EQ(action[0], dismiss[0] - 4 - (28 + 24));
  EXPECT_EQ(findText("Open")->color, t.text);  // secondary

  buffer.clear();
  const State hovered{1, 0, 0, 0, 0};
  hintCard(fixed(), 0, 0, 300, "Hi", "Body", kRest, dismiss, "Open", &hovered, action, true, Icon::Add);
  // A primary action takes the right end and "Got It" moves to its left. Its right edge stays at
  // 280 without the overhang, and the icon adds 18 to its width.
  EXPECT_EQ(action[2], 280);
  EXPECT_EQ(action[0], 280 - (28 + 18 + 24));
  EXPECT_EQ(dismiss[2], action[0] - 4);
  EXPECT_EQ(findText("Open")->color, t.onAccent);  // primary
  // Just one hovered fill: the action has its own state, and the rest state passed for the dismiss
  // button is separate.
  EXPECT_EQ(rectsIn(t.accentHover).size(), 1u);
}

TEST_F(HintCards, EmptyStateCentresItsBlock) {
  const Theme& t = storedLightTheme();
  float action[4] = {1, 1, 1, 1};
  emptyState(fixed(), 0, 0, 300, 400, Icon::Files, "No files", "Add one", nullptr, kRest, action, 0);
  // Without an action label the rectangle is zeroed, whereas hintCard leaves it untouched.
  for (const float v : action) EXPECT_EQ(v, 0);
  const TVUCommand* title = findText("No files");
  const TVUCommand* body = findText("Add one");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(body, nullptr);
  // total = 40 + 10 + 8 + 10 = 68: top = 166.
  EXPECT_EQ(title->x0, 150);
  EXPECT_EQ(title->flags, TVU_TEXT_CENTER);
  EXPECT_EQ(title->y0, 166 + 40 + 8);
  EXPECT_EQ(body->y0, 166 + 40 + 13 + 5 + 8);
  EXPECT_EQ(body->color, t.textSecondary);

  const float titleBaseline = title->y0;
  buffer.clear();
  emptyState(fixed(), 0, 0, 300, 400, Icon::Files, "No files", "Add one", nullptr, kRest, action, 100);
  // The last argument takes 100 off the usable height, so the centred block rises by half of that:
  // (300 - 68) / 2 = 116 in place of 166.
  EXPECT_EQ(findText("No files")->y0, titleBaseline - 50);

  buffer.clear();
  emptyState(fixed(), 0, 0, 300, 400, Icon::Files, "No files", "Add one", "New File", kRest, action, 0);
  // total grows by 28 + 16: top = 144; the button 16 below the body block.
  const float w = 8 * 7 + 24;
  // The button is 80 wide around the centre at 150, so it runs from 110 to 190.
  EXPECT_EQ(action[0], 150 - w / 2);
  EXPECT_EQ(action[1], 144 + 40 + 10 + 8 + 10 + 16);
  EXPECT_EQ(action[3] - action[1], 28);

  buffer.clear();
  // A body of five lines keeps four; nothing is shortened.
  emptyState(fixed(), 0, 0, 60, 400, Icon::None, "T", "aa bb cc dd ee", nullptr, kRest, nullptr, 0);
  EXPECT_NE(findText("dd"), nullptr);
  // The fifth line is dropped whole and leaves no clipping mark on the fourth.
  EXPECT_EQ(findText("ee"), nullptr);
}

TEST_F(HintCards, TooltipStaysBetweenItsEdges) {
  struct Case {
    float minX, maxX;
    float x0, x1;
    uint8_t flags;
    float textRight;
  };
  // "Tip" is 21 wide and the padding 16, so the box is 37. Centred on 100 it would start at 81.5,
  // which is rounded to 82. In the last case only 10 points are free, so the box takes its minimum
  // of 24 and runs past maxX to 74; the text then ends at 74 - 8 = 66.
  const Case cases[] = {
      {0, 400, 82, 119, 0, 82},            // free: centred on the anchor
      {0, 110, 73, 110, 0, 73},            // pushed left by the right edge
      {90, 400, 90, 127, 0, 90},           // pushed right by the left edge
      {50, 60, 50, 74, TVU_CLIP_END, 66},  // no room: at least 24 wide, clipped
  };
  for (const Case& c : cases) {
    buffer.clear();
    float rect[4];
    tooltip(fixed(), 100, 10, "Tip", c.minX, c.maxX, rect);
    EXPECT_EQ(rect[0], c.x0);
    EXPECT_EQ(rect[2], c.x1);
    EXPECT_EQ(rect[1], 10);
    EXPECT_EQ(rect[3], 10 + 10 + 6);
    const TVUCommand* text = findText("Tip");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x0, c.x0 + 8);
    EXPECT_EQ(text->flags, c.flags);
    // Unclipped text has no right limit, so x1 repeats x0.
    EXPECT_EQ(text->x1, c.flags ? c.textRight : c.x0 + 8);
  }
}

}  // namespace
}  // namespace tvu::kit
