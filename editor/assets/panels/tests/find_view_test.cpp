// The project find pane over a real session: what matches by text and by name,
// line rows and counts, the summary, the shortened line text, going to a match,
// and Replace All through the scripts' code views.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/panels/find_view.h"
#include "editor/assets/panels/register_asset_panels.h"
#include "editor/assets/panels/tests/panel_fixture.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/code_view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/kit/view_factory.h"
#include "editor/kit/testing/named_target.h"

namespace tvu {
namespace {

using tvu_panels_test::draws;
using tvu_panels_test::openView;
using tvu_panels_test::setText;
using tvu_panels_test::textOf;
using Names = std::vector<std::string>;

// Drives the find pane through the tvu_find_* and tvu_view_* calls and checks its results against
// files held in a real session. SetUp points the project's owner at the fixture, so the two
// callbacks can cast it back and reach the session and the map of code views. A test writes its
// files with setText, sets a query, then reads the counts, the frame or the files. Replace All
// goes through scriptView, which makes a code view on first asking, so the map also records which
// scripts were opened.
class FindPane : public ::testing::Test {
 protected:
  void SetUp() override {
    code::registerCodeEditor();
    registerAssetPanels();
    project.init(nullptr);
    project.owner = this;
    project.scriptView = &FindPane::scriptView;
    project.filesChanged = [](void* owner) { ++static_cast<FindPane*>(owner)->filesChanged; };
    openView(view, TVU_VIEW_FIND, &project, &session);
  }
  void TearDown() override { project.destroy(); }

  // The window root's parked code view of a script, made on first asking.
  static View* scriptView(void* owner, const char* name) {
    // The text is read from the session only when the view is made. A test that rewrites a file
    // later must set the view's text too or erase its entry, or the view keeps the old text.
    auto* self = static_cast<FindPane*>(owner);
    std::unique_ptr<View>& made = self->codeViews[name];
    if (!made) {
      made.reset(createView(code::kCodeViewKind));
      const TVUPlatform platform{nullptr, nullptr};
      made->init(code::kCodeViewKind, &platform);
      const std::string text = textOf(self->session.file(name));
      static_cast<code::CodeView&>(*made).set_text(text);
    }
    return made.get();
  }

  // Returns the count of text matches alone; files matched by name go to view.names and are not in
  // it.
  uint32_t find(const char* query, uint32_t flags = 0) {
    TVUViewHandle handle{&view, 0};
    tvu_find_set(&handle, query, "", flags);
    return tvu_find_result_count(&handle);
  }
  std::vector<std::string> fileNames() const {
    std::vector<std::string> names;
    for (const FindFileResult& file : view.files) names.push_back(file.name);
    return names;
  }
  // A frame is built first so that the targets belong to the current results; the pointer is null
  // when no target has that name.
  const Target* target(const std::string& name) {
    view.buildFrame(0);
    return tvu::testing::namedTarget(view.targets, name);
  }

  // Members are destroyed in reverse order, so the session and the project outlive the view that
  // holds pointers to them.
  game::Session session;
  ProjectSession project{};
  FindView view;
  std::map<std::string, std::unique_ptr<View>> codeViews;
  // Counts callback calls, not files: a Replace All over two scripts adds one, and so does its
  // undo.
  int filesChanged = 0;
};

TEST_F(FindPane, TextMatchesThroughTheCodeSearchAndNamesByFolding) {
  setText(session, "main.py", "player = 1\nPlayer.x = 2\n");
  setText(session, "player.py", "x = 0\n");
  setText(session, "Player.png", "png");
  setText(session, "lib/util.py", "Player = 3\n");
  setText(session, "settings.tavloproj", "{\"player\": 1}");
  setText(session, "notes.txt", "Player");

  // Both matches are in main.py, one per spelling, since flags of 0 ignore case. The word in
  // lib/util.py, the project file and notes.txt adds nothing.
  EXPECT_EQ(find("Player"), 2u);
  EXPECT_EQ(fileNames(), (Names{"main.py"}));
  EXPECT_EQ(view.names, (Names{"Player.png", "player.py"}));

  EXPECT_EQ(find("Player", 1), 1u);
  EXPECT_EQ(view.files[0].lines[0].line, 1u);
  EXPECT_EQ(view.names, (Names{"Player.png"}));

  // Whole words changes the text matches, never the names.
  EXPECT_EQ(find("play", 2), 0u);
  EXPECT_EQ(view.names, (Names{"Player.png", "player.py"}));

  // Scripts in folders match by name only; hidden files never.
  EXPECT_EQ(find("util"), 0u);
  EXPECT_EQ(view.names, (Names{"lib/util.py"}));
  EXPECT_EQ(find("settings"), 0u);
  EXPECT_TRUE(view.names.empty());
  EXPECT_EQ(view.summary, "No results");
}

TEST_F(FindPane, LinesGroupTheirMatchesAndTheSummaryCountsThem) {
  setText(session, "enemy.py", "speed = speed + speed\n");
  setText(session, "speed.png", "png");
  EXPECT_EQ(find("speed"), 3u);
  ASSERT_EQ(view.files.size(), 1u);
  EXPECT_EQ(view.files[0].count, 3u);
  ASSERT_EQ(view.files[0].lines.size(), 1u);
  EXPECT_EQ(view.files[0].lines[0].matches.size(), 3u);
  // The 3 counts text matches only; the name match on speed.png adds just the closing words.
  EXPECT_EQ(view.summary, "3 results in 1 file, and file names");
  EXPECT_TRUE(draws(*view.buildFrame(0), "3 results in 1 file, and file names"));

  // A query that matches names alone still gets the counted form with zeros; "No results" is for
  // when names are empty too.
  EXPECT_EQ(find("png"), 0u);
  EXPECT_EQ(view.summary, "0 results in 0 files, and file names");
}

TEST_F(FindPane, ALineRowGoesToItsFirstMatch) {
  std::string text;
  // Eleven filler lines put the target on the twelfth, which the row's name gives as 12 and
  // goto_line, counting from zero, as 11.
  for (int i = 0; i < 11; ++i) text += "pass\n";
  text += "\t  \u00E9t\u00E9 = target()\n";
  setText(session, "enemy.py", text);
  find("target");
  ASSERT_EQ(view.files.size(), 1u);
  const FindLineResult& line = view.files[0].lines[0];
  // The lead is the tab and two spaces cut from the shown text; it has to be added back to get a
  // column in the file.
  EXPECT_EQ(line.lead, 3u);
  EXPECT_EQ(line.text, "\u00E9t\u00E9 = target()");
  const Target* row = target("find.line.enemy.py.12");
  ASSERT_NE(row, nullptr);
  // Copied by value, so nothing below depends on the pointer once activate and the next buildFrame
  // have run.
  const Target copy = *row;
  EXPECT_TRUE(view.activate(copy, kActionPress));
  const TVUFrame& frame = *view.buildFrame(0);
  EXPECT_NE(frame.goto_serial, 0u);
  EXPECT_STREQ(frame.goto_module, "enemy");
  EXPECT_EQ(frame.goto_line, 11u);
  // Counted in UTF-8 bytes the column would be 11, as each é takes two; in characters it is 9.
  EXPECT_EQ(frame.goto_column, 3u + 6u);  // the blanks, then "été = " in characters
  EXPECT_STREQ(project.selectedAsset, "enemy.py");
}

TEST_F(FindPane, AMatchFarRightShowsAnEllipsisAndTheSixCharactersBeforeIt) {
  FindLineResult line;
  line.text = std::string(200, 'a') + "abcdefTARGET rest";
  // The match covers columns 206 to 212 of the stored text, after 200 filler letters and the six
  // of "abcdef".
  line.matches.push_back(code::Range{{0, 200 + 6}, {0, 200 + 12}});
  const kit::Painter p{nullptr, nullptr, TVUPlatform{nullptr, nullptr}, kit::Density::Regular};
  const kit::Type type{10, 12};
  size_t from = 0;
  // At width 300 the match would be out of sight, so the text starts at 206 - 6 = 200, and from
  // reports how many characters were dropped.
  EXPECT_EQ(findLineShown(p, type, line, 300, &from), "\u2026abcdefTARGET rest");
  EXPECT_EQ(from, 200u);
  // With room for the whole line nothing is cut, and from must be written back to 0 rather than
  // left at 200.
  EXPECT_EQ(findLineShown(p, type, line, 1e6f, &from), line.text);
  EXPECT_EQ(from, 0u);
}

TEST_F(FindPane, ReplaceAllChangesEachScriptThroughItsCodeView) {
  setText(session, "a.py", "hp = 1\nhp = hp\n");
  setText(session, "b.py", "print(hp)\n");
  setText(session, "c.py", "other\n");
  TVUViewHandle handle{&view, 0};
  tvu_find_set(&handle, "hp", "health", 0);
  // Three matches in a.py and one in b.py; the replace call below returns the number of files
  // changed, which is 2.
  EXPECT_EQ(tvu_find_result_count(&handle), 4u);
  EXPECT_EQ(tvu_find_replace_all(&handle), 2u);
  EXPECT_EQ(textOf(session.file("a.py")), "health = 1\nhealth = health\n");
  EXPECT_EQ(textOf(session.file("b.py")), "print(health)\n");
  EXPECT_EQ(filesChanged, 1);
  EXPECT_EQ(tvu_find_result_count(&handle), 0u);
  // A script without a match never has its code view made. The check uses count because operator[]
  // would add the entry itself.
  EXPECT_EQ(codeViews.count("c.py"), 0u);

  // A replacement that holds the query is found again.
  tvu_find_set(&handle, "health", "healthy", 0);
  // "healthy" contains "health", so each match is replaced once and the new search finds the same
  // four again.
  EXPECT_EQ(tvu_find_replace_all(&handle), 2u);
  EXPECT_EQ(tvu_find_result_count(&handle), 4u);

  // Each file undoes in its own view, one edit a replacement.
  TVUViewHandle a{codeViews["a.py"].get(), 0};
  EXPECT_EQ(tvu_view_edit(&a, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(static_cast<code::CodeView&>(*codeViews["a.py"]).text(), "health = 1\nhealth = health\n");
  EXPECT_EQ(tvu_view_edit(&a, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(static_cast<code::CodeView&>(*codeViews["a.py"]).text(), "hp = 1\nhp = hp\n");
  // Undoing twice in a.py leaves b.py at the second replacement, as each view has its own history.
  EXPECT_EQ(static_cast<code::CodeView&>(*codeViews["b.py"]).text(), "print(healthy)\n");
}

TEST_F(FindPane, UndoInThePaneTakesBackTheLastReplaceAllWhereNothingChangedSince) {
  setText(session, "a.py", "hp = 1\r\nhp = hp\r\n");
  setText(session, "b.py", "print(hp)\n");
  TVUViewHandle handle{&view, 0};
  // Bit 1 of the edit state means undo is possible; bit 2, tested further down, means redo.
  const auto undoable = [&] { return (tvu_view_edit_state(&handle) & 1) != 0; };
  EXPECT_FALSE(undoable());
  EXPECT_EQ(view.commandState("edit.undo", nullptr), 0u);
  tvu_find_set(&handle, "hp", "health", 0);
  ASSERT_EQ(tvu_find_replace_all(&handle), 2u);
  EXPECT_EQ(textOf(session.file("a.py")), "health = 1\r\nhealth = health\r\n") << "the file keeps its line endings";
  EXPECT_TRUE(undoable());
  EXPECT_EQ(view.commandState("edit.undo", nullptr), 1u);

  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(textOf(session.file("a.py")), "hp = 1\r\nhp = hp\r\n");
  EXPECT_EQ(textOf(session.file("b.py")), "print(hp)\n");
  EXPECT_EQ(static_cast<code::CodeView&>(*codeViews["b.py"]).text(), "print(hp)\n");
  EXPECT_EQ(filesChanged, 2);
  EXPECT_FALSE(undoable());
  // With its one Replace All taken back, the pane has nothing more to undo and reports 0.
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_UNDO), 0);
  // The undo was the file's own view's: its Redo, and the pane's, put the replacement back.
  TVUViewHandle a{codeViews["a.py"].get(), 0};
  EXPECT_EQ(tvu_view_edit_state(&a) & 2, 2u);
  EXPECT_EQ(view.commandState("edit.redo", nullptr), 1u);
  EXPECT_EQ(tvu_view_edit(&a, TVU_EDIT_REDO), 1);
  EXPECT_EQ(static_cast<code::CodeView&>(*codeViews["a.py"]).text(), "health = 1\nhealth = health\n");
  // Puts a.py back to where the pane's undo left it, so that the pane's redo can then apply to
  // both files.
  EXPECT_EQ(tvu_view_edit(&a, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_REDO), 1);
  EXPECT_EQ(textOf(session.file("a.py")), "health = 1\r\nhealth = health\r\n");
  EXPECT_EQ(textOf(session.file("b.py")), "print(health)\n");
  EXPECT_EQ(view.commandState("edit.redo", nullptr), 0u);
  EXPECT_TRUE(undoable());
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_UNDO), 1);

  // A file edited after the replacement keeps that edit; the others go back.
  setText(session, "a.py", "hp = 1\n");
  // The cached view still holds the old two-line text; erasing it makes scriptView load the new
  // one. The handle a points at the erased view and must not be used after this.
  codeViews.erase("a.py");
  ASSERT_EQ(tvu_find_replace_all(&handle), 2u);
  auto& b = static_cast<code::CodeView&>(*codeViews["b.py"]);
  b.paste("# mine\n");
  // Saves the pasted line, so b.py no longer matches what the replacement wrote, and the pane's
  // undo has to pass it by.
  setText(session, "b.py", b.text());
  // Still reports 1, because a.py could go back even though b.py was left as it is.
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(textOf(session.file("a.py")), "hp = 1\n");
  EXPECT_EQ(textOf(session.file("b.py")), b.text());
  EXPECT_NE(b.text().find("health"), std::string::npos);
}

TEST_F(FindPane, ReplaceAllAndItsUndoKeepTheBytesTheyDidNotReplace) {
  // A Latin-1 letter between two matches on one line, and lines of both breaks,
  // in a pane that shows the letter as U+FFFD.
  const std::string original = "hp = 1 # caf\xE9 hp\r\nhp = 2\nx = 3\r\n";
  setText(session, "a.py", original);
  // Asking for the view first makes it, then its text is swapped for a decoded form with plain
  // line feeds. From that text alone neither the original byte nor the mixed breaks could be
  // restored.
  static_cast<code::CodeView&>(*scriptView(this, "a.py")).set_text("hp = 1 # caf\uFFFD hp\nhp = 2\nx = 3\n");
  TVUViewHandle handle{&view, 0};
  tvu_find_set(&handle, "hp", "health", 0);
  ASSERT_EQ(tvu_find_replace_all(&handle), 1u);
  // Only the matches differ: the byte E9 survives between two of them, and each line keeps its own
  // break.
  EXPECT_EQ(textOf(session.file("a.py")), "health = 1 # caf\xE9 health\r\nhealth = 2\nx = 3\r\n");
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(textOf(session.file("a.py")), original);
}

TEST_F(FindPane, WithoutAProjectNothingIsSearchedOrReplaced) {
  FindView alone;
  openView(alone, TVU_VIEW_FIND, nullptr, nullptr);
  TVUViewHandle handle{&alone, 0};
  tvu_find_set(&handle, "x", "y", 0);
  EXPECT_EQ(tvu_find_result_count(&handle), 0u);
  EXPECT_EQ(tvu_find_replace_all(&handle), 0u);
  EXPECT_TRUE(draws(*alone.buildFrame(0), "No Project"));

  // The calls leave views of other kinds alone.
  FindView other;
  // The object is a FindView so that its query can be read, but it is opened as the files kind,
  // and the find calls must go by that kind.
  openView(other, TVU_VIEW_FILES, &project, &session);
  TVUViewHandle wrong{&other, 0};
  tvu_find_set(&wrong, "x", "", 0);
  EXPECT_EQ(other.query, "");
}

}  // namespace
}  // namespace tvu
