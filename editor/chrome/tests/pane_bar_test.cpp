// The pane bars: which controls fit a bar's width, their states and texts, how
// a bar is painted and when its layer is painted again.
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

TEST_F(BarTest, ANarrowBarHoldsOnlyCloseMoreAndAnIconOnlyKindButton) {
  // 350 points make two panes of 174; 361 two of 180, where the code pane counts its tabs in a chip.
  for (const float window : {350.f, 361.f}) {
    Chrome& c = newChrome(window, 600);
    ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main", "enemy"}}, {kPanePreview, {}}})));
    // The chip is set so that the bar has something to leave out: the preview's parts below must
    // come out without it at both widths.
    tvu_chrome_set_pane_chip(handle(c), 2, "Paused");
    laidOut(c);
    // What is left of a bar at its narrowest, the same for both panes.
    const std::vector<uint32_t> frame{kPartClose, kPartPaneMore, kPartKind};
    EXPECT_EQ(barParts(c, 1), frame) << window;
    if (window < 360) {
      EXPECT_EQ(barParts(c, 0), frame);
      EXPECT_FLOAT_EQ(find(c, "pane.1.kind")->x1 - find(c, "pane.1.kind")->x0, 15 + 12);
    } else {
      // Neither tab fits, so the chip counts both of them.
      EXPECT_EQ(label(c, "pane.1.more-tabs"), "+2");
    }
  }
}

// The Files pane at its first width names itself in every language: a title
// too long to stand whole beside its New Asset button is shortened, not dropped.
TEST_F(BarTest, TheFilesPaneIsTitledInEveryLanguage) {
  for (uint32_t locale = 0; locale < l10nLocaleCount(); ++locale) {
    l10nSetLocale(locale);
    Chrome& c = newChrome(1100, 700);
    laidOut(c);
    uint32_t files = 0;
    // The default layout decides which id the Files pane has, so it is looked up by its kind.
    for (uint32_t i = 0; i < c.slots.count; ++i) {
      if (c.slots[i].kind == kPaneFiles) files = c.slots[i].id;
    }
    ASSERT_NE(files, 0u) << l10nLocaleCode();
    const Target* kind = find(c, "pane." + std::to_string(files) + ".kind");
    ASSERT_NE(kind, nullptr);
    // An icon-only kind button is 27 wide; a title needs 30 more at least.
    EXPECT_GE(kind->x1 - kind->x0, 27 + 30) << l10nLocaleCode();
    EXPECT_NE(find(c, "pane." + std::to_string(files) + ".file.new-asset"), nullptr) << "the action stays";
  }
  // The locale is shared by the whole process, and other tests compare English text.
  l10nSetLocale(0);
}

TEST_F(BarTest, CloseAndMaximizeNeedTwoPanesAndSplitRoomForOneMore) {
  struct Case {
    uint32_t panes;
    bool closeDisabled;
    bool splitDisabled;
  };
  // A lone pane can be neither closed nor maximized, so one flag covers both buttons. Sixteen
  // panes are the most a window takes, which leaves no room to split.
  for (const Case& k : {Case{1, true, false}, Case{2, false, false}, Case{16, false, true}}) {
    Chrome& c = newChrome(1280, 800);
    ASSERT_TRUE(setLayout(c, stackedJson(kPaneConsole, k.panes)));
    laidOut(c);
    EXPECT_EQ((find(c, "pane.1.close")->flags & kTargetDisabled) != 0, k.closeDisabled) << k.panes;
    EXPECT_EQ((find(c, "pane.1.maximize")->flags & kTargetDisabled) != 0, k.closeDisabled) << k.panes;
    EXPECT_EQ((find(c, "pane.1.split")->flags & kTargetDisabled) != 0, k.splitDisabled) << k.panes;
  }
}

TEST_F(BarTest, ALongTabIsSqueezedAndATooNarrowAreaShowsOnlyTheCountOfHiddenTabs) {
  Chrome& c = newChrome(600, 800);
  // A name of 300 characters is far wider than the whole window, so the tab has to be squeezed to
  // the area it gets.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {std::string(300, 'a')}}})));
  laidOut(c);
  const Target* tab = find(c, "pane.1.tab.0");
  ASSERT_NE(tab, nullptr);
  EXPECT_FLOAT_EQ(tab->x1, find(c, "pane.1.more")->x0);  // the area ends where the more button starts
  const Target* close = find(c, "pane.1.tab.0.close");
  ASSERT_NE(close, nullptr);
  EXPECT_FLOAT_EQ(close->x1, tab->x1 - 4);
  // "Close " and 89 letters make 95 characters, so it is the label that is cut here, not the tab's
  // name.
  EXPECT_EQ(label(c, "pane.1.tab.0.close"), "Close " + std::string(300, 'a').substr(0, 89));  // cut to its buffer

  // At 180 points 55 remain for tabs, less than a tab's close and 40.
  Chrome& d = newChrome(180, 600);
  ASSERT_TRUE(setLayout(d, panesJson({{kPaneCode, {"main"}}})));
  laidOut(d);
  EXPECT_EQ(find(d, "pane.1.tab.0"), nullptr);
  EXPECT_EQ(label(d, "pane.1.more-tabs"), "+1");
}

TEST_F(BarTest, ARefusedActionIsDisabledWithItsReason) {
  Chrome& c = newChrome(1280, 800);
  laidOut(c);
  const int32_t preview = c.slotOf(3);
  ASSERT_GE(preview, 0);
  ASSERT_EQ(c.slots[static_cast<uint32_t>(preview)].kind, kPanePreview);
  const Target* pause = find(c, "pane.3.run.pause");
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->flags & kTargetDisabled);
  // The reason travels in the target's value, so the label can go on naming the action.
  EXPECT_EQ(value(c, "pane.3.run.pause"), "The game isn't running");
  EXPECT_EQ(label(c, "pane.3.run.pause"), "Pause");
  EXPECT_EQ(find(c, "pane.3.run.restart")->flags & kTargetDisabled, kTargetDisabled);
}

// Whether the bar's layer draws, inside the action's button, the strips of a Play triangle.
bool drawsPlayIn(Chrome& c, uint32_t slot, const Target& button) {
  const TVUFrame* f = c.buildFrame(1);
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    const TVULayer& l = f->layers[i];
    // Each pane's bar has a layer of its own, numbered from kGroupPaneBase by slot and not by pane
    // id.
    if (l.id != kGroupPaneBase + slot) continue;
    for (uint32_t k = 0; k < l.command_count; ++k) {
      const TVUCommand& cmd = l.commands[k];
      // Only the x range is compared, which is enough to tell apart buttons that stand side by
      // side in one bar.
      if (cmd.kind == TVU_CMD_LINE && cmd.radius == 0.5f && cmd.x0 > button.x0 && cmd.x1 < button.x1) return true;
    }
  }
  return false;
}

TEST_F(BarTest, APausedPreviewOffersResumeAndTheDebugHintForItsFirstThreePauses) {
  Chrome& c = newChrome(1280, 800);
  TVUChrome* h = handle(c);
  const uint32_t slot = static_cast<uint32_t>(c.slotOf(3));
  laidOut(c);
  EXPECT_FALSE(drawsPlayIn(c, slot, *find(c, "pane.3.run.pause")));
  for (uint32_t pause = 1; pause <= 4; ++pause) {
    // Running again before each pause makes every round a new pause to be counted.
    tvu_chrome_set_run_state(h, kRunRunning);
    tvu_chrome_set_run_state(h, kRunPaused);
    laidOut(c);
    EXPECT_EQ(label(c, "pane.3.run.pause"), "Resume");
    EXPECT_TRUE(drawsPlayIn(c, slot, *find(c, "pane.3.run.pause")));
    // The hint shows for pauses 1, 2 and 3 and is gone at the fourth, while Resume stays.
    EXPECT_EQ(label(c, "pane.3.debug"), pause <= 3 ? "Debug \u23184" : "<none>") << pause;
  }
  // A new window shows the hint again, so the pauses are counted per window. It also goes straight
  // to paused, without having run first.
  Chrome& d = newChrome(1280, 800);
  tvu_chrome_set_run_state(handle(d), kRunPaused);
  laidOut(d);
  EXPECT_EQ(label(d, "pane.3.debug"), "Debug \u23184");
  ASSERT_TRUE(press(d, "pane.3.debug"));
  EXPECT_EQ(d.workspaces.workspace, kWorkspaceDebug);
  laidOut(d);
  // Looks through the targets for the part rather than for the name, because another workspace may
  // give its panes other ids.
  for (uint32_t i = 0; i < d.targets.count; ++i) EXPECT_NE(d.targets.targets[i].data[0], kPartDebug);
}

TEST_F(BarTest, AMaximizedPaneCountsTheOthersInItsChip) {
  // The chip counts the panes hidden behind the maximized one, so two panes give the singular "1
  // more pane" and three the plural.
  for (const auto& [panes, chip] : {std::pair<uint32_t, const char*>{2, "Maximized \u00b7 1 more pane"},
                                    {3, "Maximized \u00b7 2 more panes"}}) {
    Chrome& c = newChrome(1280, 800);
    ASSERT_TRUE(setLayout(c, stackedJson(kPaneConsole, panes)));
    ASSERT_TRUE(press(c, "pane.1.maximize"));
    laidOut(c);
    EXPECT_EQ(label(c, "pane.1.chip"), chip);
    EXPECT_EQ(label(c, "pane.1.maximize"), "Restore Panes");
  }
}

TEST_F(BarTest, AnInspectorShowsThePickTintedAndItsLockKeepsTheNameAfterAnotherPick) {
  Chrome& c = newChrome(1280, 800);
  TVUChrome* h = handle(c);
  ASSERT_TRUE(setLayout(c, stackedJson(kPaneInspector, 2)));
  tvu_chrome_pick_entity(h, 5, "Hero");
  laidOut(c);
  EXPECT_EQ(label(c, "pane.1.chip"), "Hero");
  EXPECT_EQ(label(c, "pane.1.lock"), "Lock Inspector");
  // A copy and not a pointer, so the comparison below holds whatever building a frame does to the
  // target list.
  const Target chip = *find(c, "pane.1.chip");
  const TVUFrame* f = c.buildFrame(1);
  bool tinted = false;
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    const TVULayer& l = f->layers[i];
    for (uint32_t k = 0; l.id == kGroupPaneBase && k < l.command_count; ++k) {
      const TVUCommand& cmd = l.commands[k];
      // The chip's ground is recognised by the theme's tint together with exactly the chip's own
      // left and right edges.
      tinted |= cmd.kind == TVU_CMD_RECT && cmd.color == c.theme->accentTint && cmd.x0 == chip.x0 && cmd.x1 == chip.x1;
    }
  }
  EXPECT_TRUE(tinted);

  ASSERT_TRUE(press(c, "pane.1.lock"));
  // The lock keeps the picked name in the layout's own pane, which is why pressing it is reported
  // as a layout change.
  EXPECT_STREQ(c.layout_.pane(1)->lock.data, "Hero");
  EXPECT_EQ(drain(c).back(), "2");  // a layout change
  tvu_chrome_pick_entity(h, 6, "Bat");
  laidOut(c);
  EXPECT_EQ(label(c, "pane.1.chip"), "Hero");
  // Only the locked pane holds on to its name; the other Inspector follows the new pick.
  EXPECT_EQ(label(c, "pane.2.chip"), "Bat");
  EXPECT_EQ(label(c, "pane.1.lock"), "Unlock Inspector");
  EXPECT_TRUE(find(c, "pane.1.lock")->flags & kTargetChecked);
  ASSERT_TRUE(press(c, "pane.1.lock"));
  EXPECT_STREQ(c.layout_.pane(1)->lock.data, "");
}

TEST_F(BarTest, AnUnchangedBarKeepsItsLayerAndAChangeRepaintsIt) {
  Chrome& c = newChrome(1280, 800);
  auto generation = [&c](uint32_t id) {
    const TVUFrame* f = c.buildFrame(1);
    for (uint32_t i = 0; i < f->layer_count; ++i) {
      if (f->layers[i].id == id) return f->layers[i].generation;
    }
    // Zero stands for a layer that isn't in the frame, so the check that the first generation is
    // above zero also proves that the console's bar was found.
    return 0u;
  };
  const uint32_t console = kGroupPaneBase + static_cast<uint32_t>(c.slotOf(4));
  const uint32_t first = generation(console);
  ASSERT_GT(first, 0u);
  // Asks for a new layout with nothing changed: the bar comes out the same, so its layer must keep
  // its generation. The new chip text below does change it and has to raise the number.
  c.markLayout();
  EXPECT_EQ(generation(console), first);
  EXPECT_EQ(generation(kGroupToolbar), generation(kGroupToolbar));
  tvu_chrome_set_pane_chip(handle(c), 4, "12 lines");
  EXPECT_GT(generation(console), first);
}

TEST_F(BarTest, ABarPaintsItsContentGroundAndTheFocusedPanesTint) {
  Chrome& c = newChrome(1280, 800);
  const TVUFrame* f = c.buildFrame(1);
  const PaneSlot& code = c.slots[static_cast<uint32_t>(c.slotOf(c.layout_.focused))];
  const PaneSlot* filesSlot = nullptr;
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    if (c.slots[i].kind == kPaneFiles) filesSlot = &c.slots[i];
  }
  ASSERT_NE(filesSlot, nullptr);
  const PaneSlot& files = *filesSlot;
  // The accent with its lowest byte replaced, by 0x1A in a dark theme and 0x14 in a light one.
  const uint32_t tint = (c.theme->accent & 0xFFFFFF00u) | (c.dark ? 0x1A : 0x14);
  for (const PaneSlot* s : {&code, &files}) {
    // The distance from the start of the slot array is the slot's index, which is what the layer
    // ids are built from.
    const uint32_t id = kGroupPaneBase + static_cast<uint32_t>(s - c.slots.data);
    const TVULayer* layer = nullptr;
    for (uint32_t i = 0; i < f->layer_count; ++i) {
      if (f->layers[i].id == id) layer = &f->layers[i];
    }
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(layer->command_count, 3u);
    // Order matters, since later commands paint over earlier ones: first the ground of the
    // content, then the bar's surface, then the tint.
    EXPECT_EQ(layer->commands[0].color, c.theme->ground);
    EXPECT_EQ(layer->commands[0].y0, s->content[1]);
    EXPECT_EQ(layer->commands[1].color, c.theme->surface);
    // Compares two truths, so it fails both when the focused pane lacks the tint and when the
    // Files pane has it.
    EXPECT_EQ(layer->commands[2].color == tint, s == &code);
    // The layer is clipped from the top of the bar to the bottom of the content, so it covers
    // both.
    EXPECT_FLOAT_EQ(layer->clip_h, s->content[3] - s->bar[1]);
  }
}

}  // namespace
}  // namespace tvu::testing
