// The workspaces: presets, what a workspace stands for and what was last in
// use, resetting with the open files, and the two texts read all or nothing.
#include <gtest/gtest.h>

#include <string>

#include "editor/window/pane_kinds.h"
#include "editor/window/workspaces.h"

namespace tvu {
namespace {

// Checks workspaces, which hold two layouts for each device and workspace: saved is what the
// workspace stands for, kept is what was last in use. layoutFor shows the kept one if there is one
// and the saved one otherwise; update replaces the saved layout and keep the kept one. The project
// text carries the kept layouts and the current workspace, the preferences text the saved layouts
// that were changed. The tests compare layouts through their JSON, which holds panes, ratios, tabs
// and focus.
std::string jsonOf(const Layout& layout) {
  Array<char> out;
  out.init(nullptr);
  layout.encode(out);
  std::string text(out.data, out.count);
  out.destroy();
  return text;
}

class WorkspacesTest : public ::testing::Test {
 protected:
  // The layout starts as a single code pane and is separate from spaces, standing for the one on
  // screen. Changes to it reach spaces only through calls such as update, keep and reset.
  void SetUp() override {
    spaces.init(nullptr);
    layout.init(nullptr);
  }
  void TearDown() override {
    layout.destroy();
    spaces.destroy();
  }
  std::string project() const { return text(&Workspaces::encodeProject); }
  std::string preferences() const { return text(&Workspaces::encodePreferences); }
  // The encoder comes in as a pointer to a member function, so both texts share the same handling
  // of the buffer.
  std::string text(void (Workspaces::*encode)(Array<char>&) const) const {
    Array<char> out;
    out.init(nullptr);
    (spaces.*encode)(out);
    std::string result(out.data, out.count);
    out.destroy();
    return result;
  }
  static uint32_t length(const std::string& s) { return static_cast<uint32_t>(s.size()); }

  Workspaces spaces;
  Layout layout;
};

TEST_F(WorkspacesTest, NamesAndKeys) {
  EXPECT_STREQ(workspaceKey(1), "pixel-art");
  EXPECT_STREQ(workspaceName(1), "Pixel Art");
  EXPECT_STREQ(workspaceName(4), "");
  EXPECT_STREQ(deviceKey(2), "tablet-portrait");
  EXPECT_STREQ(deviceKey(3), "");
  EXPECT_EQ(workspaceByKey("debug"), 3);
  // Keys must match whole and in the same case: art doesn't find pixel-art, nor Desktop the
  // desktop.
  EXPECT_EQ(workspaceByKey("art"), -1);
  EXPECT_EQ(workspaceByKey(nullptr), -1);
  EXPECT_EQ(deviceByKey("tablet-landscape"), 1);
  EXPECT_EQ(deviceByKey("Desktop"), -1);
}

TEST_F(WorkspacesTest, PresetsAsTheyAreWritten) {
  struct Case {
    uint32_t workspace, device;
    const char* root;
  };
  // Ids needn't follow the order on screen: in the desktop debug preset the outliner on the left
  // is pane 2. That preset also has no main pane, because none of its panes shows documents.
  const Case cases[] = {
      {kWorkspaceDebug, kDeviceDesktop,
       R"({"a":{"id":2,"pane":"outliner"},"b":{"a":{"a":{"id":1,"pane":"preview"},"b":{"id":3,"pane":"timeline"},"ratio":0.72,"split":"v"},"b":{"a":{"id":4,"pane":"inspector"},"b":{"id":5,"pane":"console"},"ratio":0.6,"split":"v"},"ratio":0.62,"split":"h"},"ratio":0.2,"split":"h"})"},
      {kWorkspacePixelArt, kDeviceTabletLandscape,
       R"({"a":{"id":1,"main":true,"pane":"sprite"},"b":{"a":{"id":2,"pane":"preview"},"b":{"id":3,"pane":"files"},"ratio":0.55,"split":"v"},"ratio":0.62,"split":"h"})"},
      {kWorkspaceDebug, kDeviceTabletPortrait,
       R"({"a":{"a":{"id":1,"pane":"preview"},"b":{"id":3,"pane":"inspector"},"ratio":0.6,"split":"v"},"b":{"a":{"id":4,"pane":"outliner"},"b":{"id":2,"main":true,"pane":"code"},"ratio":0.5,"split":"h"},"ratio":0.6,"split":"v"})"},
      // Out of range: code, and tablet-portrait.
      {9, 9,
       R"({"a":{"id":1,"main":true,"pane":"code","tab":0,"tabs":["main"]},"b":{"a":{"id":2,"pane":"preview"},"b":{"a":{"id":3,"pane":"files"},"b":{"id":4,"pane":"help"},"ratio":0.5,"split":"h"},"ratio":0.55,"split":"h"},"ratio":0.6,"split":"v"})"},
  };
  for (const Case& c : cases) {
    // The same layout is filled again on each pass, so a preset must replace all that the one
    // before left, focus and ids included.
    workspacePreset(c.workspace, c.device, layout);
    EXPECT_EQ(jsonOf(layout), std::string(R"({"focused":1,"maximized":0,"root":)") + c.root + R"(,"version":1})")
        << c.workspace << " " << c.device;
  }
  // Every preset reads back as it is written.
  for (uint32_t d = 0; d < kDeviceCount; ++d)
    for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
      // Right after init the saved slots hold the presets.
      const std::string text = jsonOf(spaces.saved[d][w]);
      Layout copy;
      copy.init(nullptr);
      EXPECT_TRUE(copy.decode(text.data(), length(text))) << text;
      // Encoding the decoded copy must give the same text, which also catches a field that is read
      // but dropped.
      EXPECT_EQ(jsonOf(copy), text);
      copy.destroy();
    }
}

TEST_F(WorkspacesTest, FreshTexts) {
  // Unchanged presets are not written, so a fresh project names only its workspace.
  EXPECT_EQ(project(), R"({"layouts":{},"version":1,"workspace":"code"})");
  EXPECT_EQ(preferences(), R"({"version":1,"workspaces":{}})");
}

TEST_F(WorkspacesTest, KeepAndUpdateDecideWhatIsShownAndWritten) {
  // Nothing has been kept yet, so the saved layout is what comes back.
  spaces.layoutFor(kWorkspaceSound, layout);
  EXPECT_EQ(jsonOf(layout), jsonOf(spaces.saved[kDeviceDesktop][kWorkspaceSound]));

  spaces.workspace = kWorkspacePixelArt;
  spaces.layoutFor(kWorkspacePixelArt, layout);
  // The preset uses ids 1 to 4, so the new pane gets 5.
  ASSERT_EQ(layout.split(1, kSplitStacked, kPaneConsole), 5u);
  // update and keep file the layout under the current device and workspace, which is why the
  // workspace is set first.
  spaces.update(layout);
  spaces.keep(layout);
  EXPECT_EQ(preferences(), R"({"version":1,"workspaces":{"desktop":{"pixel-art":)" + jsonOf(layout) + "}}}");
  EXPECT_EQ(project(),
            R"({"layouts":{"desktop":{"pixel-art":)" + jsonOf(layout) + R"(}},"version":1,"workspace":"pixel-art"})");

  Layout shown;
  shown.init(nullptr);
  spaces.layoutFor(kWorkspacePixelArt, shown);
  EXPECT_EQ(jsonOf(shown), jsonOf(layout));
  spaces.layoutFor(7, shown);  // counts as code
  EXPECT_EQ(jsonOf(shown), jsonOf(spaces.saved[kDeviceDesktop][kWorkspaceCode]));
  shown.destroy();
}

TEST_F(WorkspacesTest, ChangedLooksAtShapeOnly) {
  spaces.layoutFor(kWorkspaceCode, layout);
  EXPECT_FALSE(spaces.changed(layout));
  // Pane 2 has a share of 0.17 in the preset. Moving it by 0.0199 is still taken as unchanged, and
  // so is an added tab, while 0.2 further down is 0.03 away and counts.
  ASSERT_TRUE(layout.setShare(2, kSplitSideBySide, 0.17 + 0.0199));
  ASSERT_TRUE(layout.addTab(1, "player"));
  EXPECT_FALSE(spaces.changed(layout));
  ASSERT_TRUE(layout.setShare(2, kSplitSideBySide, 0.2));
  EXPECT_TRUE(spaces.changed(layout));
  // Loading the layout again undoes the share, so the next check sees the new kind alone.
  spaces.layoutFor(kWorkspaceCode, layout);
  ASSERT_TRUE(layout.setKind(4, kPaneTimeline));
  EXPECT_TRUE(spaces.changed(layout));
}

TEST_F(WorkspacesTest, ResetKeepsTheOpenFiles) {
  ASSERT_TRUE(layout.addTab(1, "main"));
  ASSERT_TRUE(layout.addTab(1, "player"));
  ASSERT_TRUE(layout.addTab(1, "enemy"));
  // The middle tab is chosen, so a reset that fell back to the first or the last would be noticed.
  ASSERT_TRUE(layout.chooseTab(1, 1));
  spaces.reset(layout);
  // The lone pane has become the full code arrangement, and the three tabs moved into its main
  // pane with the choice intact.
  EXPECT_TRUE(layout.sameShape(spaces.saved[kDeviceDesktop][kWorkspaceCode], 0));
  const Pane* main = layout.mainPane();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->tabCount, 3u);
  EXPECT_STREQ(main->tabName(2), "enemy");
  EXPECT_EQ(main->tab, 1u);
  // The reset layout is kept as well, so it is what this workspace shows next time.
  EXPECT_EQ(spaces.keptFlags[kDeviceDesktop][kWorkspaceCode], 1);
  EXPECT_EQ(jsonOf(spaces.kept[kDeviceDesktop][kWorkspaceCode]), jsonOf(layout));

  spaces.workspace = kWorkspaceDebug;
  spaces.reset(layout);
  // The debug preset has no main pane to receive the open files, so the result equals the saved
  // layout exactly.
  EXPECT_EQ(jsonOf(layout), jsonOf(spaces.saved[kDeviceDesktop][kWorkspaceDebug]));
}

TEST_F(WorkspacesTest, PreferencesTextReplacesEverySlot) {
  spaces.workspace = kWorkspaceSound;
  // The code preset with a help pane added differs from every preset, so it is written when saved.
  workspacePreset(kWorkspaceCode, kDeviceDesktop, layout);
  ASSERT_EQ(layout.split(1, kSplitStacked, kPaneHelp), 5u);
  spaces.update(layout);  // desktop sound now differs from its preset
  const std::string codeOnly = R"({"version":1,"workspaces":{"desktop":{"code":)" + jsonOf(layout) + "}}}";
  ASSERT_TRUE(spaces.decodePreferences(codeOnly.data(), length(codeOnly)));
  EXPECT_EQ(preferences(), codeOnly);
  // The text names only code, so the changed sound layout is dropped and its slot returns to the
  // preset. Slots that a text leaves out are not left as they were.
  EXPECT_EQ(spaces.savedFlags[kDeviceDesktop][kWorkspaceSound], 0);
  Layout preset;
  preset.init(nullptr);
  workspacePreset(kWorkspaceSound, kDeviceDesktop, preset);
  EXPECT_EQ(jsonOf(spaces.saved[kDeviceDesktop][kWorkspaceSound]), jsonOf(preset));
  preset.destroy();
}

TEST_F(WorkspacesTest, RefusedTextsChangeNothing) {
  // A valid layout, used below to build texts that go wrong only after a good part has been read.
  const std::string one = jsonOf(layout);
  const std::string projectBefore = project();
  // The cases cover an unknown workspace, a wrong or missing version, layouts of the wrong type or
  // absent, a repeated key, an unknown device, a bad layout after a good one and text that is no
  // object. Those naming debug would alter the project text if the workspace were stored before
  // the failure.
  const std::string refusedProjects[] = {
      R"({"layouts":{},"version":1,"workspace":"art"})",
      R"({"layouts":{},"version":2,"workspace":"code"})",
      R"({"layouts":{},"workspace":"code"})",
      R"({"layouts":[],"version":1,"workspace":"code"})",
      R"({"version":1,"workspace":"code"})",
      R"({"layouts":{"desktop":{"code":)" + one + R"(,"code":)" + one + R"(}},"version":1,"workspace":"debug"})",
      R"({"layouts":{"phone":{}},"version":1,"workspace":"debug"})",
      R"({"layouts":{"desktop":{"code":)" + one + R"(,"sound":{"version":2}}},"version":1,"workspace":"debug"})",
      R"({"layouts":{"desktop":[]},"version":1,"workspace":"debug"})",
      "[1]",
      "{",
  };
  for (const std::string& text : refusedProjects) {
    EXPECT_FALSE(spaces.decodeProject(text.data(), length(text))) << text;
    EXPECT_EQ(project(), projectBefore) << text;
  }
  const std::string prefsBefore = preferences();
  // An unknown workspace, no workspaces at all, and a layout that has only its version.
  for (const char* text : {R"({"version":1,"workspaces":{"desktop":{"art":{}}}})", R"({"version":1})",
                           R"({"version":1,"workspaces":{"desktop":{"code":{"version":1}}}})"}) {
    EXPECT_FALSE(spaces.decodePreferences(text, length(text))) << text;
    EXPECT_EQ(preferences(), prefsBefore);
  }
}

TEST_F(WorkspacesTest, ProjectTextRoundTrip) {
  spaces.device = kDeviceTabletPortrait;
  spaces.workspace = kWorkspaceSound;
  spaces.layoutFor(kWorkspaceSound, layout);
  ASSERT_TRUE(layout.addTab(1, "jump.soundbank"));
  spaces.keep(layout);
  const std::string text = project();
  Workspaces other;
  other.init(nullptr);
  ASSERT_TRUE(other.decodeProject(text.data(), length(text)));
  EXPECT_EQ(other.workspace, kWorkspaceSound);
  // The text stores layouts by device but not which device is in use, so the reader has to set it
  // before asking for the layout.
  other.device = kDeviceTabletPortrait;
  Layout shown;
  shown.init(nullptr);
  other.layoutFor(kWorkspaceSound, shown);
  EXPECT_EQ(jsonOf(shown), jsonOf(layout));
  // An empty device object is allowed and drops every kept arrangement.
  const std::string empty = R"({"layouts":{"desktop":{}},"version":1,"workspace":"code"})";
  ASSERT_TRUE(other.decodeProject(empty.data(), length(empty)));
  // The text mentions only the desktop, yet the tablet's kept layout goes too, since decoding
  // replaces all the slots.
  EXPECT_EQ(other.keptFlags[kDeviceTabletPortrait][kWorkspaceSound], 0);
  shown.destroy();
  other.destroy();
}

}  // namespace
}  // namespace tvu
