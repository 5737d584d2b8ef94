// The ask sheet through its C calls: its two forms, the card's size, the
// answer and the switch, and the client's words it shows.
#include <string>
#include <vector>

#include "editor/assistant/view/ask_view.h"
#include "editor/assistant/view/tests/assistant_view_fixture.h"

namespace {

using tvu::mcp::AskView;

// Drives the sheet as a host would: each test gets a fresh 520 by 420 view, opens a question with
// tvu_mcp_ask_open or tvu_mcp_ask_open_project, then reads back the title, the targets and the
// stored answer. The title, the targets and the drawn texts all come from the one view behind the
// handle. target() and allText() lay the view out before they read it, so many checks need no
// frame first.
class AskSheet : public tvu_assistant_view_test::ViewTest {
 protected:
  void SetUp() override { make(TVU_VIEW_ASK, 520, 420); }
  AskView& sheet() { return static_cast<AskView&>(view()); }
  // The space after each item keeps neighbouring texts apart, so a phrase can be found even where
  // it runs over from one text item to the next.
  std::string allText() {
    view().ensureLayout();
    std::string out;
    for (const AskView::Item& item : sheet().items) {
      if (item.kind == AskView::kItemText) out += item.text + " ";
    }
    return out;
  }
  // Looks the label up in the view's text store. The target must exist, since a missing one would
  // be dereferenced as null.
  const char* label(const char* name) { return view().targets.text(target(name)->label); }
};

TEST_F(AskSheet, TheCardKeepsItsWidthsAndFillsASheetWindow) {
  struct Case {
    float width;
    float card;
  };
  // The card is 32 narrower than the window, held between 200 and 460: 300 gives 268, 1000 stops
  // at 460, and 180 stays at 200. In that last case the card is wider than the window, so its left
  // edge is floor(-20 / 2) = -10.
  for (const Case c : {Case{300, 268}, Case{1000, 460}, Case{180, 200}}) {
    resize(c.width, 600);
    EXPECT_FLOAT_EQ(sheet().sheetRect[2] - sheet().sheetRect[0], c.card) << c.width;
    EXPECT_FLOAT_EQ(sheet().sheetRect[0], std::floor((c.width - c.card) / 2)) << c.width;
  }
  tvu_view_set_sheet_window(handle, 1);
  tvu_view_set_size(handle, 520, 900);
  tvu_mcp_ask_open_project(handle, "zed", "Game");
  const float asked = tvu_view_sheet_height(handle);  // before any frame, as a host sizes its window
  EXPECT_GT(asked, 0);
  frame();
  EXPECT_FLOAT_EQ(asked, sheet().sheetRect[3]);
  EXPECT_FLOAT_EQ(sheet().sheetRect[0], 0);
  EXPECT_FLOAT_EQ(sheet().sheetRect[1], 0);
  EXPECT_FLOAT_EQ(sheet().sheetRect[2], 520);
  EXPECT_FLOAT_EQ(tvu_view_sheet_height(handle), sheet().sheetRect[3]);
  // The height follows the content: 24 points stay free below the Allow button.
  EXPECT_FLOAT_EQ(target("mcp-ask.allow")->y1 + 24, sheet().sheetRect[3]);
}

TEST_F(AskSheet, TheAllowFormSaysWhatTheAppWillBeAbleToDo) {
  tvu_mcp_ask_open(handle, "claude-ai");
  frame();
  EXPECT_EQ(sheet().title(), "Claude wants to work in Tavlo");
  EXPECT_STREQ(label("mcp-ask.app"), "Claude Desktop, on this computer");
  const std::vector<std::string> rows = {"mcp-ask.read", "mcp-ask.run", "mcp-ask.change", "mcp-ask.asks"};
  // Starting at 0 and asking for strictly more each time proves the rows run downwards in the
  // listed order, with none sharing a top edge.
  float above = 0;
  for (const std::string& row : rows) {
    ASSERT_NE(target(row), nullptr) << row;
    EXPECT_GT(target(row)->y0, above) << row;
    above = target(row)->y0;
  }
  EXPECT_NE(allText().find("It will be able to:"), std::string::npos);
  EXPECT_STREQ(label("mcp-ask.allow"), "Allow");
  EXPECT_STREQ(label("mcp-ask.deny"), "Don\u2019t Allow");
  EXPECT_EQ(target("mcp-ask.session"), nullptr);
  EXPECT_STREQ(view().accessName(), "Allow an AI App");
  EXPECT_NE(view().targets.targets[view().targets.find(tvu::targetId("mcp-ask.sheet"))].flags & tvu::kTargetModal, 0u);
}

TEST_F(AskSheet, TheOpenFormNamesTheProjectOrAQuestionMark) {
  tvu_mcp_ask_open_project(handle, "zed", "Space Game");
  EXPECT_EQ(sheet().title(), "zed wants to open Space Game");
  EXPECT_STREQ(label("mcp-ask.allow"), "Open");
  EXPECT_NE(target("mcp-ask.session"), nullptr);
  EXPECT_EQ(target("mcp-ask.read"), nullptr);
  EXPECT_NE(allText().find("zed can then read it, run it and change it."), std::string::npos);
  tvu_mcp_ask_open_project(handle, "zed", "");
  EXPECT_EQ(sheet().title(), "zed wants to open ?");
  // A null client gets a general name, and a null project reads the same as an empty one.
  tvu_mcp_ask_open_project(handle, nullptr, nullptr);
  EXPECT_EQ(sheet().title(), "An AI app wants to open ?");
  EXPECT_STREQ(view().accessName(), "Open a Project for an AI App");
}

TEST_F(AskSheet, AnAnswerIsReadOnceAndEscapeDenies) {
  tvu_mcp_ask_open(handle, "zed");
  frame();
  // 0 means no answer yet, 1 is allow and 2 is deny.
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 0);
  ASSERT_TRUE(press("mcp-ask.allow"));
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 1);
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 0);
  // A later press before the read replaces the answer.
  ASSERT_TRUE(press("mcp-ask.allow"));
  ASSERT_TRUE(press("mcp-ask.deny"));
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 2);
  // The read above took the earlier denial, so this 2 can only come from the key.
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 2);
  // A new question forgets an unread answer.
  ASSERT_TRUE(press("mcp-ask.allow"));
  tvu_mcp_ask_open(handle, "zed");
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 0);
}

TEST_F(AskSheet, TheSessionSwitchTogglesAndAReadLeavesIt) {
  tvu_mcp_ask_open_project(handle, "zed", "Game");
  frame();
  ASSERT_TRUE(press("mcp-ask.session"));
  EXPECT_EQ(tvu_mcp_ask_for_session(handle), 1);
  // Unlike the answer, the switch keeps its value when it is read.
  EXPECT_EQ(tvu_mcp_ask_for_session(handle), 1);
  EXPECT_NE(target("mcp-ask.session")->flags & tvu::kTargetChecked, 0u);
  EXPECT_EQ(tvu_mcp_ask_answer(handle), 0);  // the switch is no answer
  ASSERT_TRUE(press("mcp-ask.session"));
  EXPECT_EQ(tvu_mcp_ask_for_session(handle), 0);
  // Switched on again first, so the 0 below shows that a new question resets it.
  ASSERT_TRUE(press("mcp-ask.session"));
  tvu_mcp_ask_open_project(handle, "zed", "Game");
  EXPECT_EQ(tvu_mcp_ask_for_session(handle), 0);
}

TEST_F(AskSheet, ASelfReportedIdCannotReshapeTheQuestion) {
  // The direction override and the line break are dropped, while the letters around them stay.
  tvu_mcp_ask_open(handle, "x\u202Ey\ny");
  EXPECT_EQ(sheet().title(), "xyy wants to work in Tavlo");
  EXPECT_STREQ(label("mcp-ask.app"), "xyy, on this computer");
  // An overlong id is cut to 64 characters, here from 300.
  const std::string tooLong(300, 'a');
  tvu_mcp_ask_open(handle, tooLong.c_str());
  EXPECT_EQ(sheet().title(), std::string(64, 'a') + " wants to work in Tavlo");
}

}  // namespace
