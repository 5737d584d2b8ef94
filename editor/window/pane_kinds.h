// The pane-kind table of the editor window: for each of the 17 kinds its title,
// key, picker group, glyph, document flag, what it follows, its bar actions and
// tray tabs; the lookups over it and its localisation enumerator.
#pragma once

#include <cstdint>

#include "editor/base/l10n.h"

namespace tvu {

inline constexpr uint32_t kPaneKindCount = 17;

// The kinds by name, as the layout stores them.
enum PaneKind : uint8_t {
  kPaneFiles = 0,
  kPaneFind = 1,
  kPaneCode = 2,
  kPaneHelp = 3,
  kPaneGuide = 4,
  kPaneSprite = 5,
  kPaneTilemap = 6,
  kPaneFont = 7,
  kPaneSfx = 8,
  kPaneSoundBank = 9,
  kPaneAudio = 10,
  kPanePreview = 11,
  kPaneConsole = 12,
  kPaneTimeline = 13,
  kPaneOutliner = 14,
  kPaneInspector = 15,
  kPaneAssistant = 16,
};
// The most bar actions and tray tabs any row has.
inline constexpr uint32_t kPaneActionsMax = 3;
inline constexpr uint32_t kPaneTrayTabsMax = 4;

// Bits of PaneKindRow::follows.
inline constexpr uint8_t kFollowsPick = 1;
inline constexpr uint8_t kFollowsRun = 2;

struct PaneAction {
  const char* command;  // command id
  uint32_t glyph;       // icon number
  const char* label;    // English
};

struct PaneKindRow {
  const char* title;  // English
  const char* key;    // used in the layout JSON and by the host
  uint8_t group;      // the kind picker's group, 0 to 4
  uint8_t glyph;      // the kind's icon among the window's glyphs, 1 to 17; 0 in the empty row
  uint8_t document;   // 1: shows project files in tabs
  uint8_t follows;    // kFollowsPick | kFollowsRun
  uint8_t actionCount;
  PaneAction actions[kPaneActionsMax];
  uint8_t trayCount;
  const char* trayTabs[kPaneTrayTabsMax];  // English names
  uint8_t unlisted;                        // 1: the kind picker does not offer it
};

// The kind's row; the empty row (empty texts, every number 0) for a kind above 16. Never null.
// tavlo-texts: listed at run time
const PaneKindRow* paneKindInfo(uint32_t kind);
// The localised title; "" above 16.
const char* paneKindName(uint32_t kind);
// The kind whose key equals `key` exactly; -1 for null or an unknown key.
int paneKindByKey(const char* key);
// The kind that edits an asset type ("script", "image", ...); -1 for null or an unknown type.
int paneKindForAssetType(const char* type);
bool paneKindIsDocument(uint32_t kind);

// {"pane." + key, title} for every kind, followed by the kind's bar-action
// labels and tray-tab names (each its own key), kind by kind.
void paneKindsL10n(L10nStringCallback callback, void* user);

// Hands the command, menu and pane-kind enumerators to the localisation tables
// (which sit below this library).
void registerChromeL10nSources();

}  // namespace tvu
