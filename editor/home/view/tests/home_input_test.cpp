// The home view's answers to the person: the project menu by flags and
// platform and what its commands queue, the text fields, the screen and
// palette menus, the keys of sheets and What's New, documentation links, the
// starters strip's sideways scroll and context presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/home/basics/home_tables.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/tests/home_view_fixture.h"
#include "editor/picture/palette.h"

namespace tvu::home {
namespace {

using testing::HomeViewTest;
using testing::Queued;
using Strings = std::vector<std::string>;

// Drives a home view the way its host would, through presses, keys, scroll events, menu answers
// and ended text fields, and checks two results: the view's own state and the actions it has
// queued. A menu is read from the rows the view last filled and answered by row id; a field opens
// by a press or a menu row and finishes with the typed text and the way it was left. Draining the
// queue right after a step ties each action to that step. Tables of cases often run on one view,
// so state a row leaves behind carries into the next unless the loop resets it.
constexpr uint32_t kLinux = kPlatformWindows;

// Adds menu and setup helpers to the shared fixture, so that tests can name menu rows by title
// instead of by id.
class HomeInput : public HomeViewTest {
 protected:
  // The project menu of a project with these flags on this platform, as row titles ("-" a separator).
  Strings menuFor(uint32_t flags, uint32_t platformKind) {
    // A fresh view for each case keeps the projects of earlier cases out of the model.
    make(TVU_VIEW_HOME);
    tvu_home_set_platform(handle, platformKind);
    add(TVU_HOME_PROJECTS, "p", "Pong", flags);
    // Zeroing the serial lets the check below tell an opened menu from none: it stays 0 when
    // projectMenu finds no row to offer, as for flags 256 alone.
    view().menuSerial = 0;
    view().projectMenu(*view().model.find(TVU_HOME_PROJECTS, "p"), 10, 10);
    if (view().menuSerial == 0) return {};
    Strings titles;
    for (uint32_t i = 0; i < view().menuRows.count; ++i) {
      const TVUMenuItem& row = view().menuRows[i];
      titles.emplace_back(row.flags & TVU_MENU_SEPARATOR ? "-" : row.title);
    }
    return titles;
  }
  // Finds the id by exact title in the rows of the latest menu, so the menu must be open first. A
  // missing title records a failure without stopping the test and gives 0.
  uint32_t menuId(const std::string& title) {
    for (uint32_t i = 0; i < view().menuRows.count; ++i) {
      if (title == view().menuRows[i].title) return view().menuRows[i].id;
    }
    ADD_FAILURE() << "no row " << title;
    return 0;
  }
  // Opens the setup sheet with two starters to choose from, and lays it out so that its targets
  // exist before a test presses them.
  void openSetup() {
    add(TVU_HOME_STARTERS, "StarterBlank", "Simple");
    add(TVU_HOME_STARTERS, "StarterRunner", "Runner");
    tvu_home_new_project(handle);
    view().ensureLayout();
  }
};

// The rows show which flag wins. With 8 set, the unsaved rows appear whether or not 4 is set too,
// so Locate is not offered. 256 alone gives no menu, and adding 2 brings only the removal row. The
// same flags 0 offer a conversion on the Mac but none on the iPad, and flags 1 | 2 lose the file
// manager row on the web.
TEST_F(HomeInput, TheProjectMenuFollowsTheFlagsAndThePlatform) {
  struct Case {
    uint32_t flags;
    uint32_t platform;
    Strings rows;
  };
  const Strings unsaved = {"Open", "Save\u2026", "Discard"};
  const Case cases[] = {
      {8, kPlatformMac, unsaved},
      {8 | 4, kPlatformMac, unsaved},
      {256, kPlatformMac, {}},
      {256 | 2, kPlatformMac, {"Remove from Recents"}},
      {4, kPlatformMac, {"Locate\u2026", "Remove from Recents"}},
      {1 | 2, kLinux, {"Open", "Rename\u2026", "Duplicate", "Show in File Manager", "-", "Delete", "Remove from Recents"}},
      {1 | 2, kPlatformWeb, {"Open", "Rename\u2026", "Duplicate", "-", "Delete", "Remove from Recents"}},
      {128, kPlatformMac, {"Open", "Convert to .tavlo File", "Show in Finder"}},
      {0, kPlatformMac, {"Open", "Convert to Folder", "Show in Finder"}},
      {16, kPlatformMac, {"Open"}},
      {0, kPlatformIpad, {"Open", "Show in Files"}},
  };
  // Flags and platform are printed on failure because the rows share one expectation line.
  for (const Case& c : cases) {
    EXPECT_EQ(menuFor(c.flags, c.platform), c.rows) << "flags " << c.flags << " on platform " << c.platform;
  }
}

TEST_F(HomeInput, ProjectMenuCommandsQueueTheirActionsForTheProjectTheMenuWasFor) {
  add(TVU_HOME_PROJECTS, "own", "Pong", kItemOwn);
  add(TVU_HOME_PROJECTS, "other", "Pong copy", kItemOwn);
  // A copy, not a pointer into the model: it is still used for a menu after other calls have run,
  // and the list is cleared at the end.
  const Item own = *view().model.find(TVU_HOME_PROJECTS, "own");
  // Each choice closes the menu, so it is opened again before the next command.
  view().projectMenu(own, 0, 0);
  choose(menuId("Duplicate"));
  view().projectMenu(own, 0, 0);
  choose(menuId("Delete"));
  const std::vector<Queued> queued = drain();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].kind, 6u);
  EXPECT_EQ(queued[0].value, 3u);
  EXPECT_EQ(queued[0].name, "own");
  EXPECT_EQ(queued[0].text, "Pong copy 2") << "a free name: an own project is already 'Pong copy'";
  EXPECT_EQ(queued[1].kind, 7u);

  // The id is read while the project still exists, then the list is emptied before the answer
  // arrives. The command has to look the project up again when chosen, and finding none it queues
  // nothing.
  view().projectMenu(own, 0, 0);
  const uint32_t open = menuId("Open");
  tvu_home_clear(handle, TVU_HOME_PROJECTS);
  choose(open);
  EXPECT_TRUE(drain().empty()) << "a project gone between menu and choice is left alone";
}

// An unchanged title, a blank one and a cancelled edit queue nothing. Leaving the field counts as
// accepting it, like Return: "  Pong: the sequel " loses its outer spaces and its colon becomes a
// hyphen, giving "Pong- the sequel".
TEST_F(HomeInput, RenamingQueuesOnlyARealChange) {
  add(TVU_HOME_PROJECTS, "p", "Pong", kItemOwn);
  const struct {
    const char* typed;
    uint32_t how;
    const char* queued;  // null: nothing
  } cases[] = {
      {"Pong", kFieldReturn, nullptr},
      {"   ", kFieldReturn, nullptr},
      {"Pong 2", kFieldCancelled, nullptr},
      {"  Pong: the sequel ", kFieldLeft, "Pong- the sequel"},
  };
  for (const auto& c : cases) {
    // The rename field takes its place from the card's target, so the page has to be laid out
    // before the command is chosen.
    view().ensureLayout();
    view().projectMenu(*view().model.find(TVU_HOME_PROJECTS, "p"), 0, 0);
    choose(menuId("Rename\u2026"));
    EXPECT_EQ(view().editing, 5u);
    // The field stands over the card's title, in page coordinates.
    EXPECT_TRUE(view().fieldScrolls);
    // The field starts 4 points left of the card's edge.
    EXPECT_EQ(view().fieldRect[0], target("home.continue.p")->x0 - 4);
    endField(c.typed, c.how);
    const std::vector<Queued> queued = drain();
    // A null expectation means an empty queue; the remaining checks would index into it, so the
    // row ends here.
    if (!c.queued) {
      EXPECT_TRUE(queued.empty()) << c.typed;
      continue;
    }
    ASSERT_EQ(queued.size(), 1u) << c.typed;
    EXPECT_EQ(queued[0].kind, 5u);
    EXPECT_EQ(queued[0].text, c.queued);
  }
}

// Widths run from 64 to 1920 and heights go up to 1080. The rows build on one another: five bad
// widths leave 320 x 180, "64" makes it 64 x 180, "1081" is refused, "1080" gives 64 x 1080, and "
// 1920 " is trimmed to end at 1920 x 1080. Trailing letters, a minus sign and a number too large
// for 32 bits are refused whole, not cut down to a valid part.
TEST_F(HomeInput, SizeFieldsTakeOnlySizesAProjectCanPlayAt) {
  openSetup();
  // Setting the preset directly skips the screen menu, so the layout has to be marked stale for
  // the two size fields to be placed.
  view().setup.preset = kCustomPreset;
  view().markLayout();
  const struct {
    const char* field;
    const char* typed;
    int32_t width;
    int32_t height;
  } cases[] = {
      {"home.setup.width", "1921", 320, 180},      {"home.setup.width", "63", 320, 180},
      {"home.setup.width", "99999999999", 320, 180}, {"home.setup.width", "-1", 320, 180},
      {"home.setup.width", "12x", 320, 180},       {"home.setup.width", "64", 64, 180},
      {"home.setup.height", "1081", 64, 180},      {"home.setup.height", "1080", 64, 1080},
      {"home.setup.width", " 1920 ", 1920, 1080},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(press(c.field)) << c.field;
    endField(c.typed, kFieldReturn);
    EXPECT_EQ(view().setup.width, c.width) << c.typed;
    EXPECT_EQ(view().setup.height, c.height) << c.typed;
  }
  // Sizes live in the setup until the project is created, so editing them queues no action.
  EXPECT_TRUE(drain().empty());
}

// The same cancelled ending means two things: the search keeps what was typed, while the project
// name goes back to what it was.
TEST_F(HomeInput, ACancelledSearchStillSearchesAndACancelledNameIsDropped) {
  add(TVU_HOME_GAMES, "g", "Game");
  // The second band's link opens the browser sheet, which holds the search field.
  ASSERT_TRUE(press("home.more.1"));
  ASSERT_TRUE(press("home.browser.search"));
  endField("bounce", kFieldCancelled);
  EXPECT_EQ(view().query, "bounce");
  EXPECT_EQ(target("home.browser.search") != nullptr, true);
  EXPECT_STREQ(view().targets.text(target("home.browser.search")->value), "bounce");

  tvu_home_close_sheet(handle);
  openSetup();
  // Kept as a copy, because the comparison below needs the name from before the edit.
  const std::string name = view().setup.name;
  ASSERT_TRUE(press("home.setup.name"));
  endField("Other", kFieldCancelled);
  EXPECT_EQ(view().setup.name, name);
  EXPECT_TRUE(drain().empty());
}

// Return here does two jobs in one step: it takes the typed name, then creates the project, so the
// single queued action already carries "Hopper".
TEST_F(HomeInput, ReturnInTheSetupNameCreatesTheProjectAndRemembersTheStarter) {
  openSetup();
  ASSERT_TRUE(press("home.setup.starter.StarterRunner"));
  ASSERT_TRUE(press("home.setup.name"));
  endField("Hopper", kFieldReturn);
  const std::vector<Queued> queued = drain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, 2u);
  EXPECT_EQ(queued[0].value, 0u);
  EXPECT_EQ(queued[0].name, "StarterRunner");
  // A search limited to position 0 is a starts-with test. It fixes the order of the first two
  // members and leaves the rest of the JSON open.
  EXPECT_EQ(queued[0].text.rfind(R"({"name":"Hopper","starter":"StarterRunner",)", 0), 0u) << queued[0].text;
  EXPECT_STREQ(prefs::choice(21), "StarterRunner");
  EXPECT_EQ(view().sheet, kSheetNone);
}

// Projects are opened by index in the order added, so 0 is the missing one and 1 the one that
// can't open here. A kind of 0 stands for a button that only closes its sheet. The save sheet is
// the one that remains after its action is queued.
TEST_F(HomeInput, ReturnWithNothingFocusedPressesTheSheetsDefaultButton) {
  add(TVU_HOME_PROJECTS, "gone", "Gone", kItemMissing);
  add(TVU_HOME_PROJECTS, "folder", "Folder", kItemCantOpenHere);
  add(TVU_HOME_PROJECTS, "draft", "Draft", kItemUnsaved | kItemReplaced);
  add(TVU_HOME_GAMES, "g", "Game");
  const struct {
    const char* what;
    void (*open)(HomeView&);
    uint32_t kind;  // the action Return queues; 0 none
    uint8_t sheetAfter;
  } cases[] = {
      {"setup", [](HomeView& v) { v.newProject(); }, 2, kSheetNone},
      {"missing", [](HomeView& v) { v.openItem(TVU_HOME_PROJECTS, 0); }, 4, kSheetNone},
      {"can't open here", [](HomeView& v) { v.openItem(TVU_HOME_PROJECTS, 1); }, 0, kSheetNone},
      {"replace", [](HomeView& v) {
         v.platformKind = kPlatformWeb;
         v.openItem(TVU_HOME_GAMES, 0);
       }, 2, kSheetNone},
      {"save", [](HomeView& v) { v.beginSave("Mine", ""); }, 10, kSheetSave},
  };
  for (const auto& c : cases) {
    // The replace row switches the view to the web, so each row starts by setting the platform
    // back.
    view().platformKind = kPlatformMac;
    c.open(view());
    view().ensureLayout();
    view().focusId = 0;  // the sheet's field took the focus: Return now has no target
    EXPECT_TRUE(key(TVU_KEY_RETURN)) << c.what;
    const std::vector<Queued> queued = drain();
    if (c.kind == 0) {
      EXPECT_TRUE(queued.empty()) << c.what;
    } else {
      ASSERT_EQ(queued.size(), 1u) << c.what;
      EXPECT_EQ(queued[0].kind, c.kind) << c.what;
    }
    EXPECT_EQ(view().sheet, c.sheetAfter) << c.what;
    // Closes by hand a sheet that Return left open, as saving does, so that no row starts with
    // another's sheet.
    view().sheet = kSheetNone;
  }
}

// Flag 2 gives the missing project's alert its removal button as well. With that button focused,
// Return queues kind 8, where the same alert without focus queues kind 4.
TEST_F(HomeInput, ReturnOnAFocusedTargetActivatesIt) {
  add(TVU_HOME_PROJECTS, "gone", "Gone", kItemMissing | 2);
  view().openItem(TVU_HOME_PROJECTS, 0);
  view().focusId = target("home.alert.remove-from-recents")->id;
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  const std::vector<Queued> queued = drain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, 8u) << "Remove from Recents, not the default Locate";
  EXPECT_EQ(queued[0].name, "gone");
}

// In the full home view Escape closes the sheet directly, with or without a close button. In the
// view that only saves, it queues a request and the sheet stays up.
TEST_F(HomeInput, EscapeClosesTheSheetAndInTheSaveOnlyPaneAsksToCloseIt) {
  view().platformKind = kPlatformWindows;
  view().newProject();
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(view().sheet, kSheetNone);
  view().platformKind = kPlatformMac;  // no close button: Cancel closes
  view().newProject();
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(view().sheet, kSheetNone);

  // Replaces the handle with a view of another kind, so the steps below start with no sheet open
  // and an empty queue.
  make(TVU_VIEW_HOME_PLACES);
  tvu_save_begin(handle, "Mine", "");
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(view().sheet, kSheetSave);
  const std::vector<Queued> queued = drain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, 12u);
}

// Row i carries id 100 + i: 101 is the first preset after row 0, and 113 is Custom in row 13. The
// check mark goes by the size in use, so a size that matches no preset checks Custom.
TEST_F(HomeInput, TheScreenMenuChecksTheSizeInUseAndCustomKeepsIt) {
  openSetup();
  // Written straight into the setup, so the size in use is one that no preset row has.
  view().setup.width = 333;
  view().setup.height = 222;
  ASSERT_TRUE(press("home.setup.screen"));
  const Strings titles = menuTitles();
  ASSERT_EQ(titles.size(), 14u);
  EXPECT_EQ(titles[1], "Game Boy\t160 \u00d7 144");
  EXPECT_EQ(titles[13], "Custom");
  EXPECT_EQ(view().menuRows[13].flags, TVU_MENU_ENABLED | TVU_MENU_CHECKED) << "333 x 222 is no preset";
  EXPECT_EQ(view().menuRows[0].flags, TVU_MENU_ENABLED);
  EXPECT_EQ(view().menuRows[1].id, 101u);
  // The menu opens at the lower left corner of its button.
  EXPECT_EQ(view().menuPoint[0], target("home.setup.screen")->x0);
  EXPECT_EQ(view().menuPoint[1], target("home.setup.screen")->y1);

  // Custom has no size of its own, so 333 x 222 stays.
  choose(113);
  EXPECT_EQ(view().setup.preset, 13);
  EXPECT_EQ(view().setup.width, 333);
  EXPECT_EQ(view().setup.height, 222);
  ASSERT_NE(target("home.setup.width"), nullptr) << "Custom adds the size fields";
  ASSERT_TRUE(press("home.setup.screen"));
  // A preset replaces both numbers and takes the size fields away again.
  choose(101);
  EXPECT_EQ(view().setup.width, 160);
  EXPECT_EQ(view().setup.height, 144);
  EXPECT_EQ(target("home.setup.width"), nullptr);
  EXPECT_STREQ(view().targets.text(target("home.setup.screen")->value), "Game Boy \u00b7 160 \u00d7 144");
  // Rows are filled when the menu opens, so it is reopened to see the check mark move.
  ASSERT_TRUE(press("home.setup.screen"));
  EXPECT_EQ(view().menuRows[1].flags, TVU_MENU_ENABLED | TVU_MENU_CHECKED);
}

// Rows keep the order of the palette list: row i has id 200 + i, and the answer's index is the id
// less 200. Exactly the palette a new setup starts with is checked.
TEST_F(HomeInput, PaletteRowsStartAt200AndChooseThePalette) {
  openSetup();
  ASSERT_TRUE(press("home.setup.palette"));
  uint32_t count = 0;
  const pixel::Palette* palettes = pixel::palettes(&count);
  ASSERT_EQ(view().menuRows.count, count);
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(view().menuRows[i].id, 200 + i);
    const bool current = std::string(palettes[i].id) == "tavlo16";
    EXPECT_EQ((view().menuRows[i].flags & TVU_MENU_CHECKED) != 0, current) << palettes[i].id;
  }
  // The last valid id, one below the first that would run past the list.
  choose(200 + count - 1);
  EXPECT_EQ(view().setup.palette, palettes[count - 1].id);
  choose(200 + count);  // no menu is open any more: the answer is dropped
  EXPECT_EQ(view().setup.palette, palettes[count - 1].id);
}

// The slash goes in before the fragment, so "docs/guide#start" becomes "docs/guide/#start".
// Another language puts its code ahead of the path.
TEST_F(HomeInput, DocumentationLinksOpenOnTheSiteInTheInterfaceLanguage) {
  EXPECT_EQ(HomeView::docsUrl("docs/guide#start"), "https://example.com/docs/guide/#start");
  EXPECT_EQ(HomeView::docsUrl("docs/exporting"), "https://example.com/docs/exporting/");
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("fr")));
  EXPECT_EQ(HomeView::docsUrl("docs/guide#start"), "https://example.com/fr/docs/guide/#start");
  // The locale is shared by the whole process, not held by the view; left on French it would
  // change the texts that later tests compare.
  l10nSetLocale(0);
}

// A press over a game is reported as not handled and opens nothing, while one over a project card
// records that project as the menu's subject and the pointer as its place.
TEST_F(HomeInput, AContextPressOpensTheMenuOfAProjectCardOnly) {
  add(TVU_HOME_PROJECTS, "p", "Pong", kItemOwn);
  add(TVU_HOME_GAMES, "g", "Game");
  view().ensureLayout();
  TVUEvent ev{};
  ev.kind = TVU_EVENT_SECONDARY_PRESS;
  const Target* game = target("home.game.g");
  ev.x = game->x0 + 10;
  ev.y = game->y0 + 10;
  EXPECT_FALSE(tvu_view_handle_event(handle, &ev));
  EXPECT_EQ(view().menuSerial, 0u);
  const Target* card = target("home.continue.p");
  ev.x = card->x0 + 10;
  ev.y = card->y0 + 10;
  EXPECT_TRUE(tvu_view_handle_event(handle, &ev));
  EXPECT_NE(view().menuSerial, 0u);
  EXPECT_EQ(view().menuItem, "p");
  EXPECT_EQ(view().menuPoint[0], ev.x);
}

// The first event of a gesture decides who owns it. A step of -40 across and -5 down is mostly
// sideways, so the strip latches and its offset rises to 40; a later -2 still adds 2, although the
// move is by then mostly vertical. Ending the gesture releases the latch.
TEST_F(HomeInput, ASidewaysGestureInTheStripLatchesAndScrollsIt) {
  for (int i = 0; i < 9; ++i) add(TVU_HOME_STARTERS, "Starter" + std::to_string(i), "S" + std::to_string(i));
  layOut(700, 800);
  const std::array<float, 4> strip = view().stripRect;
  // The strip's rectangle has height only when the starters are laid out as a strip, so this
  // guards the coordinates taken from it.
  ASSERT_LT(strip[1], strip[3]);
  TVUEvent ev{};
  ev.kind = TVU_EVENT_SCROLL;
  ev.x = strip[0] + 20;
  ev.y = strip[1] + 20;
  ev.dx = -40;
  ev.dy = -5;
  ev.phase = TVU_PHASE_BEGAN;
  EXPECT_TRUE(tvu_view_handle_event(handle, &ev));
  EXPECT_EQ(view().stripOffset, 40);
  // Mostly vertical from here on: the latch holds the gesture to the strip.
  ev.phase = TVU_PHASE_CHANGED;
  ev.dx = -2;
  ev.dy = -30;
  EXPECT_TRUE(tvu_view_handle_event(handle, &ev));
  EXPECT_EQ(view().stripOffset, 42);
  ev.phase = TVU_PHASE_ENDED;
  ev.dx = 0;
  tvu_view_handle_event(handle, &ev);
  EXPECT_FALSE(view().stripLatched);
  // A vertical gesture begun in the strip is the page's.
  ev.phase = TVU_PHASE_BEGAN;
  ev.dx = -1;
  ev.dy = -30;
  tvu_view_handle_event(handle, &ev);
  EXPECT_EQ(view().stripOffset, 42);
  EXPECT_FALSE(view().stripLatched);
}

// Tab moves the focus from the fourth card to the fifth, and the strip scrolls just far enough for
// that card's right edge to meet the strip's.
TEST_F(HomeInput, TabRevealsTheFocusedStripCard) {
  for (int i = 0; i < 9; ++i) add(TVU_HOME_STARTERS, "Starter" + std::to_string(i), "S" + std::to_string(i));
  layOut(700, 800);
  ASSERT_GT(target("home.starter.Starter4")->x1, view().stripRect[2]) << "the fifth card starts out of sight";
  view().focusId = target("home.starter.Starter3")->id;
  key(TVU_KEY_TAB);
  ASSERT_EQ(view().focusId, target("home.starter.Starter4")->id);
  // Target positions come from the last layout, so the new offset shows in them only after another
  // one.
  view().ensureLayout();
  EXPECT_EQ(target("home.starter.Starter4")->x1, view().stripRect[2]);
  EXPECT_GT(view().stripOffset, 0);
}

TEST_F(HomeInput, WhatsNewClosesOnEscapeAndScrollsItsBody) {
  news::Source source{};
  source.releases = [](uint32_t) {
    news::Release r;
    r.entry.title = "Tavlo 26.7";
    // Enough lines to overflow the panel; otherwise its scroll could not reach 50.
    for (int i = 0; i < 40; ++i) r.entry.items.push_back("A line about a change that fills the panel.");
    r.version = "26.7";
    return std::vector<news::Release>{r};
  };
  news::setSource(source);
  layOut(1000, 600);
  tvu_home_show_whats_new(handle);
  view().ensureLayout();
  const float* frame = view().whatsNew.panel.frame;
  TVUEvent ev{};
  // The pointer stands at the panel's centre, so the panel is the one to take the scroll. A delta
  // of -50 moves its content by +50.
  ev.kind = TVU_EVENT_SCROLL;
  ev.x = (frame[0] + frame[2]) / 2;
  ev.y = (frame[1] + frame[3]) / 2;
  ev.dy = -50;
  EXPECT_TRUE(tvu_view_handle_event(handle, &ev));
  EXPECT_EQ(view().whatsNew.panel.scroll, 50);
  EXPECT_EQ(view().scrollY, 0) << "the page stays where it was";
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(tvu_home_whats_new_shown(handle));
  // The news source is global too, so an empty one is put back for the tests that follow.
  news::setSource(news::Source{});
}

}  // namespace
}  // namespace tvu::home
