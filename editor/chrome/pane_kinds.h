// The pane-kind table of the editor window (title, key and glyph of kinds 0 to
// 16) and its localisation enumerators, with the command and menu enumerators
// that report nothing until the command table exists.
#pragma once

#include <cstdint>

#include "editor/foundation/l10n.h"

namespace tvu {

inline constexpr uint32_t kPaneKindCount = 17;

struct PaneKindRow {
  const char* title;  // English
  const char* key;    // used in the layout JSON and by the host
  uint8_t glyph;      // the kind's icon among the window's glyphs, 1 to 17; 0 in the empty row
};

// The kind's row; the empty row (empty texts, glyph 0) for a kind above 16. Never null.
const PaneKindRow* paneKindInfo(uint32_t kind);

// {"pane." + key, title} for every kind, in kind order.
void paneKindsL10n(L10nStringCallback callback, void* user);
void commandsL10n(L10nStringCallback callback, void* user);
void menusL10n(L10nStringCallback callback, void* user);

// Hands the three enumerators to the localisation tables (which sit below this library).
void registerChromeL10nSources();

}  // namespace tvu
