// The Project Settings view's frame: kinds and start pages, the way back, Done
// and Escape, remembered scroll, the pending request of another pane, the
// floating card, a settings file that cannot be read, and the voice numbers.
#include <string>

#include "editor/capi/tvu_packs.h"
#include "editor/project/document_views.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/tests/settings_view_fixture.h"
#include "editor/settings/view/voice_numbers.h"

namespace tvu::settings {
namespace {

using SettingsFrame = SettingsViewTest;

// Shared by the check that the notice is shown and the check that it is gone, so a change of
// wording cannot make the second pass by itself. It is searched for in the joined texts, because
// the page wraps it over several items.
constexpr std::string_view kUnreadable = "This project's settings file can't be read. Changes made here aren't saved.";

TEST_F(SettingsFrame, EachKindStartsOnItsPageAndGoesBackOnlyWhereItCame) {
  TVUViewHandle* packs = make(TVU_VIEW_PACKS);
  EXPECT_EQ(view(packs).page, kPagePacks);
  EXPECT_EQ(find(packs, "packs.back"), nullptr);
  EXPECT_STREQ(view(packs).accessName(), "Asset Packs");
  // This fixture does not empty the pack library, so the title expected below relies on every test
  // that adds packs clearing them again.
  view(packs).goTo(kPagePack, "forest");
  EXPECT_EQ(label(packs, "packs.back"), "\u2039 Asset Packs");
  EXPECT_EQ(view(packs).pageTitle(), "Asset Packs");  // the library has no such pack
  press(packs, "packs.back");
  EXPECT_EQ(view(packs).page, kPagePacks);
  view(packs).back();
  EXPECT_EQ(view(packs).page, kPagePacks);  // a view that started here stays

  TVUViewHandle* mechanics = make(TVU_VIEW_MECHANICS);
  EXPECT_EQ(view(mechanics).page, kPageMechanics);
  EXPECT_EQ(find(mechanics, "packs.back"), nullptr);

  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  EXPECT_EQ(find(v, "packs.back"), nullptr);
  view(v).goTo(kPageMechanics, "");
  EXPECT_EQ(label(v, "packs.back"), "\u2039 Project Settings");
  EXPECT_STREQ(view(v).accessName(), "Mechanics");
  // Escape undoes one thing at a time: it lets go of a focused control, else goes back a page,
  // else asks the host to close as Done does. Here it only goes back, so no action is reported.
  key(v, TVU_KEY_ESCAPE);
  EXPECT_EQ(view(v).page, kPageMain);
  EXPECT_EQ(tvu_view_settings_action(v), 0);
  key(v, TVU_KEY_ESCAPE);
  EXPECT_EQ(view(v).page, kPageMain);
  EXPECT_EQ(tvu_view_settings_action(v), 1);
  // Reading the action also clears it, so one Escape closes the view once.
  EXPECT_EQ(tvu_view_settings_action(v), 0);
  press(v, "settings.done");
  EXPECT_EQ(tvu_view_settings_action(v), 1);

  // Escape with a focused control only lets go of the focus.
  view(v).focusId = find(v, "settings.title")->id;
  key(v, TVU_KEY_ESCAPE);
  EXPECT_EQ(view(v).focusId, 0u);
  EXPECT_EQ(tvu_view_settings_action(v), 0);

  // Add More Packs goes to the Asset Packs page, whose back button returns.
  press(v, "settings.addPacks");
  EXPECT_EQ(view(v).page, kPagePacks);
  press(v, "packs.back");
  EXPECT_EQ(view(v).page, kPageMain);
}

TEST_F(SettingsFrame, PageZeroKeepsItsScrollAcrossAVisit) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS, 500, 300);
  ProjectSettingsView& s = view(v);
  s.ensureLayout();
  ASSERT_GT(s.contentHeight, 400);
  s.setScroll(120);
  // Two pages deep and back by two steps: the main page's scroll has to survive the pages opened
  // above it, which start at 0.
  s.goTo(kPagePacks, "");
  EXPECT_EQ(s.scrollY, 0);
  s.goTo(kPagePack, "forest");
  s.back();
  s.back();
  EXPECT_EQ(s.page, kPageMain);
  EXPECT_EQ(s.scrollY, 120);
}

TEST_F(SettingsFrame, TheNextViewTakesThePendingRequestWhenItFitsItsPage) {
  packs::resetLibrary();
  const std::string forest = R"({"id": "forest", "title": "Forest"})";
  ASSERT_TRUE(tvu_packs_add(forest.data(), static_cast<uint32_t>(forest.size()), nullptr, 0));
  ASSERT_NE(packs::find("forest"), nullptr);
  ProjectSettingsView::openNextOn("pack:forest");
  TVUViewHandle* packs = make(TVU_VIEW_PACKS);
  EXPECT_EQ(view(packs).page, kPagePack);
  EXPECT_EQ(view(packs).packId, "forest");
  EXPECT_EQ(ProjectSettingsView::nextOn(), "");
  // Although the view opened straight on the pack, the back button is there and leads to the list,
  // as if the user had come from it.
  press(packs, "packs.back");
  EXPECT_EQ(view(packs).page, kPagePacks);

  ProjectSettingsView::openNextOn("pack:forest");
  TVUViewHandle* main = make(TVU_VIEW_SETTINGS);
  EXPECT_EQ(view(main).page, kPageMain);  // taken, but not for this page
  EXPECT_EQ(ProjectSettingsView::nextOn(), "");
  ProjectSettingsView::openNextOn("credits");
  TVUViewHandle* credits = make(TVU_VIEW_SETTINGS);
  // The flag is still set because making a view sizes it but does not lay it out; the first layout
  // is what uses it.
  EXPECT_TRUE(view(credits).scrollToCredits);
  packs::resetLibrary();
}

TEST_F(SettingsFrame, TheCardFloatsOnlyWithRoomAndNeverInASheetWindow) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS, 900, 700);
  ProjectSettingsView& s = view(v);
  s.ensureLayout();
  EXPECT_TRUE(s.cardMode);
  EXPECT_EQ(s.card[2] - s.card[0], 560);
  // The card is centred: (900 - 560) / 2 = 170 on either side.
  EXPECT_EQ(s.card[0], 170);
  s.goTo(kPagePacks, "");
  // The card's width depends on the page, 720 for packs against 560 for the main page, and going
  // to a page already leaves the new card in place.
  EXPECT_EQ(s.card[2] - s.card[0], 720);
  tvu_view_set_sheet_window(v, 1);
  // Marking the view as edited makes the layout run again, so that it sees the sheet setting.
  s.edited();
  s.ensureLayout();
  EXPECT_FALSE(s.cardMode);
  EXPECT_EQ(s.card[2], 900);

  TVUViewHandle* low = make(TVU_VIEW_SETTINGS, 900, 400);
  view(low).ensureLayout();
  EXPECT_FALSE(view(low).cardMode);
  // The card of 560 would fit into 600 with 20 left on each side, which is still too little room
  // for it to float.
  TVUViewHandle* narrow = make(TVU_VIEW_SETTINGS, 600, 700);
  view(narrow).ensureLayout();
  EXPECT_FALSE(view(narrow).cardMode);
}

TEST_F(SettingsFrame, AnUnreadableFileIsNeverReplaced) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = attach(v, "{");
  EXPECT_FALSE(load(v, "{"));
  EXPECT_TRUE(tvu_view_pixel_busy(v));
  EXPECT_NE(itemWords(v).find(kUnreadable), std::string::npos) << itemWords(v);
  EXPECT_TRUE(find(v, "settings.title")->flags & kTargetDisabled);
  // Taken before three kinds of edit, a field, a pressed control and a direct commit. None may
  // move the generation, add an undo step or reach the stored file.
  const uint32_t generation = tvu_view_document_generation(v);
  type(v, "settings.title", "Hop");
  press(v, "settings.effects");
  EXPECT_FALSE(view(v).commit(view(v).doc.setText(Field::creator, "Ada")));
  EXPECT_EQ(tvu_view_document_generation(v), generation);
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);
  tvu_view_frame(v, 0);
  EXPECT_TRUE(tvu_view_pixel_busy(v));
  EXPECT_EQ(storedFile(session), "{");

  // Text that reads again frees the view; no text at all is a new project.
  EXPECT_TRUE(load(v, "{}"));
  EXPECT_FALSE(tvu_view_pixel_busy(v));
  EXPECT_EQ(itemWords(v).find(kUnreadable), std::string::npos);
  // Loading empty text also answers false, so the result alone does not tell an unreadable file
  // from a new project; the busy state does.
  EXPECT_FALSE(load(v, ""));
  EXPECT_FALSE(tvu_view_pixel_busy(v));
}

TEST_F(SettingsFrame, TintsAreFaintSuccessAndDangerOverTheGround) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  tvu_view_set_dark(v, 1);
  const ProjectSettingsView& s = view(v);
  const Theme& th = *s.theme;
  ASSERT_TRUE(themeIsDark(th));
  // Colours keep their alpha in the lowest byte, so the mask takes the theme's colour and the tint
  // supplies its own alpha.
  EXPECT_EQ(s.tintColor(1), (th.success & 0xFFFFFF00u) | 41u);  // 0.16 of 255, rounded
  EXPECT_EQ(s.tintColor(2) & 0xFFFFFF00u, th.danger & 0xFFFFFF00u);
  EXPECT_EQ(s.tintColor(2) & 0xFFu, 41u);
  EXPECT_EQ(s.tintColor(3), th.raised);
  EXPECT_EQ(s.tintColor(0), th.ground);
  // A number outside the known tints falls back to the plain ground, like 0.
  EXPECT_EQ(s.tintColor(9), th.ground);
}

TEST(VoiceNumbers, SixtyFourViewsKeepTheirsAndTheOldestIsDroppedForTheNext) {
  // Only the addresses matter: each int stands for a view, with one more of them than the table
  // can hold.
  int views[kVoiceNumberViews + 1] = {};
  // Numbers already given out in this process may have moved the start, so the later checks count
  // from this first one.
  const uint32_t first = voiceNumber(&views[0]);
  EXPECT_GE(first, kFirstVoiceNumber);
  for (uint32_t i = 1; i < kVoiceNumberViews; ++i) EXPECT_EQ(voiceNumber(&views[i]), first + i);
  EXPECT_EQ(voiceNumber(&views[0]), first);
  EXPECT_EQ(voiceNumberIfKnown(&views[0]), first);
  voiceNumber(&views[kVoiceNumberViews]);
  // The first view was asked for again just before and is still the one dropped: age counts from
  // when a number was given, not from its last use.
  EXPECT_EQ(voiceNumberIfKnown(&views[0]), 0u);
  // The extra view took first + kVoiceNumberViews, so the dropped one gets the number after that
  // and not its old one back.
  EXPECT_EQ(voiceNumber(&views[0]), first + kVoiceNumberViews + 1);
  // The table knows views by address, and this array's addresses may be used again after the test,
  // so they are all forgotten here.
  for (int& view : views) forgetVoiceNumber(&view);
  EXPECT_EQ(voiceNumberIfKnown(&views[1]), 0u);
}

}  // namespace
}  // namespace tvu::settings
