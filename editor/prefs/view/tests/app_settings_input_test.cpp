// The settings view driven as a host drives it, through the C view calls: its
// layers and their generations, sliders, steppers, keys, menus and drawing.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/tests/settings_view_fixture.h"

namespace tvu::prefs {
namespace {

// Sends events through the C view calls and reads back the frames, stored settings and queued
// actions. The usual path is open, which makes a view, shows a section and draws a frame so that
// targets exist, then click or send, then another look at the state. Layer generations tell which
// layers were redrawn: a generation that differs between two frames means a rebuild. Generations
// are copied into maps, because a later frame call may change what an earlier frame refers to.
class AppSettingsInput : public SettingsViewTest {
 protected:
  // Layer id to generation of the last frame.
  std::map<uint32_t, uint32_t> generations(const TVUFrame& f) {
    std::map<uint32_t, uint32_t> g;
    for (uint32_t i = 0; i < f.layer_count; ++i) g[f.layers[i].id] = f.layers[i].generation;
    return g;
  }
  // Null when the frame has no such layer. The pointer leads into the frame, so it is for use
  // before the next one.
  const TVULayer* layer(const TVUFrame& f, uint32_t id) {
    for (uint32_t i = 0; i < f.layer_count; ++i) {
      if (f.layers[i].id == id) return &f.layers[i];
    }
    return nullptr;
  }
  std::vector<std::string> texts(const TVULayer* l) {
    std::vector<std::string> out;
    // A null layer yields an empty list, so hasText can be given the result of layer() directly.
    for (uint32_t i = 0; l && i < l->command_count; ++i) {
      const TVUCommand& c = l->commands[i];
      // A text command holds an offset and a length into the layer's shared text, so the run is
      // copied by length.
      if (c.kind == TVU_CMD_TEXT) out.emplace_back(l->text + c.text_offset, c.text_length);
    }
    return out;
  }
  bool hasText(const TVULayer* l, const std::string& text) {
    for (const std::string& t : texts(l)) {
      if (t == text) return true;
    }
    return false;
  }
  // The layers rebuilt between two frames.
  std::vector<uint32_t> rebuilt(const std::map<uint32_t, uint32_t>& before, const std::map<uint32_t, uint32_t>& after) {
    std::vector<uint32_t> ids;
    for (const auto& [id, generation] : after) {
      const auto was = before.find(id);
      // A layer that was not there before counts as rebuilt, so comparing with an empty map lists
      // all layers of a frame. Ids come out ascending, in map order, and a layer that vanished is
      // not reported.
      if (was == before.end() || was->second != generation) ids.push_back(id);
    }
    return ids;
  }
  TVUEvent pointer(uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
    return e;
  }
  void centre(const std::string& name, float* x, float* y) {
    const Target* t = target(name);
    // Ends this helper alone. The caller goes on with the coordinates it passed in, which are 0, 0
    // from click.
    ASSERT_NE(t, nullptr) << name;
    // Targets are kept in layout coordinates; viewRect brings in the scroll offset, so the point
    // is where the pointer would really be.
    const Rect r = view->targets.viewRect(*t, view->scrollY);
    *x = (r.x0 + r.x1) / 2;
    *y = (r.y0 + r.y1) / 2;
  }
  void click(const std::string& name) {
    float x = 0, y = 0;
    centre(name, &x, &y);
    send(pointer(TVU_EVENT_PRESS, x, y));
    send(pointer(TVU_EVENT_RELEASE, x, y));
  }
  void open(uint32_t platform, const char* section, float width = 800, float height = 600) {
    make(platform, width, height);
    tvu_app_settings_show(handle, section);
    frame();
  }
};

TEST_F(AppSettingsInput, LayersAndWhatRebuildsThem) {
  open(kPlatformMac, "general");
  EXPECT_EQ(rebuilt({}, generations(frame())), (std::vector<uint32_t>{1, 2, 3}));
  // The fourth layer is the iPad's; a Mac frame of the same section has three.
  open(kPlatformIPad, "general", 700, 500);
  EXPECT_EQ(rebuilt({}, generations(frame())), (std::vector<uint32_t>{1, 2, 3, 4}));

  open(kPlatformMac, "sound");
  // Hovering an entry of the section list may redraw the list, layer 2, but not the page.
  auto before = generations(frame());
  float x = 0, y = 0;
  centre("settings.app.section.editor", &x, &y);
  send(pointer(TVU_EVENT_MOVE, x, y));
  auto after = generations(frame());
  EXPECT_EQ(rebuilt(before, after), std::vector<uint32_t>{2});

  send(pointer(TVU_EVENT_MOVE, 400, 580));  // nothing there: the entry is no longer hovered
  // Taken afresh, since leaving the entry has itself redrawn layer 2 and would otherwise be
  // counted below.
  before = generations(frame());
  centre("settings.app.sound.mute-background", &x, &y);
  send(pointer(TVU_EVENT_MOVE, x, y));
  after = generations(frame());
  EXPECT_EQ(rebuilt(before, after), std::vector<uint32_t>{3});

  // A changed information value redraws all three layers, unlike a hover.
  tvu_app_settings_set_info(handle, "version", "3.1");
  before = after;
  after = generations(frame());
  EXPECT_EQ(rebuilt(before, after), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(AppSettingsInput, ScrollingMovesThePageWithoutARebuild) {
  // A height of 200 leaves more page than fits, so there is something to scroll.
  open(kPlatformMac, "game-preview", 800, 200);
  const TVUFrame& first = frame();
  const auto before = generations(first);
  ASSERT_NE(layer(first, 3), nullptr);
  EXPECT_TRUE(layer(first, 3)->flags & TVU_LAYER_SCROLL_Y);
  TVUEvent wheel = pointer(TVU_EVENT_SCROLL, 400, 100);
  // A negative dy moves down the page: scroll_y becomes positive.
  wheel.dy = -40;
  send(wheel);
  const TVUFrame& moved = frame();
  EXPECT_GT(moved.scroll_y, 0);
  // The new position travels in the frame's scroll_y while the drawn layers are kept as they are.
  EXPECT_EQ(rebuilt(before, generations(moved)), std::vector<uint32_t>{});
}

TEST_F(AppSettingsInput, TheLitRowFadesInAtMost32Rebuilds) {
  make(kPlatformMac, 800, 600);
  tvu_app_settings_show(handle, "sound.volume");
  uint32_t last = layer(frame(0), 3)->generation;
  int rebuilds = 0;
  // 180 frames at 60 a second reach t = 3, the end of the light. It fades during the last half
  // second, which is 30 frames, so a limit of 32 leaves little room for rebuilds while it is
  // steady.
  for (int n = 1; n <= 180; ++n) {
    const uint32_t g = layer(frame(n / 60.0), 3)->generation;
    if (g != last) ++rebuilds;
    last = g;
  }
  EXPECT_GT(rebuilds, 1);
  EXPECT_LE(rebuilds, 32);
  EXPECT_TRUE(view->litRow.empty());
  // With the light out, nothing may keep asking for frames.
  EXPECT_FALSE(tvu_view_needs_frame(handle));
}

TEST_F(AppSettingsInput, TheVolumeSliderFollowsThePointer) {
  open(kPlatformMac, "sound");
  const Target* slider = target("settings.app.sound.volume");
  ASSERT_NE(slider, nullptr);
  // The value runs between points 9 in from both ends of the target: the left one gives 0, the
  // right one 100 and the middle 50.
  const float left = slider->x0 + 9;
  const float right = slider->x1 - 9;
  const float y = (slider->y0 + slider->y1) / 2;
  for (const auto& [x, stored] : {std::pair{left, 0}, {right, 100}, {(left + right) / 2, 50}}) {
    send(pointer(TVU_EVENT_PRESS, x, y));
    EXPECT_EQ(value(kRowGameVolume), stored) << x;
    send(pointer(TVU_EVENT_RELEASE, x, y));
  }
  send(pointer(TVU_EVENT_PRESS, left + 40, y));
  // While the button is down, dragRow holds the row's index; -1 afterwards means no drag.
  EXPECT_EQ(view->dragRow, static_cast<int32_t>(rowFind("sound.volume")));
  // A drag may leave the track on either side; the value stops at 0 and 100.
  send(pointer(TVU_EVENT_DRAG, left - 50, y));
  EXPECT_EQ(value(kRowGameVolume), 0);
  send(pointer(TVU_EVENT_DRAG, right + 50, y));
  EXPECT_EQ(value(kRowGameVolume), 100);
  send(pointer(TVU_EVENT_RELEASE, right + 50, y));
  EXPECT_EQ(view->dragRow, -1);

  // The slider keeps the focus its press gave it: the arrow keys step it.
  const uint32_t counter = generation();
  send(key(TVU_KEY_RIGHT));
  EXPECT_EQ(value(kRowGameVolume), 100);
  // A step that changes nothing must not move the settings counter either.
  EXPECT_EQ(generation(), counter);
  set(kRowGameVolume, 3);
  // One key step is 5, so 3 would become -2 and is held at 0.
  send(key(TVU_KEY_LEFT));
  EXPECT_EQ(value(kRowGameVolume), 0);
}

TEST_F(AppSettingsInput, TheFontSizeStepper) {
  open(kPlatformMac, "editor");
  set(kRowCodeFontSize, 14);
  // 14 less one is 13, the default size, and that is stored as 0. The code size still reads 13,
  // and plus goes on from there to 14.
  click("settings.app.editor.font-size.minus");
  EXPECT_EQ(value(kRowCodeFontSize), 0);
  EXPECT_EQ(codeFontSize(false), 13);
  click("settings.app.editor.font-size.plus");
  EXPECT_EQ(value(kRowCodeFontSize), 14);
  set(kRowCodeFontSize, 32);
  // At the upper limit of 32 plus stays on the page but is disabled, so the click below finds it
  // and has no effect.
  EXPECT_TRUE(target("settings.app.editor.font-size.plus")->flags & kTargetDisabled);
  click("settings.app.editor.font-size.plus");
  EXPECT_EQ(value(kRowCodeFontSize), 32);
}

TEST_F(AppSettingsInput, TheHistoryStepperComesBackToAutomatic) {
  // With 16 GB of memory the automatic size is 128 MB, the starting point for the steps below.
  setDevice(kPlatformMac, uint64_t{16} << 30);
  open(kPlatformMac, "game-preview", 800, 900);
  EXPECT_EQ(historyMB(), 128u);
  click("settings.app.game-preview.history-memory.plus");
  EXPECT_EQ(value(kRowHistoryMemory), 256);
  // Stepping from 256 down to 128 lands on the automatic size, so 0 is stored instead of 128 and
  // the row follows the device again.
  click("settings.app.game-preview.history-memory.minus");
  EXPECT_EQ(value(kRowHistoryMemory), 0);
  EXPECT_EQ(historyMB(), 128u);
}

TEST_F(AppSettingsInput, Keys) {
  open(kPlatformMac, "general");
  send(key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'w'));
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kClose, ""}}));

  view->setQuery("vol");
  // Escape undoes one thing at a time: the first press clears the query, and with nothing left to
  // clear the second asks the host to close.
  send(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(view->query, "");
  EXPECT_TRUE(drain().empty());
  send(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kClose, ""}}));

  // A capital F must open the search field just as a small one would.
  send(key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'F'));
  EXPECT_NE(frame().field_serial, 0u);

  send(key(TVU_KEY_DOWN, TVU_MOD_COMMAND));
  EXPECT_STREQ(tvu_app_settings_section(handle), "editor");
  // Moving by key reports the new section to the host, whereas a show made by the host itself
  // leaves no such action.
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kSectionShown, "editor"}}));

  open(kPlatformMac, "sound", 400, 600);
  ASSERT_TRUE(view->narrow);
  // In a narrow view Escape leads from the page back to the list, and no close is queued.
  send(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view->pageOpen);
  EXPECT_STREQ(tvu_app_settings_section(handle), "");
  EXPECT_TRUE(drain().empty());
}

TEST_F(AppSettingsInput, KeysWhileSearching) {
  open(kPlatformMac, "general");
  view->setQuery("game");
  frame();
  const auto last = static_cast<int32_t>(view->results.size()) - 1;
  // Guarantees that entry 1 exists and is not the last one, which the steps below rely on.
  ASSERT_GT(last, 1);
  send(key(TVU_KEY_UP));
  EXPECT_EQ(view->selected, 0);
  // Presses Down more often than there are results, to show that the selection stops at the end
  // and does not wrap.
  for (int32_t n = 0; n < last + 2; ++n) send(key(TVU_KEY_DOWN));
  EXPECT_EQ(view->selected, last);
  view->selected = 1;
  // Copied, because Return opens the hit and ends the search.
  const SearchHit hit = view->results[1];
  send(key(TVU_KEY_RETURN));
  EXPECT_EQ(view->section, hit.section);
  EXPECT_FALSE(view->searching());

  // Opening the hit may have queued actions; they are dropped so that the next check sees the help
  // command alone.
  drain();
  view->setQuery("zzqq");
  frame();
  send(key(TVU_KEY_RETURN));
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kCommand, "help.search:zzqq"}}));
}

TEST_F(AppSettingsInput, TheLanguageMenu) {
  setSystemLocaleTags("de-CH");
  open(kPlatformMac, "general");
  click("settings.app.general.language");
  const TVUFrame& f = frame();
  ASSERT_EQ(f.menu_count, 8u);
  // Menu ids are the place plus one, which leaves 0 free for a menu closed without a choice.
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(f.menu_items[i].id, i + 1);
  EXPECT_STREQ(f.menu_items[0].title, "System (Deutsch)");
  EXPECT_EQ(f.menu_items[0].flags, TVU_MENU_ENABLED | TVU_MENU_CHECKED);
  EXPECT_EQ(f.menu_items[2].flags, TVU_MENU_ENABLED);
  // Id 3 is the third entry, stored as value 2, which is French. The language changes at once.
  tvu_view_menu_select(handle, f.menu_serial, 3);
  EXPECT_STREQ(choice(kRowLanguage), "fr");
  EXPECT_STREQ(l10nLocaleCode(), "fr");

  click("settings.app.general.language");
  const uint32_t counter = generation();
  // An id beyond the menu is ignored without a write, so the counter stays. The serial comes from
  // a new frame because the menu was opened again.
  tvu_view_menu_select(handle, frame().menu_serial, 99);
  EXPECT_EQ(generation(), counter);
  EXPECT_STREQ(choice(kRowLanguage), "fr");
}

TEST_F(AppSettingsInput, TheResetMenu) {
  set(kRowGameVolume, 35);
  open(kPlatformMac, "privacy");
  click("settings.app.privacy.reset");
  const TVUFrame& f = frame();
  ASSERT_EQ(f.menu_count, 1u);
  EXPECT_EQ(f.menu_items[0].id, 1u);
  EXPECT_EQ(f.menu_items[0].flags, TVU_MENU_ENABLED);
  EXPECT_STREQ(f.menu_items[0].title, "Reset All Settings");
  // Id 0 means nothing was chosen, so the volume of 35 survives. The menu then has to be opened
  // anew for the real choice, which returns the volume to 100.
  tvu_view_menu_select(handle, f.menu_serial, 0);
  EXPECT_EQ(value(kRowGameVolume), 35);
  click("settings.app.privacy.reset");
  tvu_view_menu_select(handle, frame().menu_serial, 1);
  EXPECT_EQ(value(kRowGameVolume), 100);
  EXPECT_TRUE(drain().empty());  // the reset is the view's own, not a command
}

TEST_F(AppSettingsInput, AnOnSwitchDrawsItsTrackInTheAccent) {
  set(kRowFrameCounter, 1);
  set(kRowPauseInBackground, 0);
  open(kPlatformMac, "game-preview");
  EXPECT_EQ(target("settings.app.game-preview.frame-counter")->flags, kTargetTogglePresses | kTargetChecked);
  const TVULayer* page = layer(frame(), 3);
  // Finds the first rectangle whose left, top and right edges equal the target's and gives its
  // colour, or 0 if there is none. The bottom edge is not compared.
  const auto trackColour = [&](const std::string& name) {
    const Target* t = target(name);
    for (uint32_t i = 0; i < page->command_count; ++i) {
      const TVUCommand& c = page->commands[i];
      if (c.kind == TVU_CMD_RECT && c.x0 == t->x0 && c.y0 == t->y0 && c.x1 == t->x1) return c.color;
    }
    return 0u;
  };
  EXPECT_EQ(trackColour("settings.app.game-preview.frame-counter"), view->theme->accent);
  EXPECT_NE(trackColour("settings.app.game-preview.pause-background"), view->theme->accent);
}

TEST_F(AppSettingsInput, TheShortcutHint) {
  for (const auto& [platform, hint] : {std::pair{kPlatformMac, "\u2318F"}, {kPlatformWindows, "Ctrl+F"}}) {
    open(platform, "general");
    EXPECT_TRUE(hasText(layer(frame(), 2), hint)) << platform;
    view->setQuery("a");
    EXPECT_FALSE(hasText(layer(frame(), 2), hint)) << platform;
    view->setQuery("");
    // The query is empty again here, so it is the open field alone that hides the hint.
    view->openSearch();
    const TVUFrame& f = frame();
    EXPECT_NE(f.field_serial, 0u);
    EXPECT_FALSE(hasText(layer(f, 2), hint)) << platform;
  }
  // Touch raises the narrow limit from 600 to 900; 1000 keeps the list beside the page.
  open(kPlatformMac, "general", 1000, 700);
  tvu_view_set_touch(handle, 1);
  EXPECT_FALSE(hasText(layer(frame(), 2), "\u2318F"));
  EXPECT_FALSE(hasText(layer(frame(), 2), "Ctrl+F"));
}

TEST_F(AppSettingsInput, MarkedRunsSitOnATint) {
  open(kPlatformMac, "general");
  view->setQuery("volu");
  const TVULayer* page = layer(frame(), 3);
  const AppSettingsView::Item* title = item(AppSettingsView::kItemLabel, "Game volume");
  ASSERT_NE(title, nullptr);
  // Marks are pairs of byte offsets, start and end: "Game " takes five bytes, so "volu" covers 5
  // up to but not including 9.
  ASSERT_EQ(title->marks, (std::vector<uint32_t>{5, 9}));
  // Fixed metrics: 7 points a byte, 8 up and 2 down.
  bool found = false;
  for (uint32_t i = 0; i < page->command_count; ++i) {
    const TVUCommand& c = page->commands[i];
    if (c.kind != TVU_CMD_RECT || c.color != view->theme->accentTint || c.radius != 3) continue;
    // The tint reaches one point past the run on both sides: from 5 * 7 - 1 = 34 to 9 * 7 + 1 = 64
    // right of the title's start.
    EXPECT_EQ(c.x0, title->x0 + 5 * 7 - 1);
    EXPECT_EQ(c.x1, title->x0 + 9 * 7 + 1);
    EXPECT_EQ(c.y0, title->y0 - 8);
    EXPECT_EQ(c.y1, title->y0 + 2);
    found = true;
  }
  EXPECT_TRUE(found);
  // The marked part is drawn as a text run of its own, not inside the whole title.
  EXPECT_TRUE(hasText(page, "volu"));
}

TEST_F(AppSettingsInput, ForgettingAnAllowedApp) {
  set(kRowAiEnabled, 1);
  // Tall enough for the row of an allowed app, far down the page, to lie inside the view when
  // clicked.
  open(kPlatformMac, "ai", 800, 1400);
  tvu_app_settings_set_info(handle, "ai-allowed", "claude-code\t1718000000\nHelper\t1718100000");
  frame();
  // The target and the queued command both carry the name as the host gave it, so the host can
  // match it against its own list.
  click("settings.app.ai.forget.Helper");
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kCommand, "ai.forget:Helper"}}));
}

TEST_F(AppSettingsInput, ButtonsAndLinksQueueTheirTargets) {
  open(kPlatformMac, "about", 800, 900);
  click("settings.app.about.contact");
  const std::vector<AppSettingsView::Action> queued = drain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, AppSettingsView::kOpenAddress);
  // Tests for a prefix: rfind from position 0 can match nowhere else.
  EXPECT_EQ(queued[0].text.rfind("mailto:", 0), 0u);
  open(kPlatformMac, "general");
  click("settings.app.general.tips");
  EXPECT_EQ(drain(), (std::vector<AppSettingsView::Action>{{AppSettingsView::kCommand, "app.show-tips"}}));
}

TEST_F(AppSettingsInput, DestroyingWithQueuedActionsAndAnOpenMenu) {
  open(kPlatformMac, "general");
  view->push(AppSettingsView::kCommand, "a command long enough to live on the heap, not in the string");
  click("settings.app.general.language");
  EXPECT_NE(frame().menu_serial, 0u);
  tvu_view_destroy(handle);  // the leak checker reports anything left behind
  // Leaves no dangling handle for whatever runs after the body of the test.
  handle = nullptr;
}

}  // namespace
}  // namespace tvu::prefs
