// What the assistant's connection reads of a window: the chips naming whose
// change marked a code pane's lines, and the project's own files.
#include <gtest/gtest.h>

#include "editor/chrome/chrome.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

class AssistantEdits : public tavlo_host_test::ProjectSession {
 protected:
  // The chip the window root shows on a pane's bar.
  std::string chipOf(std::uint32_t pane) const {
    const auto& chrome = *reinterpret_cast<tvu::Chrome*>(session->chrome());
    for (std::uint32_t i = 0; i < chrome.slots.count; ++i) {
      if (chrome.slots[i].id == pane) return chrome.slots[i].changed;
    }
    return "<no pane>";
  }
  std::uint32_t replaceBy(std::size_t pane, const std::string& text, const char* author) {
    return tvu_view_replace_text_by(view(pane), text.c_str(), static_cast<std::uint32_t>(text.size()), author);
  }
};

TEST_F(AssistantEdits, AChipNamesTheAuthorOnlyWhileItsLinesStayMarked) {
  open();
  show({{"code", "main"}, {"code", "main"}});
  const std::string old = text(0);
  ASSERT_EQ(replaceBy(0, "a = 1\nb = 2\nc = 3\n" + old, "X"), 3u);
  session->markedBy[view(0)] = "X";
  ASSERT_EQ(replaceBy(1, "a = 1\n" + old, "X"), 1u);
  session->markedBy[view(1)] = "X";
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "Changed by X \u00B7 3 lines");
  EXPECT_EQ(chipOf(2), "Changed by X \u00B7 1 line");

  // The marks go: so do the chip and the author.
  tvu_view_clear_changed_lines(view(0));
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "");
  EXPECT_FALSE(session->markedBy.contains(view(0)));
  EXPECT_EQ(chipOf(2), "Changed by X \u00B7 1 line");
  // Lines marked later by no known author carry no name.
  ASSERT_GT(replaceBy(0, "z = 0\n" + old, "Y"), 0u);
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "");
  // An author with an empty name shows no chip either.
  session->markedBy[view(0)] = "";
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "");
}

TEST_F(AssistantEdits, TheAssistantsChangesReachThePanesAsOneUndoableEditEach) {
  add("enemy.py", "speed = 1\n");
  open();
  show({{"code", "main"}, {"code", "enemy"}});
  const std::string old = text(0);
  std::vector<bool> told;
  session->onEdited = [&told](bool edited) { told.push_back(edited); };
  session->takeInFromAI({}, "X");
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(tvu_autosave_pending(session->autosave()));

  // The tool server changed the game's files; one request, two panes.
  const std::string rewritten = "a = 1\nb = 2\nc = 3\n" + old;
  change("main.py", rewritten);
  change("enemy.py", "speed = 2\n");
  session->takeInFromAI({{"main.py", bytes(rewritten)}, {"enemy.py", bytes("speed = 2\n")}}, "X");
  EXPECT_EQ(text(0), rewritten);
  EXPECT_EQ(text(1), "speed = 2\n");
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_TRUE(tvu_autosave_pending(session->autosave()));
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "Changed by X \u00B7 3 lines");
  EXPECT_EQ(chipOf(2), "Changed by X \u00B7 1 line");
  // Nothing to load back: what the panes show is what they were loaded from.
  session->reconcile(true);
  tvu_view_edit(view(0), TVU_EDIT_UNDO);
  EXPECT_EQ(text(0), old);

  // Once no line is marked the author is forgotten; a revert carries no name.
  tvu_view_clear_changed_lines(view(0));
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "");
  EXPECT_FALSE(session->markedBy.contains(view(0)));
  change("main.py", "a = 1\n" + old);
  session->takeInFromAI({{"main.py", bytes("a = 1\n" + old)}}, "");
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "");
  EXPECT_FALSE(session->markedBy.contains(view(0)));

  // A replacement that marks no line leaves no author behind.
  tvu_view_clear_changed_lines(view(0));
  session->takeInFromAI({{"main.py", bytes(text(0))}}, "Y");
  EXPECT_FALSE(session->markedBy.contains(view(0)));
  session->followChangedLines();
  EXPECT_EQ(chipOf(1), "");
}

TEST_F(AssistantEdits, OwnFilesAreTheTopLevelFilesAsTheGameHoldsThem) {
  add("a/b.py", "x = 1\n");
  add(".credits.json", "{}");
  add("empty.txt", "");
  std::string settings;
  for (const auto& [name, bytes] : files) {
    if (name == "settings.tavloproj") settings = bytes;
  }
  open();
  const auto own = session->ownFiles();
  EXPECT_FALSE(own.contains("a/b.py"));
  ASSERT_TRUE(own.contains(".credits.json"));
  EXPECT_EQ(str(own.at(".credits.json")), "{}");
  ASSERT_TRUE(own.contains("empty.txt"));
  EXPECT_TRUE(own.at("empty.txt").empty());
  ASSERT_TRUE(own.contains("settings.tavloproj"));
  EXPECT_EQ(str(own.at("settings.tavloproj")), settings);
}

}  // namespace
