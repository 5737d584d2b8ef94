// The browser, alert and save sheets under the kit's fixed text metrics: the
// browser's width, grid, headings and empty result, its list scrolling alone
// with cards outside it out of reach; the replace alert's words; the save
// sheet by platform; and the save-only pane in a sheet window of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/home/view/home_controls.h"
#include "editor/home/view/tests/home_view_fixture.h"

namespace tvu::home {
namespace {

using testing::HomeViewTest;
using testing::Queued;
using Strings = std::vector<std::string>;

// Opens the home view's sheets by pressing targets, calling the C interface or calling the view
// itself, then compares what the layout produced with fixed expectations. A test fills the
// sections with add, opens a sheet, and reads the result back from the targets, the text marks,
// sheetRect or the layers of a built frame. Targets and marks come from the last layout: the
// inherited readers bring it up to date themselves, while code that reads rectangles or walks the
// targets directly depends on an earlier ensureLayout.
class HomeSheets : public HomeViewTest {
 protected:
  // sheetRect holds left, top, right and bottom edges, not a size. Nothing is laid out here, so
  // the caller brings the layout up to date first.
  float sheetWidth() { return view().sheetRect[2] - view().sheetRect[0]; }
  // Searches by id because a layer's place in the frame is not its id. Null means the frame has no
  // such layer, and a found pointer points into the frame's own array.
  const TVULayer* frameLayer(const TVUFrame& frame, uint32_t id) {
    for (uint32_t i = 0; i < frame.layer_count; ++i) {
      if (frame.layers[i].id == id) return &frame.layers[i];
    }
    return nullptr;
  }
  // The two tween snippets are added with the input one between them, so a list that kept the
  // order of adding would put keys before ease and fail the grouping test.
  void snippets() {
    add(TVU_HOME_SNIPPETS, "spawn", "Spawn a row", 0, "Spawns circles.", "world");
    add(TVU_HOME_SNIPPETS, "slide", "Slide in", 0, "Slides a title in.", "tween");
    add(TVU_HOME_SNIPPETS, "keys", "Arrow keys", 0, "Moves a ball.", "input");
    add(TVU_HOME_SNIPPETS, "ease", "Ease out", 0, "Eases a move.", "tween");
  }
};

TEST_F(HomeSheets, TheBrowserIsCentredAndAtMost1040Wide) {
  add(TVU_HOME_GAMES, "g", "Game");
  // The expected width is the view's width less a margin on both sides, capped at 1040. With touch
  // off the margin is 32, so 1000 gives 936; with touch on it is 24, so 1000 gives 952. At 2000
  // the cap applies, since 1936 would be too wide.
  const struct {
    float width;
    bool touch;
    float sheet;
  } cases[] = {{2000, false, 1040}, {1000, false, 936}, {1000, true, 952}};
  for (const auto& c : cases) {
    tvu_view_set_touch(handle, c.touch);
    view().setSize(c.width, 800);
    ASSERT_TRUE(press("home.more.1"));
    view().ensureLayout();
    EXPECT_EQ(sheetWidth(), c.sheet) << c.width;
    // Centring gives a left edge of 480 for the 2000 wide view, and of 32 and 24 for the two
    // narrower cases, where it equals the margin.
    EXPECT_EQ(view().sheetRect[0], std::round((c.width - c.sheet) / 2));
    EXPECT_EQ(view().sheetRect[1], c.touch ? 24 : 32);
    tvu_home_close_sheet(handle);
  }
}

TEST_F(HomeSheets, SnippetsShowOneHeadingPerGroupWithAMatch) {
  snippets();
  ASSERT_TRUE(press("home.more.2"));
  EXPECT_EQ(markTexts(kListLayer), (Strings{"First steps", "Making it move", "Controls & sound"}))
      << "headings in table order, only for groups with snippets";
  // Cards follow the order of the headings, and inside a group the order in which they were added:
  // ease comes before keys although it was added last.
  EXPECT_EQ(namesOfType(kCard), (Strings{"home.browser.spawn", "home.browser.slide", "home.browser.ease",
                                         "home.browser.keys"}));
  // The upper-case query still finds the snippet, so matching ignores case. A heading whose group
  // has no match left goes away with its cards.
  tvu_home_set_query(handle, "EASE");
  EXPECT_EQ(markTexts(kListLayer), Strings{"Making it move"});
  EXPECT_EQ(namesOfType(kCard), Strings{"home.browser.ease"});
  // No snippet contains a q. The message takes the place of headings and cards on the list layer
  // and quotes the query.
  tvu_home_set_query(handle, "q");
  EXPECT_EQ(markTexts(kListLayer), Strings{"Nothing matches \u201cq\u201d."});
  EXPECT_TRUE(namesOfType(kCard).empty());

  tvu_home_close_sheet(handle);
  // The query q was still set when the sheet closed. Opening the browser through a group has to
  // start with an empty query, or the group's two cards would be filtered out.
  ASSERT_TRUE(press("home.snippets.motion"));
  EXPECT_EQ(view().browserGroup, 3);
  EXPECT_EQ(view().query, "");
  EXPECT_EQ(namesOfType(kCard), (Strings{"home.browser.slide", "home.browser.ease"}));
  EXPECT_EQ(markTexts(kSheetLayer)[0], "Making it move") << "the group names the sheet";
}

TEST_F(HomeSheets, ABrowsedGameMadeFromAStarterLinksToIt) {
  add(TVU_HOME_GAMES, "GameJump", "Jumper");
  add(TVU_HOME_STARTERS, "StarterJump", "Jump");
  // The starter's counterpart holds the id of the game, not its title, and this pairing is what
  // gives the game's card its link.
  const std::string json = R"([{"id":"StarterJump","counterpart":"GameJump"}])";
  tvu_home_set_starters(handle, json.data(), json.size());
  ASSERT_TRUE(press("home.more.1"));
  view().ensureLayout();
  // The page's card behind the sheet carries a link of the same name.
  const Target* like = nullptr;
  for (uint32_t i = 0; i < view().targets.count; ++i) {
    const Target& t = view().targets.targets[i];
    // The layer test picks the browser's link. A lookup by name could return the page's link
    // instead, as both carry the same name.
    if (t.data[0] == kMakeLike && t.layer == kListLayer) like = &t;
  }
  ASSERT_NE(like, nullptr);
  EXPECT_STREQ(view().targets.text(like->name), "home.like.GameJump");
  ASSERT_TRUE(view().activate(*like, kActionPress));
  // Following the link replaces the browser with the setup sheet, filled with the starter's id
  // rather than the id of the game whose card was used.
  EXPECT_EQ(view().sheet, kSheetSetup);
  EXPECT_EQ(view().setup.starter, "StarterJump");
}

TEST_F(HomeSheets, ScrollingMovesOnlyTheListAndCardsOutsideItCannotBeHit) {
  // Thirty games make the content taller than the 700 high view, so there is something to scroll;
  // if the 300 asked for below were cut short, the offset check would fail.
  for (int i = 0; i < 30; ++i) add(TVU_HOME_GAMES, "g" + std::to_string(i), "Game " + std::to_string(i));
  layOut(1000, 700);
  ASSERT_TRUE(press("home.more.1"));
  view().ensureLayout();
  const std::array<float, 4> list = view().listRect;
  ASSERT_GT(view().contentHeight, 700);
  view().setScroll(300);
  const TVUFrame* frame = view().buildFrame(0);
  ASSERT_NE(frameLayer(*frame, kListLayer), nullptr);
  // Scrolling shows up as a negative offset on the list layer, while its clip stays at the list's
  // top edge. Targets keep their unscrolled coordinates, which is why the searches below subtract
  // 300.
  EXPECT_EQ(frameLayer(*frame, kListLayer)->offset_y, -300);
  EXPECT_EQ(frameLayer(*frame, kListLayer)->clip_y, list[1]);
  EXPECT_EQ(frameLayer(*frame, kSheetLayer)->offset_y, 0) << "the header and search field stay";
  EXPECT_FALSE(target("home.browser.search")->scrolls);

  // Find a card scrolled up under the search field: a press there misses it.
  const Target* hidden = nullptr;
  for (uint32_t i = 0; i < view().targets.count; ++i) {
    const Target& t = view().targets.targets[i];
    // Looks for a card that starts more than 10 above the list's top edge once scrolled and ends
    // no higher than 40 above it. With a list top of 200, that is a card with y0 below 490 and y1
    // above 460. The last match is kept.
    if (t.data[0] == kCard && t.y1 - 300 > list[1] - 40 && t.y0 - 300 < list[1] - 10) hidden = &t;
  }
  ASSERT_NE(hidden, nullptr);
  TVUEvent ev{};
  ev.kind = TVU_EVENT_PRESS;
  ev.clicks = 1;
  ev.x = hidden->x0 + 10;
  ev.y = list[1] - 5;
  // The id is kept apart from the pointer because the card is looked up afresh by id after the
  // events.
  const uint32_t hiddenId = hidden->id;
  tvu_view_handle_event(handle, &ev);
  EXPECT_NE(view().pressedId, hiddenId);
  ev.kind = TVU_EVENT_RELEASE;
  tvu_view_handle_event(handle, &ev);
  // A full press and release above the list queues no action, so the miss holds for the whole
  // click and not only for the pressed state.
  EXPECT_TRUE(drain().empty());
  // Being out of reach must not stick to the card: after the events it still accepts a press, as
  // it must once it is scrolled back into view.
  EXPECT_EQ(view().targets.targets[view().targets.find(hiddenId)].actions, kActionPress) << "restored";
  // Inside the list the same card is hit.
  ev.kind = TVU_EVENT_PRESS;
  ev.y = list[1] + 2;
  const Target* below = nullptr;
  for (uint32_t i = 0; i < view().targets.count; ++i) {
    const Target& t = view().targets.targets[i];
    // The ranges include their start and leave out their end, so a point on an edge shared by two
    // cards belongs to just one of them.
    if (t.data[0] == kCard && t.x0 <= ev.x && ev.x < t.x1 && t.y0 - 300 <= ev.y && ev.y < t.y1 - 300) below = &t;
  }
  ASSERT_NE(below, nullptr);
  tvu_view_handle_event(handle, &ev);
  EXPECT_EQ(view().pressedId, below->id);
}

TEST_F(HomeSheets, TheReplaceAlertNamesTheUnsavedProjectOrMyGame) {
  add(TVU_HOME_GAMES, "g", "Bounce");
  view().platformKind = kPlatformWeb;
  // The pending action is filled in by hand, so the alert can be opened without going through
  // openItem. No project has been added yet, which is the case where the alert falls back to the
  // name My Game.
  view().pendingAction = HomeView::Action{2, 1, "g", ""};
  view().openSheet(kSheetReplace);
  Strings texts = markTexts(kSheetLayer);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Replace \u201cMy Game\u201d?");
  EXPECT_EQ(namesOfType(kSaveFirst), Strings{"home.alert.save-first"});
  EXPECT_EQ(namesOfType(kReplace), Strings{"home.alert.replace"});
  EXPECT_EQ(namesOfType(kCancel), Strings{"home.alert.cancel"});

  // A project with both flags gives its own title to the alert. This time openItem leads there by
  // itself: asking for the game opens the alert first.
  add(TVU_HOME_PROJECTS, "draft", "Draft", kItemUnsaved | kItemReplaced);
  view().closeSheet();
  view().openItem(TVU_HOME_GAMES, 0);
  texts = markTexts(kSheetLayer);
  EXPECT_EQ(texts[0], "Replace \u201cDraft\u201d?");
  std::string body;
  // The message may be spread over several marks, so they are joined with spaces before the
  // search; a phrase that crosses from one mark to the next is still found.
  for (const std::string& t : texts) body += t + " ";
  EXPECT_NE(body.find("aren't saved. Opening Bounce replaces it."), std::string::npos) << body;
  ASSERT_TRUE(press("home.alert.save-first"));
  const std::vector<Queued> queued = drain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, 10u);
  // The queued save names the unsaved project and not the game that was about to open.
  EXPECT_EQ(queued[0].name, "draft");
}

TEST_F(HomeSheets, TheSaveSheetClosesByItsButtonOffTheMac) {
  const struct {
    uint32_t platform;
    bool close;
    Strings foot;
  } cases[] = {{kPlatformMac, false, {"home.sheet.cancel"}}, {kPlatformWindows, true, {}}, {kPlatformWeb, true, {}}};
  for (const auto& c : cases) {
    tvu_home_set_platform(handle, c.platform);
    tvu_save_begin(handle, "Mine", "");
    EXPECT_EQ(target("home.sheet.close") != nullptr, c.close) << c.platform;
    EXPECT_EQ(namesOfType(kCancel), c.foot) << c.platform;
    EXPECT_EQ(namesOfType(kSave), Strings{"home.sheet.save"});
    // The name field has the focus as soon as the sheet is open, so typing can start without a
    // click.
    EXPECT_EQ(view().focusId, target("home.save.name")->id);
  }
  EXPECT_TRUE(shows(kSheetLayer, "Saved projects are files you can open in File Manager.") ||
              shows(kSheetLayer, "Saved projects stay in this browser."));
  // The platform changes while the sheet is open and no new save is begun, so the words have to
  // follow the platform on the next layout.
  tvu_home_set_platform(handle, kPlatformWindows);
  EXPECT_TRUE(shows(kSheetLayer, "Saved projects are files you can open in File Manager."));

  tvu_save_set_folder_choice(handle, 1, 1);
  // The name is trimmed and its slash becomes a hyphen, so two spaces, a/b and two spaces are
  // saved as a-b. The name of three spaces trims to nothing: its button can still be pressed but
  // queues no action. Draining once after both presses lets a single count cover both.
  tvu_save_begin(handle, "  a/b  ", "");
  ASSERT_TRUE(press("home.sheet.save"));
  tvu_save_begin(handle, "   ", "");
  ASSERT_TRUE(press("home.sheet.save"));
  const std::vector<Queued> queued = drain();
  ASSERT_EQ(queued.size(), 1u) << "a blank name saves nothing";
  EXPECT_EQ(queued[0].value, 4u);
  EXPECT_EQ(queued[0].text, "a-b");
}

TEST_F(HomeSheets, TheSaveOnlyPaneInItsOwnWindowTakesTheWholeWidthAndReportsItsHeight) {
  make(TVU_VIEW_HOME_PLACES);
  tvu_view_set_sheet_window(handle, 1);
  layOut(460, 600);
  EXPECT_EQ(view().sheetRect[0], 0);
  EXPECT_EQ(view().sheetRect[2], 460);
  EXPECT_EQ(view().sheetRect[1], 0) << "no shift in its own window";
  const float tall = view().sheetRect[3];
  EXPECT_GT(tall, 0);
  // The sheet starts at 0 in its own window, so its bottom edge is also the height that the host
  // is told.
  EXPECT_EQ(tvu_view_sheet_height(handle), tall);
  tvu_save_set_folder_choice(handle, 1, 0);
  view().ensureLayout();
  EXPECT_GT(tvu_view_sheet_height(handle), tall) << "the keep-as choice makes it taller";

  const TVUFrame* frame = view().buildFrame(0);
  const TVULayer* scrim = frameLayer(*frame, kScrimLayer);
  ASSERT_NE(scrim, nullptr);
  EXPECT_EQ(scrim->commands[0].color, view().theme->overlay) << "opaque";
  const TVULayer* sheet = frameLayer(*frame, kSheetLayer);
  ASSERT_NE(sheet, nullptr);
  for (uint32_t i = 0; i < sheet->command_count; ++i) {
    EXPECT_FALSE(sheet->commands[i].radius == 16) << "no sheet card";
  }

  // Making a new view also sets its size back to 1000 by 800. The width of 460 expected below is
  // therefore the sheet's own and not left over from the window laid out above.
  make(TVU_VIEW_HOME);
  tvu_view_set_sheet_window(handle, 1);  // only the save-only pane has a window of its own
  tvu_save_begin(handle, "Mine", "");
  view().ensureLayout();
  // A height of 0 tells the host that there is no sheet window to size, even though the flag was
  // set and a save sheet is open inside the view.
  EXPECT_EQ(tvu_view_sheet_height(handle), 0);
  EXPECT_EQ(sheetWidth(), 460);
  EXPECT_GE(view().sheetRect[1], 16);
}

}  // namespace
}  // namespace tvu::home
