// The workspaces' names and keys, and the built-in arrangement of each
// workspace on each device class.
#include <cstring>

#include "editor/window/pane_kinds.h"
#include "editor/window/workspaces.h"

namespace tvu {
namespace {

// Indexed by the kWorkspace constants, so the order here must follow their numbers: "pixel-art"
// sits at 1 because kWorkspacePixelArt is 1. The keys go into the JSON texts, and a reader that
// meets a key not in this table rejects the whole text, so renaming one makes earlier texts
// unreadable.
constexpr const char* kWorkspaceKeys[kWorkspaceCount] = {"code", "pixel-art", "sound", "debug"};
// tavlo-texts: every text (the workspace menu shows these, through a variable)
constexpr const char* kWorkspaceNames[kWorkspaceCount] = {"Code", "Pixel Art", "Sound", "Debug"};
// Indexed by the kDevice constants and written to JSON under the same rule as the workspace keys.
constexpr const char* kDeviceKeys[kDeviceCount] = {"desktop", "tablet-landscape", "tablet-portrait"};
constexpr const char* kMainTab = "main";  // the code pane of a preset shows the main script

// Writes a preset as the table of arrangements reads: h(r: a, b), v(r: a, b), pane kind#id.
struct PresetBuilder {
  Layout& layout;
  // Counts the leaves made so far; workspacePreset derives the layout's next free id from it.
  uint32_t panes = 0;

  // Replaces the new leaf's id with a fixed one. C++ does not fix the order in which the nested
  // arguments of h and v are evaluated, so ids taken from a counter could differ between builds.
  // Within one tree the ids must be 1 to n with no gap or repeat.
  LayoutNode* p(uint8_t kind, uint32_t id) {
    LayoutNode* node = layout.newLeaf(kind);
    node->pane.id = id;
    panes += 1;
    return node;
  }
  LayoutNode* h(double ratio, LayoutNode* a, LayoutNode* b) { return layout.newSplit(kSplitSideBySide, ratio, a, b); }
  LayoutNode* v(double ratio, LayoutNode* a, LayoutNode* b) { return layout.newSplit(kSplitStacked, ratio, a, b); }
};

// Folds the pair into one number, device * 4 + workspace, so tablet-landscape sound is 1 * 4 + 2 =
// 6. Both values must already be in range, since a larger workspace would land on another device's
// case. Every tree needs a pane 1, which workspacePreset looks up afterwards.
LayoutNode* presetTree(uint32_t workspace, uint32_t device, PresetBuilder& b) {
  switch (device * kWorkspaceCount + workspace) {
    case kDeviceDesktop * kWorkspaceCount + kWorkspaceCode:
      return b.h(0.17, b.p(kPaneFiles, 2), b.h(0.6, b.p(kPaneCode, 1), b.v(0.52, b.p(kPanePreview, 3), b.p(kPaneConsole, 4))));
    case kDeviceDesktop * kWorkspaceCount + kWorkspacePixelArt:
      return b.h(0.17, b.p(kPaneFiles, 2), b.h(0.6, b.p(kPaneSprite, 1), b.v(0.52, b.p(kPanePreview, 3), b.p(kPaneCode, 4))));
    case kDeviceDesktop * kWorkspaceCount + kWorkspaceSound:
      return b.h(0.17, b.p(kPaneFiles, 2), b.h(0.6, b.p(kPaneSfx, 1), b.v(0.5, b.p(kPaneSoundBank, 3), b.p(kPanePreview, 4))));
    case kDeviceDesktop * kWorkspaceCount + kWorkspaceDebug:
      return b.h(0.2, b.p(kPaneOutliner, 2),
                 b.h(0.62, b.v(0.72, b.p(kPanePreview, 1), b.p(kPaneTimeline, 3)),
                     b.v(0.6, b.p(kPaneInspector, 4), b.p(kPaneConsole, 5))));
    case kDeviceTabletLandscape * kWorkspaceCount + kWorkspaceCode:
      return b.h(0.2, b.p(kPaneFiles, 2), b.h(0.55, b.p(kPaneCode, 1), b.v(0.55, b.p(kPanePreview, 3), b.p(kPaneHelp, 4))));
    case kDeviceTabletLandscape * kWorkspaceCount + kWorkspacePixelArt:
      return b.h(0.62, b.p(kPaneSprite, 1), b.v(0.55, b.p(kPanePreview, 2), b.p(kPaneFiles, 3)));
    case kDeviceTabletLandscape * kWorkspaceCount + kWorkspaceSound:
      return b.h(0.22, b.p(kPaneFiles, 2), b.h(0.55, b.p(kPaneSoundBank, 1), b.v(0.5, b.p(kPanePreview, 3), b.p(kPaneSfx, 4))));
    case kDeviceTabletLandscape * kWorkspaceCount + kWorkspaceDebug:
      return b.h(0.34, b.p(kPaneCode, 1),
                 b.h(0.55, b.v(0.8, b.p(kPanePreview, 2), b.p(kPaneTimeline, 3)),
                     b.v(0.45, b.p(kPaneOutliner, 4), b.p(kPaneInspector, 5))));
    case kDeviceTabletPortrait * kWorkspaceCount + kWorkspaceCode:
      return b.v(0.6, b.p(kPaneCode, 1), b.h(0.55, b.p(kPanePreview, 2), b.h(0.5, b.p(kPaneFiles, 3), b.p(kPaneHelp, 4))));
    case kDeviceTabletPortrait * kWorkspaceCount + kWorkspacePixelArt:
      return b.v(0.62, b.p(kPaneSprite, 1), b.h(0.5, b.p(kPanePreview, 2), b.p(kPaneFiles, 3)));
    case kDeviceTabletPortrait * kWorkspaceCount + kWorkspaceSound:
      return b.v(0.6, b.p(kPaneSoundBank, 1), b.h(0.5, b.p(kPaneSfx, 2), b.p(kPanePreview, 3)));
    default:  // tablet-portrait debug
      return b.v(0.6, b.v(0.6, b.p(kPanePreview, 1), b.p(kPaneInspector, 3)),
                 b.h(0.5, b.p(kPaneOutliner, 4), b.p(kPaneCode, 2)));
  }
}

}  // namespace

// The English name supplies both the hash and the second argument of the lookup, so rewording an
// entry of kWorkspaceNames also changes the hash its translation is looked up by.
const char* workspaceName(uint32_t workspace) {
  if (workspace >= kWorkspaceCount) return "";
  return l10nLookup(l10nHash(kWorkspaceNames[workspace]), kWorkspaceNames[workspace]);
}

const char* workspaceKey(uint32_t workspace) { return workspace < kWorkspaceCount ? kWorkspaceKeys[workspace] : ""; }
const char* deviceKey(uint32_t device) { return device < kDeviceCount ? kDeviceKeys[device] : ""; }

// The inverse of workspaceKey, by exact, case-sensitive comparison: "debug" gives 3, "Debug" gives
// -1. Callers must test for a negative result before using it as an index.
int workspaceByKey(const char* key) {
  if (!key) return -1;
  for (uint32_t i = 0; i < kWorkspaceCount; ++i)
    if (std::strcmp(kWorkspaceKeys[i], key) == 0) return static_cast<int>(i);
  return -1;
}

int deviceByKey(const char* key) {
  if (!key) return -1;
  for (uint32_t i = 0; i < kDeviceCount; ++i)
    if (std::strcmp(kDeviceKeys[i], key) == 0) return static_cast<int>(i);
  return -1;
}

// Both numbers are clamped before the tree is chosen: workspace 5 on device 0 would otherwise add
// up to 5, the case of tablet-landscape pixel art.
void workspacePreset(uint32_t workspace, uint32_t device, Layout& layout) {
  layout.clear();
  if (workspace >= kWorkspaceCount) workspace = kWorkspaceCode;
  if (device >= kDeviceCount) device = kDeviceTabletPortrait;
  PresetBuilder builder{layout};
  layout.root = presetTree(workspace, device, builder);
  // Must come after presetTree, which does the counting. Desktop code has panes 1 to 4, so the
  // next pane gets id 5.
  layout.nextId = builder.panes + 1;
  Pane* first = layout.pane(1);
  first->main = 1;  // ensureMain moves it when pane 1 shows no documents
  // Looks at pane 1 alone: tablet-landscape debug gets the tab, while desktop pixel art, whose
  // code pane is 4, gets none here.
  if (first->kind == kPaneCode) layout.addTab(1, kMainTab);
  layout.focused = 1;
  // Preset pane ids start at 1, so 0 matches none of them.
  layout.maximized = 0;
  layout.ensureMain();
}

}  // namespace tvu
