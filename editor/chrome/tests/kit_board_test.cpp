// The KitBoard as a host sees it through the C calls: its accessibility text,
// clicks on its live controls, its menu and its name field.
#include <gtest/gtest.h>

#include <string>

#include "editor/chrome/tests/board_fixture.h"
#include "editor/kit/view.h"

namespace tvu {
namespace {

using testing::BoardTest;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(BoardTest, AccessTextShowsEveryLiveControlWhereItIsLaidOut) {
  const std::string text = accessText();
  // rfind limited to position 0 can match only at the very start, so this is a starts-with test.
  // The group's width of 752 is the board's 800 less 24 on either side; its height is left open.
  EXPECT_EQ(text.rfind("document \"Kit\" [0 0 800 600]\n  group \"Buttons\" [24 24 752 ", 0), 0u) << text;
  struct Button {
    const char* name;
    float x;
    float w;
  };
  // Each button starts 8 after the one before it ends: 40 + 63 + 8 = 111, then 111 + 59 + 8 = 178,
  // and so on. A change in one label's width therefore moves every button to its right.
  const Button buttons[] = {{"kit.button.run", 40, 63},       {"kit.button.share", 111, 59},
                            {"kit.button.show-all", 178, 72}, {"kit.button.delete", 258, 66},
                            {"kit.button.more", 332, 28},     {"kit.button.grid", 368, 28},
                            {"kit.button.export", 404, 66}};
  float y = -1;
  for (const Button& b : buttons) {
    const TVUAccessNode n = node(b.name);
    EXPECT_EQ(n.x, b.x) << b.name;
    EXPECT_EQ(n.w, b.w) << b.name;
    EXPECT_EQ(n.h, 28) << b.name;
    // The first button sets the line; -1 marks that none has been read yet.
    if (y < 0) y = n.y;
    EXPECT_EQ(n.y, y) << b.name << " is on the first line";
  }
  EXPECT_TRUE(node("kit.button.grid").state & kTargetChecked);
  EXPECT_TRUE(node("kit.button.export").state & kTargetDisabled);
  // The " [" after the state belongs to the test: no other state may stand between it and the
  // rectangle.
  EXPECT_TRUE(contains(text, "button \"Grid\" checked ["));
  EXPECT_TRUE(contains(text, "button \"Export\" disabled ["));
  EXPECT_TRUE(contains(text, "radio \"Red\" = #FF004D checked ["));
  EXPECT_TRUE(contains(text, "list-item \"main.py\" = Unsaved "));
  EXPECT_TRUE(contains(text, "list-item \"player.png\" selected "));
  EXPECT_TRUE(contains(text,
                       "dialog \"Your game is ready\" = Press Run to play it, then change a number in main.py "
                       "and press Run again. "));
}

TEST_F(BoardTest, ClickingRunRelabelsItAndRebuildsOnlyTheButtonsLayer) {
  const TVUFrame* f = frame();
  uint32_t before[6];
  // The board's six layers have the ids 100 to 105, and 100 is the one holding the buttons.
  for (uint32_t i = 0; i < 6; ++i) before[i] = generationOf(f, 100 + i);
  const float shareBefore = node("kit.button.share").x;
  const float exportBefore = node("kit.button.export").x;

  click("kit.button.run");
  f = frame();
  const TVUAccessNode run = node("kit.button.run");
  EXPECT_STREQ(run.label, "Stop");
  EXPECT_EQ(run.w, 70);
  // "Stop" is 70 wide where "Run" was 63, so the buttons after it move right by 7.
  EXPECT_EQ(node("kit.button.share").x, shareBefore + 7);
  EXPECT_EQ(node("kit.button.export").x, exportBefore + 7);
  EXPECT_GT(generationOf(f, 100), before[0]);
  // The other five layers must keep their generation, or a change to one button would cost a
  // repaint of the whole board.
  for (uint32_t i = 1; i < 6; ++i) EXPECT_EQ(generationOf(f, 100 + i), before[i]) << "layer " << 100 + i;

  click("kit.button.run");
  EXPECT_STREQ(node("kit.button.run").label, "Run");
}

TEST_F(BoardTest, ADisabledButtonSwallowsItsPressWithoutAFrame) {
  const TVUAccessNode n = node("kit.button.export");
  // Builds whatever is pending first, so that a frame needed afterwards could come only from the
  // press.
  frame();
  // The press counts as handled although the button is disabled; it just changes nothing that
  // needs drawing.
  EXPECT_TRUE(send(TVU_EVENT_PRESS, n.x + n.w / 2, n.y + n.h / 2));
  EXPECT_FALSE(tvu_view_needs_frame(board));
}

TEST_F(BoardTest, PanelSegmentTogglesWhileTheWaveAlwaysKeepsOne) {
  click("kit.segment.panel.1");
  EXPECT_TRUE(node("kit.segment.panel.1").state & kTargetChecked);
  // A second click on a chosen panel segment clears it, whereas the wave segments below act as a
  // radio group: clicking the chosen one keeps it, and clicking another moves the choice.
  click("kit.segment.panel.1");
  EXPECT_FALSE(node("kit.segment.panel.1").state & kTargetChecked);

  click("kit.segment.wave.0");  // already chosen
  EXPECT_TRUE(node("kit.segment.wave.0").state & kTargetChecked);
  click("kit.segment.wave.2");
  EXPECT_FALSE(node("kit.segment.wave.0").state & kTargetChecked);
  EXPECT_TRUE(node("kit.segment.wave.2").state & kTargetChecked);
}

TEST_F(BoardTest, TheMoreMenuTogglesTheGridAndResetsTheBoard) {
  // The untouched board's text, which the reset further down has to bring back exactly.
  const std::string first = accessText();
  const TVUAccessNode more = node("kit.button.more");
  click("kit.button.more");
  const TVUFrame* f = frame();
  ASSERT_NE(f->menu_serial, 0u);
  EXPECT_EQ(f->menu_x, 332);
  // The menu hangs from the button's lower left corner.
  EXPECT_EQ(f->menu_y, more.y + more.h);
  ASSERT_EQ(f->menu_count, 3u);
  struct Row {
    uint32_t id;
    const char* title;
    uint16_t flags;
  };
  // Flags of 3 mean enabled and checked, because the grid starts out on; once it is off, the same
  // row keeps only TVU_MENU_ENABLED. The middle row has neither id nor title.
  const Row rows[] = {{1, "Show Grid", 3}, {0, "", 4}, {2, "Reset Board", 1}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f->menu_items[i].id, rows[i].id);
    EXPECT_STREQ(f->menu_items[i].title, rows[i].title);
    EXPECT_EQ(f->menu_items[i].flags, rows[i].flags);
  }
  tvu_view_menu_select(board, f->menu_serial, 1);
  frame();
  EXPECT_FALSE(node("kit.button.grid").state & kTargetChecked);
  click("kit.button.more");
  EXPECT_EQ(frame()->menu_items[0].flags, TVU_MENU_ENABLED);  // no longer checked

  // Changes several controls on top of the grid turned off above, and the check that the text
  // differs proves that the reset has something to undo.
  click("kit.tool.4");
  click("kit.swatch.12");
  click("kit.segment.wave.3");
  click("kit.button.run");
  EXPECT_NE(accessText(), first);
  click("kit.button.more");
  const uint32_t serial = frame()->menu_serial;
  tvu_view_menu_select(board, serial, 2);
  frame();
  EXPECT_EQ(accessText(), first);

  // Choosing a tool after the reset makes a second one visible: had the spent serial been accepted
  // again, this tool would no longer be checked.
  click("kit.tool.4");
  tvu_view_menu_select(board, serial, 2);  // answered already: nothing happens
  frame();
  EXPECT_TRUE(node("kit.tool.4").state & kTargetChecked);
}

TEST_F(BoardTest, TheNameFieldKeepsWholeCharactersWithinItsLimit) {
  click("kit.field.name");
  const TVUFrame* f = frame();
  ASSERT_NE(f->field_serial, 0u);
  EXPECT_STREQ(f->field_label, "Project Name");
  const std::string sample = f->field_text;
  EXPECT_EQ(std::string(node("kit.field.name").value), sample);
  const TVUAccessNode field = node("kit.field.name");
  EXPECT_EQ(f->field_x, field.x);
  EXPECT_EQ(f->field_y, field.y);

  tvu_view_field_end(board, f->field_serial, std::string(200, 'x').c_str(), kFieldReturn);
  frame();
  // The name holds 127 bytes at most, so 200 are cut to that.
  EXPECT_EQ(std::string(node("kit.field.name").value), std::string(127, 'x'));

  click("kit.field.name");
  // These are 126 + 2 = 128 bytes. Cutting at 127 would split the two-byte é, so the whole
  // character goes and 126 remain. Leaving the field commits the text just as Return does.
  tvu_view_field_end(board, frame()->field_serial, (std::string(126, 'a') + "\xC3\xA9").c_str(), kFieldLeft);
  frame();
  EXPECT_EQ(std::string(node("kit.field.name").value), std::string(126, 'a'));

  click("kit.field.name");
  // A cancelled edit drops its text, so the earlier name stays.
  tvu_view_field_end(board, frame()->field_serial, "Other", kFieldCancelled);
  frame();
  EXPECT_EQ(std::string(node("kit.field.name").value), std::string(126, 'a'));

  click("kit.field.name");
  const uint32_t serial = frame()->field_serial;
  tvu_view_field_end(board, serial, "Rocket Run", kFieldReturn);
  // The first answer uses up the serial, so a second one with it is ignored.
  tvu_view_field_end(board, serial, "Too Late", kFieldReturn);
  frame();
  EXPECT_STREQ(node("kit.field.name").value, "Rocket Run");
}

TEST_F(BoardTest, ContainersHideAndComeBackWithAReset) {
  click("kit.banner.dismiss");
  click("kit.hint.got-it");
  const std::string text = accessText();
  EXPECT_FALSE(contains(text, "This project changed on disk."));
  EXPECT_FALSE(contains(text, "Your game is ready"));
  click("kit.button.more");
  // Row 2 is Reset Board, which also brings back what was dismissed.
  tvu_view_menu_select(board, frame()->menu_serial, 2);
  frame();
  EXPECT_TRUE(contains(accessText(), "Your game is ready"));
  EXPECT_TRUE(contains(accessText(), "This project changed on disk."));
}

}  // namespace
}  // namespace tvu
