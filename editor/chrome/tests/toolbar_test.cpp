// The toolbar: what a narrowing window drops and in which order, the
// assistant's status, the workspace switch, the Windows window controls, where
// the host may drag the window, and how the toolbar is painted.
#include <string>

#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// What a toolbar keeps, in the order a narrowing window drops them.
struct Kept {
  // dropOrder copies these flags by hand into arrays that run parallel to its names. A new flag
  // needs an entry in the names, in both arrays and in keptBy, and a higher loop bound.
  bool subtitle, settings, projectsLabel, segments, menuBar, share;
  bool operator==(const Kept&) const = default;
};

// Reads the result of the last layout, so the window must be laid out after a size change before
// this is called. A zero position means the item was dropped; the menu bar is the reverse, kept
// while its collapsed flag is zero.
Kept keptBy(Chrome& c) {
  return Kept{c.toolbar.subtitle != 0, c.toolbar.settings != 0, c.toolbar.projectsLabel != 0, c.toolbar.segments != 0,
              c.toolbar.menuCollapsed == 0, c.toolbar.share != 0};
}

// Narrows the window a point at a time and lists each thing as it goes.
std::vector<std::string> dropOrder(Chrome& c, void (*lay)(Chrome&)) {
  const char* names[] = {"subtitle", "settings", "Projects", "segments", "menu bar", "share"};
  std::vector<std::string> order;
  // Starts with nothing kept. The first width only fills this in; comparing there would report
  // everything present at 1600 as having come back.
  Kept before{};
  for (float w = 1600; w >= 300; w -= 1) {
    tvu_chrome_set_size(reinterpret_cast<TVUChrome*>(&c), w, 700);
    lay(c);
    const Kept now = keptBy(c);
    if (w < 1600) {
      const bool was[] = {before.subtitle, before.settings, before.projectsLabel, before.segments, before.menuBar, before.share};
      const bool is[] = {now.subtitle, now.settings, now.projectsLabel, now.segments, now.menuBar, now.share};
      for (int i = 0; i < 6; ++i) {
        // Two things that go at the same width are listed in the order of the names, so the result
        // proves their turn only where they go at different widths.
        if (was[i] && !is[i]) order.push_back(names[i]);
        // Dropping must be one-way: as the window narrows, nothing may reappear in room that
        // another item gave up.
        EXPECT_FALSE(!was[i] && is[i]) << names[i] << " came back at " << w;
      }
    }
    before = now;
  }
  return order;
}

TEST_F(BarTest, ANarrowingMacWindowDropsTheSubtitleSettingsLabelSegmentsAndShareInTurn) {
  Chrome& c = newChrome(1600, 700);
  // The second text supplies the subtitle, so that there is one to drop first.
  tvu_chrome_set_title(handle(c), "Hero Quest", "Edited");
  EXPECT_EQ(dropOrder(c, laidOut), (std::vector<std::string>{"subtitle", "settings", "Projects", "segments", "share"}));
  tvu_chrome_set_size(handle(c), 450, 700);
  laidOut(c);
  // With the segments gone, a single control stands for the switch and names the current workspace
  // in its label.
  EXPECT_EQ(label(c, "chrome.workspace"), "Workspace: Code");
  EXPECT_EQ(find(c, "workspace.code"), nullptr);
}

TEST_F(BarTest, OnWindowsAndTheWebTheMenuBarFoldsIntoMoreBeforeShareGoes) {
  Chrome& w = newChrome(1600, 700);
  tvu_chrome_set_platform(handle(w), kPlatformWindows);
  tvu_chrome_set_title(handle(w), "Hero Quest", "Edited");
  // "Projects" is missing from this list because that flag never goes from kept to dropped on
  // Windows during the sweep.
  EXPECT_EQ(dropOrder(w, laidOut), (std::vector<std::string>{"subtitle", "settings", "segments", "menu bar", "share"}));

  // The web turns compact below 900 points, so only the fold's place before share is checked there.
  for (const uint32_t platformKind : {kPlatformWindows, kPlatformWeb}) {
    Chrome& c = newChrome(1600, 700);
    tvu_chrome_set_platform(handle(c), platformKind);
    bool foldedWithShare = false;
    for (float width = 1600; width >= 300; width -= 1) {
      tvu_chrome_set_size(handle(c), width, 700);
      laidOut(c);
      // The rule is one-way: a window without share must have a folded menu bar, while a folded
      // bar may still stand beside share.
      if (!c.toolbar.share) {
        EXPECT_TRUE(c.toolbar.menuCollapsed) << platformKind << " at " << width;
      }
      if (c.toolbar.menuCollapsed && c.toolbar.share) {
        // Proves that some width has the fold and share together. Without this, dropping both at
        // the same point would pass the check above.
        foldedWithShare = true;
        // Folded, each top menu opens under More.
        ASSERT_EQ(c.menuAnchors.count, 10u);
        EXPECT_EQ(c.menuAnchors[0], find(c, "chrome.more")->x0);
        EXPECT_EQ(find(c, "menu.File"), nullptr);
      }
    }
    EXPECT_TRUE(foldedWithShare) << platformKind;
  }
}

TEST_F(BarTest, TheAssistantsStatusAndItsStopButton) {
  Chrome& c = newChrome(1600, 700);
  // The last argument is the state: 2 adds "working" and the stop button, 3 says that the user
  // stopped it and removes the button, and 1 leaves the bare name.
  tvu_chrome_set_ai(handle(c), "Client A", 2);
  laidOut(c);
  EXPECT_EQ(label(c, "ai.show-activity"), "Client A \u00b7 working");
  EXPECT_EQ(value(c, "ai.show-activity"), "Show Activity");
  EXPECT_EQ(label(c, "ai.stop"), "Stop Client A\u2019s Work");
  EXPECT_LT(find(c, "ai.show-activity")->x1, find(c, "ai.stop")->x0);
  EXPECT_LT(find(c, "ai.stop")->x1, find(c, "file.project-settings")->x0);
  ASSERT_TRUE(press(c, "ai.stop"));
  ASSERT_TRUE(press(c, "ai.show-activity"));
  // Actions come out in the order of the presses, and comparing the whole list also catches an
  // extra one.
  EXPECT_EQ(drain(c), (std::vector<std::string>{"1:ai.stop:", "1:ai.show-activity:"}));

  tvu_chrome_set_ai(handle(c), "Client A", 3);
  laidOut(c);
  EXPECT_EQ(label(c, "ai.show-activity"), "Client A \u00b7 stopped by you");
  EXPECT_EQ(find(c, "ai.stop"), nullptr);
  tvu_chrome_set_ai(handle(c), "Client A", 1);
  laidOut(c);
  EXPECT_EQ(label(c, "ai.show-activity"), "Client A");
}

// The texts the toolbar's layer draws, one after another.
std::string toolbarTexts(Chrome& c) {
  // Building the frame is what produces the texts; each command then holds only an offset and a
  // length into its layer's text. Without a toolbar layer the result is empty, so a search in it
  // fails normally.
  const TVUFrame* f = c.buildFrame(1);
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    const TVULayer& l = f->layers[i];
    if (l.id != kGroupToolbar) continue;
    std::string texts;
    for (uint32_t k = 0; k < l.command_count; ++k) {
      // The bar after each text lets a search for "|Code|" match a whole text and not part of a
      // longer one. It needs another text drawn before it, since the first has no bar in front.
      if (l.commands[k].kind == TVU_CMD_TEXT) texts += std::string(l.text + l.commands[k].text_offset, l.commands[k].text_length) + "|";
    }
    return texts;
  }
  return "";
}

TEST_F(BarTest, ALayoutThatDiffersFromItsWorkspaceMarksTheActiveSegment) {
  Chrome& c = newChrome(1600, 700);
  laidOut(c);
  EXPECT_EQ(value(c, "workspace.code"), "");
  EXPECT_NE(toolbarTexts(c).find("|Code|"), std::string::npos);
  // Splitting a pane makes the layout differ from what the Code workspace prescribes, without
  // leaving that workspace.
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "pane.split-right"));
  laidOut(c);
  EXPECT_EQ(label(c, "workspace.code"), "Code");
  // The change is told in two ways: the accessible label stays "Code" and the value says
  // "Changed", while the painted title gets a dot.
  EXPECT_EQ(value(c, "workspace.code"), "Changed");
  EXPECT_NE(toolbarTexts(c).find("|Code \u2022|"), std::string::npos) << toolbarTexts(c);
  EXPECT_TRUE(find(c, "workspace.code")->flags & kTargetChecked);
  EXPECT_FALSE(find(c, "workspace.sound")->flags & kTargetChecked);

  // Pressing an inactive segment switches to it at once. The same press repeated finds it active,
  // so it opens the menu and leaves the workspace as it is.
  ASSERT_TRUE(press(c, "workspace.sound"));
  EXPECT_EQ(c.workspaces.workspace, kWorkspaceSound);
  ASSERT_TRUE(press(c, "workspace.sound"));  // the active one opens the workspace menu
  EXPECT_TRUE(c.menuOpen);
  EXPECT_EQ(c.menuSource, 2u);
  EXPECT_EQ(c.workspaces.workspace, kWorkspaceSound);
}

TEST_F(BarTest, WindowsControlsTakeTheLast138PointsAndQueueTheirActions) {
  Chrome& c = newChrome(1280, 800);
  tvu_chrome_set_platform(handle(c), kPlatformWindows);
  laidOut(c);
  EXPECT_EQ(find(c, "window.minimize")->x0, 1280 - 138);
  EXPECT_EQ(find(c, "window.close")->x1, 1280);
  // The run button ends at 1280 - 138 = 1142, exactly where the minimize button begins, so neither
  // covers the other.
  EXPECT_EQ(find(c, "run.run")->x1, 1280 - 138);
  EXPECT_EQ(label(c, "window.maximize"), "Maximize");
  tvu_chrome_set_window_state(handle(c), 1, 0);
  laidOut(c);
  EXPECT_EQ(label(c, "window.maximize"), "Restore");
  // Empties the queue first, so that the list below holds only what the three presses add.
  drain(c);
  for (const char* control : {"window.minimize", "window.maximize", "window.close"}) ASSERT_TRUE(press(c, control));
  EXPECT_EQ(drain(c), (std::vector<std::string>{"6", "7", "8"}));
}

TEST_F(BarTest, TheHostDragsTheWindowOnlyByEmptyToolbar) {
  Chrome& c = newChrome(1280, 800);
  TVUChrome* h = handle(c);
  laidOut(c);
  const Target& run = *find(c, "run.run");
  EXPECT_EQ(tvu_chrome_hit(h, 400, 20), 1);
  EXPECT_EQ(tvu_chrome_hit(h, (run.x0 + run.x1) / 2, 20), 0);
  // The toolbar covers y from 0 up to but not including 44, so a point at 44 already belongs to
  // the content below.
  EXPECT_EQ(tvu_chrome_hit(h, 400, 44), 0);
  EXPECT_EQ(tvu_chrome_hit(h, 400, 300), 0);
  EXPECT_EQ(tvu_chrome_hit(nullptr, 400, 20), 0);
  // The same empty point that drags on the default platform must be refused here.
  for (const uint32_t platformKind : {kPlatformIpad, kPlatformWeb}) {
    tvu_chrome_set_platform(h, platformKind);
    EXPECT_EQ(tvu_chrome_hit(h, 400, 20), 0) << platformKind;
  }
}

TEST_F(BarTest, TheToolbarBandEndsInItsSeparatorAndWindowsShowTheAppMark) {
  Chrome& c = newChrome(1280, 800);
  tvu_chrome_set_platform(handle(c), kPlatformWindows);
  const TVUFrame* f = c.buildFrame(1);
  const TVULayer* bar = nullptr;
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    if (f->layers[i].id == kGroupToolbar) bar = &f->layers[i];
  }
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(bar->command_count, 3u);
  // Commands are checked by their place in the paint order: the band's fill, then the separator on
  // its last unit, 43 to 44, then the mark. Drawing something earlier shifts these indices.
  EXPECT_EQ(bar->commands[0].color, c.theme->surface);
  EXPECT_EQ(bar->commands[1].y0, 43);
  EXPECT_EQ(bar->commands[1].y1, 44);
  EXPECT_EQ(bar->commands[1].color, c.theme->separator);
  EXPECT_EQ(bar->commands[2].color, c.theme->accent);  // the application mark's square
  EXPECT_FLOAT_EQ((bar->commands[2].x0 + bar->commands[2].x1) / 2, 26);
}

// The toolbar's retained layer, with the window's frame built now.
const TVULayer* toolbarLayer(Chrome& c, double time) {
  // The pointer leads into the frame just built, so callers fetch the layer again after each build
  // and don't keep an old one.
  const TVUFrame* f = c.buildFrame(time);
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    if (f->layers[i].id == kGroupToolbar) return &f->layers[i];
  }
  return nullptr;
}

// One-unit bars under the menu titles: the access letters' underlines.
int underlines(const TVULayer& bar, float menuBarEnd) {
  int count = 0;
  for (uint32_t i = 0; i < bar.command_count; ++i) {
    const TVUCommand& k = bar.commands[i];
    // The separator is also one unit high. The limit on the right edge keeps out bars that run
    // past the last menu title.
    if (k.kind == 0 && k.y1 - k.y0 == 1 && k.x1 < menuBarEnd && k.x1 > k.x0) ++count;
  }
  return count;
}

TEST_F(BarTest, KeyboardMenuModeAndAnOpenMenuRepaintTheToolbar) {
  Chrome& c = newChrome(1280, 800);
  tvu_chrome_set_platform(handle(c), kPlatformWindows);
  laidOut(c);
  const Target* help = find(c, "menu.Help");
  ASSERT_NE(help, nullptr);
  const float menuBarEnd = help->x1;  // kept: building a frame lays the targets out again
  const TVULayer* bar = toolbarLayer(c, 1);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(underlines(*bar, menuBarEnd), 0);
  // The key is compared before and after each change of state: if it stayed equal, a toolbar
  // painted for the old state could be taken as current.
  const uint64_t plain = c.toolbarKey();

  // A tap of Control alone turns keyboard menu mode on, and a second one off.
  const auto tapControl = [&] {
    // One event serves for both halves of the tap, with only its kind changed. No other key comes
    // between down and up, which is what makes it a tap of Control alone.
    TVUEvent e{};
    e.key = TVU_KEY_CONTROL;
    e.kind = TVU_EVENT_KEY_DOWN;
    tvu_chrome_handle_event(handle(c), &e);
    e.kind = TVU_EVENT_KEY_UP;
    tvu_chrome_handle_event(handle(c), &e);
  };
  tapControl();
  ASSERT_TRUE(c.keyboardMenuMode());
  EXPECT_NE(c.toolbarKey(), plain);
  bar = toolbarLayer(c, 2);
  EXPECT_EQ(underlines(*bar, menuBarEnd), 5) << "File, Edit, View, Run and Help";
  tapControl();
  ASSERT_FALSE(c.keyboardMenuMode());
  // Settles the layout after leaving menu mode, so the key taken next is a fair baseline for the
  // open menu.
  c.ensureLayout();
  const uint64_t left = c.toolbarKey();

  // An open menu's title takes the pressed fill.
  ASSERT_TRUE(press(c, "menu.File"));
  ASSERT_TRUE(c.barMenuOpen());
  EXPECT_NE(c.toolbarKey(), left);
  const Target* file = find(c, "menu.File");
  ASSERT_NE(file, nullptr);
  const float fileLeft = file->x0;  // building the frame lays the targets out again
  const float fileRight = file->x1;
  bar = toolbarLayer(c, 3);
  bool filled = false;
  for (uint32_t i = 0; i < bar->command_count; ++i) {
    const TVUCommand& k = bar->commands[i];
    // Looks for a fill with exactly the title's left and right edges, so a highlight on another
    // title does not count.
    filled |= k.kind == 0 && k.x0 == fileLeft && k.x1 == fileRight && k.color == c.theme->fillHover;
  }
  EXPECT_TRUE(filled);
}

}  // namespace
}  // namespace tvu::testing
