// The pane-kind table and the window's localisation enumerators.
#include "editor/chrome/pane_kinds.h"

#include <cstdio>

namespace tvu {
namespace {

// "pane." and the longest key with room to spare.
constexpr int kPaneKeyBytes = 48;

// The row's position is the kind number, so rows cannot be reordered: kind 0 is Files with glyph
// 1, kind 16 is Assistant with glyph 17. The array is one longer than kPaneKindCount to hold the
// empty row.
constexpr PaneKindRow kPaneKinds[kPaneKindCount + 1] = {
    {"Files", "files", 1},
    {"Find", "find", 2},
    {"Code", "code", 3},
    {"Help", "help", 4},
    {"Guide", "guide", 5},
    {"Sprite", "sprite", 6},
    {"Tilemap", "tilemap", 7},
    {"Font", "font", 8},
    {"SFX", "sfx", 9},
    {"Sound Bank", "sound-bank", 10},
    {"Audio", "audio", 11},
    {"Preview", "preview", 12},
    {"Console", "console", 13},
    {"Timeline", "timeline", 14},
    {"Outliner", "outliner", 15},
    {"Inspector", "inspector", 16},
    {"Assistant", "assistant", 17},
    {"", "", 0},  // every kind above 16
};

}  // namespace

// Clamping to the last index answers an unknown kind with the empty row: kind 40 reads index 17.
const PaneKindRow* paneKindInfo(uint32_t kind) { return &kPaneKinds[kind < kPaneKindCount ? kind : kPaneKindCount]; }

void paneKindsL10n(L10nStringCallback callback, void* user) {
  for (uint32_t kind = 0; kind < kPaneKindCount; ++kind) {
    // This buffer lasts one turn of the loop, so a pointer to the key is good only during the
    // callback.
    char key[kPaneKeyBytes];
    std::snprintf(key, sizeof key, "pane.%s", kPaneKinds[kind].key);
    callback(L10nString{key, kPaneKinds[kind].title}, user);
  }
}

void commandsL10n(L10nStringCallback, void*) {}
void menusL10n(L10nStringCallback, void*) {}

void registerChromeL10nSources() { setL10nTableSources(L10nTableSources{commandsL10n, menusL10n, paneKindsL10n}); }

}  // namespace tvu
