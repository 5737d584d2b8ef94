// The pane-kind table and its lookups.
#include "editor/window/pane_kinds.h"

#include <cstdio>
#include <cstring>

#include "editor/window/command_table.h"
#include "editor/window/menus.h"

namespace tvu {
namespace {

// "pane." and the longest key with room to spare.
constexpr int kPaneKeyBytes = 48;

// Indexed by PaneKind, so the rows must keep the enum's order. The numbers after the key are
// group, glyph, document, follows and action count: Sprite's 2, 6, 1, 0, 0 is group 2, glyph 6, a
// document kind that follows nothing and has no bar actions, and the 4 further on counts its tray
// tabs. The counts are written by hand and must match their lists, since paneKindsL10n reads that
// many entries.
constexpr PaneKindRow kPaneKinds[kPaneKindCount + 1] = {
    {"Files", "files", 0, 1, 0, 0, 1, {{"file.new-asset", 26, "New Asset"}}, 0, {}, 0},
    {"Find", "find", 0, 2, 0, 0, 0, {}, 0, {}, 0},
    {"Code", "code", 1, 3, 1, 0, 0, {}, 3, {"Keys", "Find", "Symbols"}, 0},
    {"Help", "help", 1, 4, 0, 0, 0, {}, 0, {}, 0},
    {"Guide", "guide", 1, 5, 0, 0, 0, {}, 0, {}, 0},
    {"Sprite", "sprite", 2, 6, 1, 0, 0, {}, 4, {"Tools", "Colour", "Layers", "Frames"}, 0},
    {"Tilemap", "tilemap", 2, 7, 1, 0, 0, {}, 2, {"Tools", "Tiles"}, 0},
    {"Font", "font", 2, 8, 1, 0, 0, {}, 0, {}, 0},
    {"SFX", "sfx", 3, 9, 1, 0, 0, {}, 4, {"Presets", "Shape", "Pitch", "Effects"}, 0},
    {"Sound Bank", "sound-bank", 3, 10, 1, 0, 0, {}, 0, {}, 0},
    {"Audio", "audio", 3, 11, 1, 0, 0, {}, 0, {}, 0},
    {"Preview", "preview", 4, 12, 0, kFollowsRun | kFollowsPick, 3,
     {{"run.restart", 27, "Restart"}, {"run.pause", 28, "Pause"}, {"preview.view-settings", 31, "View Settings"}}, 0,
     {}, 0},
    {"Console", "console", 4, 13, 0, kFollowsRun, 1, {{"console.clear", 32, "Clear"}}, 0, {}, 0},
    {"Timeline", "timeline", 4, 14, 0, kFollowsRun, 3,
     {{"time.previous", 19, "Previous Frame"}, {"time.next", 20, "Next Frame"}, {"time.live", 29, "Back to Live"}}, 0,
     {}, 0},
    {"Outliner", "outliner", 4, 15, 0, kFollowsRun | kFollowsPick, 0, {}, 0, {}, 0},
    {"Inspector", "inspector", 4, 16, 0, kFollowsRun | kFollowsPick, 0, {}, 0, {}, 0},
    {"Assistant", "assistant", 0, 17, 0, 0, 0, {}, 0, {}, 1},
    {"", "", 0, 0, 0, 0, 0, {}, 0, {}, 0},  // every kind above 16
};

struct AssetKind {
  const char* type;
  int kind;
};
// The numbers are PaneKind values, so "image" with 5 opens Sprite and "sounds" with 9 Sound Bank.
// They must be changed along with the enum. Each of them leads to a row marked as a document.
constexpr AssetKind kAssetKinds[] = {{"script", 2}, {"image", 5},  {"tilemap", 6}, {"sounds", 9},
                                     {"sfx", 8},    {"audio", 10}, {"font", 7}};

}  // namespace

// Any number too large is mapped to the extra last row, which is why the table has one more row
// than there are kinds.
const PaneKindRow* paneKindInfo(uint32_t kind) { return &kPaneKinds[kind < kPaneKindCount ? kind : kPaneKindCount]; }

const char* paneKindName(uint32_t kind) {
  if (kind >= kPaneKindCount) return "";
  char key[kPaneKeyBytes];
  // The key must be built exactly as in paneKindsL10n, or the lookup misses the listed string. The
  // longest, "pane.sound-bank", takes 16 of the 48 bytes with its final zero.
  std::snprintf(key, sizeof key, "pane.%s", kPaneKinds[kind].key);
  // tavlo-texts: from the pane kinds, listed at run time
  return l10nLookup(l10nHash(key), kPaneKinds[kind].title);
}

int paneKindByKey(const char* key) {
  if (!key) return -1;
  // Stops short of the extra row, so an empty key gives -1 and not 17.
  for (uint32_t kind = 0; kind < kPaneKindCount; ++kind)
    if (std::strcmp(kPaneKinds[kind].key, key) == 0) return static_cast<int>(kind);
  return -1;
}

int paneKindForAssetType(const char* type) {
  if (!type) return -1;
  for (const AssetKind& each : kAssetKinds)
    if (std::strcmp(each.type, type) == 0) return each.kind;
  return -1;
}

bool paneKindIsDocument(uint32_t kind) { return paneKindInfo(kind)->document != 0; }

void paneKindsL10n(L10nStringCallback callback, void* user) {
  for (uint32_t kind = 0; kind < kPaneKindCount; ++kind) {
    const PaneKindRow& row = kPaneKinds[kind];
    char key[kPaneKeyBytes];
    std::snprintf(key, sizeof key, "pane.%s", row.key);
    // The key lies in a local buffer that ends with this round of the loop, so the callback may
    // use the pointer only during the call.
    callback(L10nString{key, row.title}, user);
    for (uint32_t i = 0; i < row.actionCount; ++i) callback(L10nString{row.actions[i].label, row.actions[i].label}, user);
    for (uint32_t i = 0; i < row.trayCount; ++i) callback(L10nString{row.trayTabs[i], row.trayTabs[i]}, user);
  }
}

// The three functions go in by position, so their order must match the fields of L10nTableSources.
// None of them is called here.
void registerChromeL10nSources() { setL10nTableSources(L10nTableSources{commandsL10n, menusL10n, paneKindsL10n}); }

}  // namespace tvu
