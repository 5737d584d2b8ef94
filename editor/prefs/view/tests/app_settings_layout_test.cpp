// The settings view's state and layout: its frame, section list, showing
// sections and rows, the rows a page holds, the search state and the values.
#include <cmath>
#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/base/l10n_test_table.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/tests/settings_view_fixture.h"

namespace tvu::prefs {
namespace {

using Item = AppSettingsView::Item;

// Checks what the view computes, mostly without sending events: frame sizes, targets, items,
// search state and value texts. Tests change the view through show, showRow, setQuery, setInfo or
// the stored settings, and then read the laid-out targets by name and the items by kind and text.
// Device memory, language and information values feed the layout, so a test sets them before
// looking anything up. Coordinates are compared exactly, which pins the margins and sizes as well
// as the presence of a control.
void expectRect(const Target* t, float x0, float y0, float x1, float y1) {
  // Leaves this helper only, so a missing target is reported without a null access and the calling
  // test goes on.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x0, x0);
  EXPECT_EQ(t->y0, y0);
  EXPECT_EQ(t->x1, x1);
  EXPECT_EQ(t->y1, y1);
}

using AppSettingsFrame = SettingsViewTest;

TEST_F(AppSettingsFrame, NarrowLimitAndTheIPadCard) {
  struct Case {
    uint32_t platform;
    bool touch;
    float width, height;
    bool narrow, card;
    float frame[4];
  };
  // The limit for a narrow view is 600, or 900 with touch, and the limit itself still counts as
  // wide. An iPad card keeps 60 free at the sides and 40 above and below: 1000 x 640 gives 880 x
  // 560. At 1400 x 1000 it is held at 1000 x 860 and centred, so it starts at 200, 70. At 999 wide
  // there is no card.
  const Case cases[] = {
      {kPlatformMac, false, 599, 400, true, false, {0, 0, 599, 400}},
      {kPlatformMac, false, 600, 400, false, false, {0, 0, 600, 400}},
      {kPlatformMac, true, 899, 400, true, false, {0, 0, 899, 400}},
      {kPlatformMac, true, 900, 400, false, false, {0, 0, 900, 400}},
      {kPlatformIPad, false, 1000, 640, false, true, {60, 40, 940, 600}},
      {kPlatformIPad, false, 1400, 1000, false, true, {200, 70, 1200, 930}},
      {kPlatformIPad, false, 999, 800, false, false, {0, 0, 999, 800}},
  };
  for (const Case& c : cases) {
    // Names the failing case, as all of them share the checks below.
    SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    AppSettingsView& v = make(c.platform, c.width, c.height, c.touch);
    v.ensureLayout();
    EXPECT_EQ(v.narrow, c.narrow);
    EXPECT_EQ(v.card, c.card);
    EXPECT_EQ(v.frameLeft, c.frame[0]);
    EXPECT_EQ(v.frameTop, c.frame[1]);
    EXPECT_EQ(v.frameRight, c.frame[2]);
    EXPECT_EQ(v.frameBottom, c.frame[3]);
  }
}

TEST_F(AppSettingsFrame, SectionListAndContentColumnOnAMac) {
  AppSettingsView& v = make(kPlatformMac, 700, 500);
  v.ensureLayout();
  EXPECT_EQ(v.sidebarWidth, 220);
  EXPECT_EQ(v.headerHeight, 0);
  const Item* title = item(AppSettingsView::kItemTitle, "General");
  ASSERT_NE(title, nullptr);
  // The list takes 220 and the page keeps a margin of 28 on both sides, so the column runs from
  // 220 + 28 = 248 to 700 - 28 = 672.
  EXPECT_EQ(title->x0, 248);
  EXPECT_EQ(title->x1, 672);
  // Entries of the list are inset by 10 in its 220 width and are 30 high. The first section starts
  // 12 below the search field, at 42 + 12 = 54, and the next one after a gap of 14, at 84 + 14 =
  // 98.
  expectRect(target("settings.app.search"), 10, 12, 210, 42);
  expectRect(target("settings.app.section.ai"), 10, 54, 210, 84);
  expectRect(target("settings.app.section.general"), 10, 98, 210, 128);
  expectRect(target("settings.app.section.privacy"), 10, 270, 210, 300);
  EXPECT_EQ(target("settings.app.section.account"), nullptr);
  // A new view starts on General, and being selected is the one flag its entry has.
  EXPECT_EQ(target("settings.app.section.general")->flags, kTargetSelected);
  EXPECT_EQ(target("settings.app.done"), nullptr);
}

TEST_F(AppSettingsFrame, TheIPadHasATopBarAndNoAiSection) {
  AppSettingsView& v = make(kPlatformIPad, 700, 500);
  v.ensureLayout();
  EXPECT_EQ(v.headerHeight, 52);
  EXPECT_EQ(target("settings.app.section.ai"), nullptr);
  const Target* done = target("settings.app.done");
  ASSERT_NE(done, nullptr);
  // The button is 28 high and centred in the 52 high bar: (52 - 28) / 2 = 12.
  EXPECT_EQ(done->y0, 12);
  EXPECT_EQ(done->y1, 40);
  EXPECT_EQ(done->x1, 700 - 16);
  EXPECT_EQ(done->layer, AppSettingsView::kZoneTopBar);
  // The list starts under the bar.
  EXPECT_EQ(target("settings.app.search")->y0, 52 + 12);
}

TEST_F(AppSettingsFrame, ANarrowViewShowsTheListOrThePage) {
  AppSettingsView& v = make(kPlatformMac, 400, 600);
  v.ensureLayout();
  EXPECT_EQ(v.sidebarWidth, 0);
  ASSERT_NE(target("settings.app.section.sound"), nullptr);
  // With no room beside the page, the list itself is laid out in the page's zone.
  EXPECT_EQ(target("settings.app.section.sound")->layer, AppSettingsView::kZonePage);
  EXPECT_EQ(target("settings.app.sound.volume"), nullptr);
  // The second argument chooses between the page, with true, and the list, with false. In a narrow
  // view one replaces the other, so the list entries go and a back button appears.
  v.show(sectionFind("sound"), true);
  EXPECT_NE(target("settings.app.sound.volume"), nullptr);
  EXPECT_NE(target("settings.app.back"), nullptr);
  EXPECT_EQ(target("settings.app.section.sound"), nullptr);
}

using AppSettingsShowing = SettingsViewTest;

TEST_F(AppSettingsShowing, DormantOrUnknownSectionsShowGeneral) {
  AppSettingsView& v = make(kPlatformMac, 700, 500);
  // 99 lies beyond the table; it must end at General like a section that is switched off.
  for (uint32_t index : {sectionFind("account"), 99u}) {
    // Moves away from General first, otherwise a call without effect would pass.
    v.show(sectionFind("editor"), true);
    v.show(index, true);
    EXPECT_EQ(v.section, sectionFind("general"));
  }
  v.show(sectionFind("ai"), true);
  EXPECT_EQ(v.section, sectionFind("ai"));
}

TEST_F(AppSettingsShowing, SteppingStopsAtTheEnds) {
  AppSettingsView& v = make(kPlatformIPad, 700, 500);
  v.show(sectionFind("general"), true);
  v.step(-1);  // "account" and, on the iPad, "ai" are off
  EXPECT_EQ(v.section, sectionFind("general"));
  v.show(sectionFind("privacy"), true);
  v.step(1);
  EXPECT_EQ(v.section, sectionFind("about"));
  // Drops what the earlier moves queued, so that the last check concerns the step at the end
  // alone.
  v.actions.clear();
  v.step(1);
  EXPECT_EQ(v.section, sectionFind("about"));
  EXPECT_TRUE(v.actions.empty());
}

TEST_F(AppSettingsShowing, ARowBelowThePageIsRevealedAThirdDownAndFocused) {
  // Only 180 high, so the history row starts out below the visible part.
  AppSettingsView& v = make(kPlatformMac, 700, 180);
  ASSERT_TRUE(v.showRow("game-preview#history-memory"));
  v.ensureLayout();
  const Item* lit = nullptr;
  for (const Item& it : v.items) {
    // Flag 0 marks the lit row; the selected search result has the same kind with flag 1.
    if (it.kind == AppSettingsView::kItemHighlight && it.flags == 0) lit = &it;
  }
  ASSERT_NE(lit, nullptr);
  EXPECT_GT(lit->y0, 180);  // it was below the page
  // A third of 180 is 60, so the page scrolls until the row sits 60 below its top edge.
  EXPECT_EQ(v.scrollY, lit->y0 - std::floor(180.0f / 3));
  // The reveal is used up by the layout. If it stayed pending, a later layout could pull the page
  // back after the user had scrolled.
  EXPECT_FALSE(v.revealPending);
  // A stepper row is focused through its first button, here minus.
  EXPECT_EQ(v.focusId, targetId("settings.app.game-preview.history-memory.minus"));
  // The row is kept under its dotted id, whichever separator the caller used.
  EXPECT_EQ(v.litRow, "game-preview.history-memory");
}

TEST_F(AppSettingsShowing, UnknownOrHiddenRows) {
  AppSettingsView& v = make(kPlatformMac, 700, 500);
  v.show(sectionFind("sound"), true);
  v.actions.clear();
  // An unknown id or null leaves the section as it was and queues nothing.
  EXPECT_FALSE(v.showRow("sound.loudness"));
  EXPECT_FALSE(v.showRow(nullptr));
  EXPECT_EQ(v.section, sectionFind("sound"));
  EXPECT_TRUE(v.actions.empty());
  // A hidden row still shows its section.
  EXPECT_FALSE(v.showRow("general.projects-show"));
  EXPECT_EQ(v.section, sectionFind("general"));
  EXPECT_TRUE(v.litRow.empty());
}

using AppSettingsRows = SettingsViewTest;

TEST_F(AppSettingsRows, TheAiPageFollowsItsSwitchAndTheAllowedApps) {
  AppSettingsView& v = make(kPlatformMac, 800, 900);
  v.show(sectionFind("ai"), true);
  // While the connection is off the page has a single control, its switch.
  EXPECT_EQ(targetNames("settings.app.ai."), std::vector<std::string>{"settings.app.ai.enabled"});
  EXPECT_NE(item(AppSettingsView::kItemLine, "The connection stays"), nullptr);
  EXPECT_EQ(item(AppSettingsView::kItemHeading, "Set up"), nullptr);

  set(kRowAiEnabled, 1);
  EXPECT_NE(item(AppSettingsView::kItemHeading, "Changes"), nullptr);
  // The heading depends on there being entries, not merely on the switch.
  EXPECT_EQ(item(AppSettingsView::kItemHeading, "Allowed apps"), nullptr);
  EXPECT_NE(target("settings.app.ai.new-token"), nullptr);

  v.setInfo("ai-allowed", "claude-code\t1718000000");
  EXPECT_NE(item(AppSettingsView::kItemHeading, "Allowed apps"), nullptr);
  // The row shows the app's display name, while the target below is built from the raw name, so
  // its id does not change with the wording.
  EXPECT_NE(item(AppSettingsView::kItemLabel, "Claude Code"), nullptr);
  const Target* forget = target("settings.app.ai.forget.claude-code");
  ASSERT_NE(forget, nullptr);
  // The spoken label adds the app's name, since several rows may have the same button.
  EXPECT_STREQ(v.targets.text(forget->label), "Forget: Claude Code");
}

TEST_F(AppSettingsRows, AnEmptyProjectsFolderHidesTheProjectsRows) {
  AppSettingsView& v = make(kPlatformMac, 800, 900);
  EXPECT_EQ(item(AppSettingsView::kItemHeading, "Projects"), nullptr);
  EXPECT_EQ(target("settings.app.general.projects-folder"), nullptr);
  EXPECT_EQ(target("settings.app.general.projects-show"), nullptr);
  // The folder's text is what turns the group on: heading, value and button all appear with it.
  v.setInfo("projects-folder", "On My Mac \u203A Tavlo");
  EXPECT_NE(item(AppSettingsView::kItemHeading, "Projects"), nullptr);
  EXPECT_NE(item(AppSettingsView::kItemValue, "On My Mac"), nullptr);
  const Target* show = target("settings.app.general.projects-show");
  ASSERT_NE(show, nullptr);
  EXPECT_STREQ(v.targets.text(show->label), "Show in Finder");
}

TEST_F(AppSettingsRows, AWideSegmentedRowBecomesAMenu) {
  // At 600 wide the segments do not fit beside the title, so the row has a single menu target
  // whose value carries the current choice.
  make(kPlatformMac, 600, 600).show(sectionFind("game-preview"), true);
  const Target* menu = target("settings.app.game-preview.scale");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->data[0], AppSettingsView::kActMenu);
  EXPECT_STREQ(view->targets.text(menu->value), "Whole pixels");
  EXPECT_EQ(target("settings.app.game-preview.scale.0"), nullptr);

  // With 1200 there is room, and the menu target gives way to one target per segment, numbered
  // from 0.
  make(kPlatformMac, 1200, 600).show(sectionFind("game-preview"), true);
  EXPECT_EQ(target("settings.app.game-preview.scale"), nullptr);
  const Target* first = target("settings.app.game-preview.scale.0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->data[0], AppSettingsView::kActSegment);
  EXPECT_EQ(first->flags, kTargetSelected);
  EXPECT_EQ(target("settings.app.game-preview.scale.1")->flags, 0u);
}

TEST_F(AppSettingsRows, TheIndentSegmentsAreDrawnInDisplayOrder) {
  make(kPlatformMac, 1200, 900).show(sectionFind("editor"), true);
  // The number in the name is the place on screen, not the stored value: place 0 is "2 spaces",
  // while the stored 0 means "4 spaces" and sits at place 1.
  const Target* first = target("settings.app.editor.indent.0");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(view->targets.text(first->label), "Indent with: 2 spaces");
  EXPECT_EQ(first->flags, 0u);  // the value is 0, "4 spaces", drawn second
  EXPECT_EQ(target("settings.app.editor.indent.1")->flags, kTargetSelected);
}

TEST_F(AppSettingsRows, TheFontSizeStepperStopsAtItsLimits) {
  make(kPlatformMac, 800, 900).show(sectionFind("editor"), true);
  struct Case {
    int32_t size;
    uint32_t minus, plus;
  };
  // Size 20 comes last because the check after the loop reads its text. At 32 and 10 just the
  // button pointing past the limit is disabled.
  for (const Case& c : {Case{32, 0, kTargetDisabled}, Case{10, kTargetDisabled, 0}, Case{20, 0, 0}}) {
    set(kRowCodeFontSize, c.size);
    EXPECT_EQ(target("settings.app.editor.font-size.minus")->flags, c.minus) << c.size;
    EXPECT_EQ(target("settings.app.editor.font-size.plus")->flags, c.plus) << c.size;
  }
  EXPECT_NE(item(AppSettingsView::kItemValue, "20 pt"), nullptr);
}

TEST_F(AppSettingsRows, TheHistoryStepperNamesThePlatform) {
  // The memory size stays the same for both platforms, so the two notes may differ in the word for
  // the device and in nothing else.
  setDevice(kPlatformMac, uint64_t{16} << 30);
  for (uint32_t platform : {kPlatformMac, kPlatformWindows}) {
    make(platform, 1200, 900).show(sectionFind("game-preview"), true);
    view->ensureLayout();
    EXPECT_NE(item(AppSettingsView::kItemValue, "128 MB"), nullptr);
    // The note's lines, joined again.
    std::string note;
    bool inNote = false;
    for (const Item& it : view->items) {
      // The note is wrapped into several line items. Collecting starts at the one beginning with
      // "Recommended" and stops at the first item of another kind, so the check does not depend on
      // where the lines break.
      if (it.kind == AppSettingsView::kItemLine && it.text.rfind("Recommended", 0) == 0)
        inNote = true;
      else if (it.kind != AppSettingsView::kItemLine)
        inNote = false;
      if (inNote) note += (note.empty() ? "" : " ") + it.text;
    }
    const std::string device = platform == kPlatformMac ? "Mac" : "PC";
    // Compares the beginning only; the rest of the note may be reworded.
    EXPECT_EQ(note.rfind("Recommended for this " + device + ": 128 MB. The debugger keeps", 0), 0u) << note;
  }
}

TEST_F(AppSettingsRows, TheSliderCarriesItsValueAndRange) {
  set(kRowGameVolume, 35);
  make(kPlatformMac, 800, 600).show(sectionFind("sound"), true);
  const Target* slider = target("settings.app.sound.volume");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->role, static_cast<uint32_t>(kRoleSlider));
  EXPECT_STREQ(view->targets.text(slider->value), "35 %");
  // The range holds the lowest value, the highest, the current one and the step, in that order.
  EXPECT_EQ(slider->range[0], 0);
  EXPECT_EQ(slider->range[1], 100);
  EXPECT_EQ(slider->range[2], 35);
  EXPECT_EQ(slider->range[3], 5);
}

using AppSettingsSearch = SettingsViewTest;

// Recognises a results page by its highlighted hit, which has flag 1; flag 0 belongs to a lit row.
bool showsResults(const AppSettingsView& v) {
  for (const Item& it : v.items) {
    if (it.kind == AppSettingsView::kItemHighlight && it.flags == 1) return true;
  }
  return false;
}

TEST_F(AppSettingsSearch, ResultsReplaceThePageOnceTheQueryIsReady) {
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  // One letter is too short to search with: the view counts as searching, but General stays in
  // place until there are two.
  v.setQuery("v");
  v.ensureLayout();
  EXPECT_TRUE(v.searchShown);
  EXPECT_FALSE(showsResults(v));
  EXPECT_NE(item(AppSettingsView::kItemTitle, "General"), nullptr);
  v.setQuery("vo");
  v.ensureLayout();
  EXPECT_TRUE(showsResults(v));
  EXPECT_EQ(item(AppSettingsView::kItemTitle, "General"), nullptr);
  EXPECT_NE(target("settings.app.result.sound.volume"), nullptr);
  // Going back to one letter must bring the page back rather than leave old results standing.
  v.setQuery("v");
  v.ensureLayout();
  EXPECT_FALSE(showsResults(v));
}

TEST_F(AppSettingsSearch, NoHitsOfferHelp) {
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  v.setQuery("zzqq");
  v.ensureLayout();
  // The query is quoted in the message as typed, between curly quotes.
  EXPECT_NE(item(AppSettingsView::kItemLabel, "No results for \u201Czzqq\u201D"), nullptr);
  EXPECT_NE(target("settings.app.search.help"), nullptr);
  EXPECT_NE(target("settings.app.search.clear-all"), nullptr);
}

TEST_F(AppSettingsSearch, CancellingTheField) {
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  // Stands in for the host having the field open, which fieldEnded expects.
  v.fieldOpen = true;
  // Cancelling an empty field closes it for good: the focus goes, and the next frame asks for no
  // field.
  v.fieldEnded("", kFieldCancelled);
  EXPECT_FALSE(v.fieldOpen);
  EXPECT_FALSE(v.searchFocus);
  EXPECT_EQ(frame().field_serial, 0u);

  v.setQuery("vol");
  v.fieldOpen = true;
  // With text in it, cancelling clears the query but keeps the focus, so the next frame asks for
  // the field again.
  v.fieldEnded("vol", kFieldCancelled);
  EXPECT_EQ(v.query, "");
  EXPECT_TRUE(v.searchFocus);
  const TVUFrame& f = frame();
  EXPECT_NE(f.field_serial, 0u);
  EXPECT_EQ(f.field_x, 10);  // over the list's search field
  // Set again by drawing the frame, not by fieldEnded.
  EXPECT_TRUE(v.fieldOpen);
}

TEST_F(AppSettingsSearch, ReturnOpensAHitOrAsksHelp) {
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  v.setQuery("zzqq");
  v.fieldEnded("zzqq", kFieldReturn);
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kCommand, "help.search:zzqq"}}));

  // A selection of 99 is beyond the results and falls back to the first hit; 1 is used as it
  // stands.
  for (int32_t chosen : {1, 99}) {
    v.setQuery("game");
    v.ensureLayout();
    ASSERT_GT(v.results.size(), 2u);
    v.selected = chosen;
    const SearchHit hit = v.results[chosen == 1 ? 1 : 0];
    v.fieldEnded("game", kFieldReturn);
    EXPECT_EQ(v.section, hit.section) << chosen;
    // A hit on a whole section has a negative row, so there is no row to light.
    if (hit.row >= 0) {
      EXPECT_EQ(v.litRow, rowAt(static_cast<uint32_t>(hit.row)).id);
    }
    EXPECT_FALSE(v.searchShown);
  }
}

// French words for the volume row; the shipped table holds none of these yet.
constexpr L10nSource kFrenchVolume[] = {
    {"Game volume", "Volume du jeu", nullptr},
    {"Your game's sounds and music in the Preview. Players set their own.",
     "Les sons et la musique de votre jeu dans l'aper\u00E7u. Les joueurs r\u00E8glent les leurs.", nullptr},
};
// Sorted at compile time. It has static storage because the test hook is handed a pointer to the
// rows rather than a copy.
constexpr auto kFrenchVolumeRows = l10nSortedTable(kFrenchVolume);

TEST_F(AppSettingsSearch, AnEnglishOnlyHitShowsItsEnglishTitleUnderneath) {
  l10nSetTestTable(1, kFrenchVolumeRows.data(), static_cast<uint32_t>(kFrenchVolumeRows.size()));
  set(kRowLanguage, 2);
  // Stops here if the language did not switch, as the checks below would then fail for the wrong
  // reason.
  ASSERT_STREQ(l10nLocaleCode(), "fr");
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  // "game" occurs in the English title but not in "Volume du jeu", so the hit comes from the
  // English text and that title is added to explain it.
  v.setQuery("game");
  v.ensureLayout();
  const Item* title = item(AppSettingsView::kItemLabel, "Volume du jeu");
  const Item* english = item(AppSettingsView::kItemLine, "Game volume");

  ASSERT_NE(title, nullptr);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->x0, title->x0);
  EXPECT_GT(english->y0, title->y0);
  // The marks refer to the English line, where "Game" covers bytes 0 to 4.
  EXPECT_EQ(english->marks, (std::vector<uint32_t>{0, 4}));
}

using AppSettingsValues = SettingsViewTest;

TEST_F(AppSettingsValues, InformationValues) {
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  // An unknown status such as "sleeping" reads as off. For a connection, the text after the colon
  // is inserted as given.
  const std::pair<const char*, const char*> statuses[] = {
      {"off", "Off"},
      {"sleeping", "Off"},
      {"waiting", "Waiting for an AI app"},
      {"failed", "Couldn't start"},
      {"connected:A, B", "Connected to A, B"},
  };
  for (const auto& [status, shown] : statuses) {
    v.setInfo("ai-status", status);
    EXPECT_EQ(v.infoValue("ai-status"), shown) << status;
  }
  // Missing values come in two forms: a dash where the row stays visible without one, and an empty
  // text for the folder and the run keys.
  EXPECT_EQ(v.infoValue("version"), "\u2014");
  EXPECT_EQ(v.infoValue("ai-address"), "\u2014");
  EXPECT_EQ(v.infoValue("projects-folder"), "");
  EXPECT_EQ(v.infoValue("run-keys"), "");
  // An unknown key is refused with false, so a caller can tell it from an accepted value.
  EXPECT_FALSE(v.setInfo("colour", "red"));
  EXPECT_TRUE(v.setInfo("version", "1.2"));
  EXPECT_EQ(v.infoValue("version"), "1.2");
}

TEST_F(AppSettingsValues, IsoTimes) {
  constexpr double kJune10 = 1717977600;  // 2024-06-10T00:00:00Z
  // The offset is subtracted to reach UTC: 12:00 at +02:00 is 10:00, and 12:00 at -05:30 is 17:30,
  // or 17.5 hours. A bare date means midnight, and days before 1970 are negative. Text that cannot
  // be read gives 0, as does null.
  const std::pair<const char*, double> cases[] = {
      {"2024-06-10T12:00:00Z", kJune10 + 12 * 3600},
      {"2024-06-10T12:00:00+02:00", kJune10 + 10 * 3600},
      {"2024-06-10T12:00:00-05:30", kJune10 + 17.5 * 3600},
      {"2024-06-10", kJune10},
      {"2024-02-29", 1709164800},
      {"1969-12-31", -86400},
      {"1970-01-01", 0},
      {"June", 0},
      {nullptr, 0},
  };
  for (const auto& [text, seconds] : cases) EXPECT_EQ(isoSeconds(text), seconds) << (text ? text : "null");
  // Zero also stands for unreadable text, so the first day of 1970 has no date text; neither do
  // earlier days.
  EXPECT_EQ(dateText("1970-01-01"), "");
  EXPECT_EQ(dateText("June"), "");
  EXPECT_EQ(dateText("1969-12-31"), "");
  EXPECT_EQ(dateText("2024-02-29"), "29 February 2024");
}

TEST_F(AppSettingsValues, TheLightFadesOverItsLastHalfSecond) {
  AppSettingsView& v = make(kPlatformMac, 800, 600);
  EXPECT_EQ(v.litAlpha(), 0);
  v.litRow = "sound.volume";
  EXPECT_EQ(v.litAlpha(), 1);  // not drawn yet
  // Lit at 10, the row stays full until 12.5 and is dark at 13. At 12.75 half of the last half
  // second is left: 0.25 / 0.5 = 0.5.
  v.litStart = 10;
  for (const auto& [t, alpha] : {std::pair{12.0, 1.0f}, {12.75, 0.5f}, {13.0, 0.0f}}) {
    v.now = t;
    EXPECT_FLOAT_EQ(v.litAlpha(), alpha) << t;
  }
}

TEST_F(AppSettingsValues, StepperWords) {
  const uint32_t fontRow = rowFind("editor.font-size");
  // Nothing is stored, so the words show the default size, which the second argument raises from
  // 13 to 14.
  EXPECT_EQ(stepperWords(fontRow, false), "13 pt");
  EXPECT_EQ(stepperWords(fontRow, true), "14 pt");
  // The history words depend on the device, so its memory is fixed first: 16 GB gives 128 MB.
  setDevice(kPlatformMac, uint64_t{16} << 30);
  EXPECT_EQ(stepperWords(rowFind("game-preview.history-memory"), false), "128 MB");
}

}  // namespace
}  // namespace tvu::prefs
