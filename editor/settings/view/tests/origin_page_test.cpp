// The origin section of the main page and the Origin page: the origin line,
// the grouped file list with "more", the two column widths, the diff modes and
// a script whose original is gone.
#include <initializer_list>
#include <string>
#include <utility>

#include "editor/settings/view/tests/settings_view_fixture.h"

namespace tvu::settings {
namespace {

// The card's column is the view's width less the room around the card and its margins.
constexpr float kAroundColumn = 112;

// Builds a project in two stages that the tests depend on: files given to project() become the
// originals, and files set after it returns are the user's changes. Tests make those changes
// before openOrigin, so the page is first laid out with them in place.
struct OriginPage : SettingsViewTest {
  // Points at the session of the latest project() call and is null before one, so set() must not
  // be called earlier.
  game::Session* session = nullptr;

  void set(std::string_view name, std::string_view text) {
    session->setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // A project started from a template holding `files`, in a view whose content column is `column` wide.
  TVUViewHandle* project(float column, const char* origin,
                         std::initializer_list<std::pair<const char*, const char*>> files) {
    // A column of 600 gives a view 712 wide.
    TVUViewHandle* v = make(TVU_VIEW_SETTINGS, column + kAroundColumn, 700);
    session = &attach(v, "{}");
    for (const auto& [name, text] : files) set(name, text);
    // The files must be in the session before this call, since it starts the project from what is
    // there; a file set later counts as changed.
    EXPECT_EQ(tvu_game_start_project(game_, nullptr, "ID", "2026-05-01T09:30:00Z", origin), 1);
    // The start writes the origin into the session's stored settings, so the view is loaded from
    // those and not from the "{}" it was attached with.
    EXPECT_TRUE(load(v, storedFile(*session)));
    return v;
  }
  // The Origin page, reached from the main page's button.
  void openOrigin(TVUViewHandle* v) {
    EXPECT_TRUE(press(v, "settings.origin"));
    EXPECT_EQ(view(v).page, kPageOrigin);
  }
};

TEST_F(OriginPage, TheSectionSaysWhereTheProjectCameFrom) {
  TVUViewHandle* blank = project(600, R"({"kind":"starter","id":"StarterBlank","version":"1.2","licence":"CC0"})",
                                 {{"main.py", "x = 1\n"}});
  // The origin carries no title, so the words "Simple starter" are found from the id.
  EXPECT_TRUE(hasItem(blank, "Started from the Simple starter"));
  EXPECT_TRUE(hasItem(blank, "version 1.2 \u00B7 CC0 \u00B7 not shown on your page"));
  EXPECT_EQ(label(blank, "settings.origin"), "What I Changed");
  EXPECT_EQ(value(blank, "settings.origin"), "1 unchanged");

  TVUViewHandle* remix = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(remix, R"({"meta":{"origin":{"kind":"remix","title":"Gem Run","author":"Ada"}}})"));
  EXPECT_TRUE(hasItem(remix, "Remixed from Gem Run by Ada"));
  // A remix credits its author and must not claim to be hidden from the page.
  EXPECT_EQ(itemWords(remix).find("not shown on your page"), std::string::npos);

  TVUViewHandle* none = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(none, R"({"title":"Mine"})"));
  EXPECT_TRUE(hasItem(none, "This project didn't start from another one."));
  EXPECT_EQ(find(none, "settings.origin"), nullptr);
}

TEST_F(OriginPage, UnchangedFilesBeyondThreeWaitBehindMore) {
  TVUViewHandle* v = project(600, R"({"kind":"sample","id":"Gems"})",
                             {{"a.png", "1"}, {"b.png", "2"}, {"c.png", "3"}, {"d.png", "4"}, {"e.png", "5"},
                              {"f.png", "6"}, {"g.png", "7"}, {"h.png", "8"}});
  set("h.png", "changed");
  openOrigin(v);
  EXPECT_TRUE(hasItem(v, "Started from the Gems sample"));
  EXPECT_TRUE(hasItem(v, "1 changed \u00B7 7 unchanged"));
  EXPECT_TRUE(hasItem(v, "Changed"));
  EXPECT_TRUE(hasItem(v, "Unchanged \u00B7 7"));
  // A changed picture is described by a word, while a script gets counts of lines.
  EXPECT_EQ(value(v, "settings.origin.file.h.png"), "redrawn");
  EXPECT_EQ(value(v, "settings.origin.file.a.png"), "Unchanged");
  EXPECT_NE(find(v, "settings.origin.file.c.png"), nullptr);
  EXPECT_EQ(find(v, "settings.origin.file.d.png"), nullptr);
  // Eight files less the changed h.png leave seven unchanged; a, b and c are shown, so four wait.
  EXPECT_EQ(label(v, "settings.origin.more"), "4 more");
  // No script changed: no diff.
  EXPECT_EQ(find(v, "settings.origin.side"), nullptr);

  EXPECT_TRUE(press(v, "settings.origin.more"));
  EXPECT_NE(find(v, "settings.origin.file.g.png"), nullptr);
  EXPECT_EQ(find(v, "settings.origin.more"), nullptr);
  // Unchanged rows cannot be chosen.
  EXPECT_TRUE(press(v, "settings.origin.file.a.png"));
  EXPECT_TRUE(view(v).shownFile.empty());
}

TEST_F(OriginPage, TheListMovesIntoALeftColumnAtSevenHundredSixtyPoints) {
  // The two widths lie on either side of the switch, and 760 itself already gives two columns.
  for (const float column : {700.0f, 760.0f}) {
    TVUViewHandle* v = project(column, R"({"kind":"lesson","title":"Loops"})", {{"main.py", "a\nb\n"}});
    set("main.py", "a\nc\n");
    openOrigin(v);
    EXPECT_TRUE(hasItem(v, "Started from the lesson Loops"));
    EXPECT_EQ(value(v, "settings.origin.file.main.py"), "1 added, 1 removed");
    // Both targets are copied, so the row keeps its values whatever the second lookup does.
    const Target row = *find(v, "settings.origin.file.main.py");
    const Target mode = *find(v, "settings.origin.side");
    if (column < 760) {
      EXPECT_GE(mode.y0, row.y1) << column;
    } else {
      // In two columns the diff's buttons start above the row's bottom edge and to its right; in
      // one column they stand below the row.
      EXPECT_LT(mode.y0, row.y1) << column;
      EXPECT_GE(mode.x0, row.x1) << column;
      EXPECT_EQ(row.x1 - row.x0, 250) << column;
    }
  }
}

TEST_F(OriginPage, ShowsTheDiffSideBySideOrInlineAsChosen) {
  // Two columns: the diff area is the column less the list and the gap, 640 here.
  TVUViewHandle* v = project(910, R"({"kind":"starter","id":"Platformer","title":"Platformer"})",
                             {{"main.py", "keep\nold\tline\n"}, {"enemy.py", "e\n"}});
  set("main.py", "keep\nnew line\n");
  openOrigin(v);
  EXPECT_TRUE(find(v, "settings.origin.side")->flags & kTargetSelected);
  EXPECT_TRUE(hasItem(v, "The original on the left, yours on the right"));
  EXPECT_TRUE(hasItem(v, "old    line"));  // a tab shows as four spaces
  EXPECT_TRUE(hasItem(v, "new line"));
  EXPECT_TRUE(hasItem(v, "\u2212"));
  EXPECT_TRUE(hasItem(v, "+"));
  EXPECT_NE(itemWords(v).find("so this works offline. Pictures and sounds"), std::string::npos);

  EXPECT_TRUE(press(v, "settings.origin.inline"));
  EXPECT_TRUE(find(v, "settings.origin.inline")->flags & kTargetSelected);
  EXPECT_TRUE(hasItem(v, "The original's lines marked \u2212, yours marked +"));
  // Widening the view would suit two sides again, but a mode the user picked outlasts a resize.
  tvu_view_set_size(v, 1400, 700);
  EXPECT_TRUE(find(v, "settings.origin.inline")->flags & kTargetSelected);

  // A narrow area starts inline.
  TVUViewHandle* narrow = project(600, R"({"kind":"snippet","id":"s"})", {{"main.py", "a\n"}});
  set("main.py", "b\n");
  openOrigin(narrow);
  EXPECT_TRUE(find(narrow, "settings.origin.inline")->flags & kTargetSelected);
}

TEST_F(OriginPage, ChoosingARemovedScriptShowsItsOldLines) {
  TVUViewHandle* v = project(600, R"({"kind":"sample","id":"X"})", {{"a.py", "one\n"}, {"gone.py", "bye\nnow\n"}});
  set("a.py", "two\n");
  // A null pointer with size 0 removes the file from the session, while its original stays
  // available for the diff.
  session->setFile("gone.py", nullptr, 0);
  openOrigin(v);
  // Before a press, the changed script a.py is the one shown.
  EXPECT_TRUE(find(v, "settings.origin.file.a.py")->flags & kTargetSelected);
  EXPECT_EQ(value(v, "settings.origin.file.gone.py"), "0 added, 2 removed");
  EXPECT_TRUE(press(v, "settings.origin.file.gone.py"));
  EXPECT_TRUE(find(v, "settings.origin.file.gone.py")->flags & kTargetSelected);
  EXPECT_TRUE(hasItem(v, "bye"));
  // The chosen script replaces the earlier diff, so a.py's new line is gone.
  EXPECT_FALSE(hasItem(v, "two"));
}

TEST_F(OriginPage, AScriptWithoutItsOriginalSaysSo) {
  TVUViewHandle* v = project(600, R"({"kind":"sample","id":"X"})", {{"main.py", "a\n"}});
  set("main.py", "b\n");
  // Originals are kept in the project as .origin/ plus the script's name plus .txt. Without this
  // one the page still knows that main.py changed but cannot count lines, so the row says
  // "changed" instead of "1 added, 1 removed".
  session->setFile(".origin/main.py.txt", nullptr, 0);
  openOrigin(v);
  EXPECT_EQ(value(v, "settings.origin.file.main.py"), "changed");
  EXPECT_TRUE(hasItem(v, "The original of this script isn't kept in the project."));
  // The sentence about working offline belongs to a diff, and there is none to show here.
  EXPECT_EQ(itemWords(v).find("works offline"), std::string::npos);

  // Without any origin the page says only that.
  TVUViewHandle* none = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(none, "{}"));
  view(none).goTo(kPageOrigin, "");
  // Compares the whole list of texts, so a stray heading or count would fail too.
  EXPECT_EQ(itemTexts(none), std::vector<std::string>{"This project didn't start from another one."});
}

}  // namespace
}  // namespace tvu::settings
