// The fixed demonstration state of the host's demo window: a sample title and
// tabs, chips on the preview and console panes, and the demo script in every
// code pane.
#include <cstdio>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/capi/tvu.h"
#include "editor/base/l10n.h"

namespace tvu {
namespace {

// Picks the plural form and also fills in the number, so text and count agree.
constexpr int64_t kDemoConsoleLines = 4;

}  // namespace

// The script keeps the hero's x between 12 and 308, which is its pivot of 12 away from either side
// of the 320 wide picture named on the preview's chip.
const char* const kDemoScript =
    "from tavlo import *\n"
    "import math\n"
    "\n"
    "# Try changing these, then press Run again.\n"
    "SPEED = 2       # how fast the hero walks\n"
    "HERO = 0        # which hero you play\n"
    "\n"
    "\n"
    "def start():\n"
    "    world.spawn(name=\"hero\", x=160, y=90, layer=10,\n"
    "                sprite=Sprite(\"hero\", pivot=(12, 12)))\n"
    "    coin = world.spawn(name=\"coin\", x=70, y=60, layer=5)\n"
    "    coin.animate(\"sx\", \"sy\", by=0.15, speed=6)\n"
    "\n"
    "\n"
    "def update():\n"
    "    hero = world.get(\"hero\")\n"
    "    if keyboard.held(\"left\"):\n"
    "        hero.x -= SPEED\n"
    "    if keyboard.held(\"right\"):\n"
    "        hero.x += SPEED\n"
    "    hero.x = max(12.0, min(308.0, hero.x))\n"
;

// Replaces the current layout with the first workspace's preset, then fills in the sample tabs and
// chips.
void Chrome::setDemo() {
  demo = 1;
  std::snprintf(title, sizeof title, "%s", l10nLookup(l10nHash("My Game"), "My Game"));
  workspaces.workspace = 0;
  workspacePreset(0, workspaces.device, layout_);
  if (Pane* main = layout_.mainPane()) {
    // The sample tabs stand in place of the preset's own.
    main->tabs.count = 0;
    // Both counts are cleared together so that they agree before the new tabs are added.
    main->tabCount = 0;
    layout_.addTab(main->id, "enemies");
    layout_.addTab(main->id, "hero");
    // The first tab, "enemies", is the one shown, although "hero" was added last.
    main->tab = 0;
  }
  layoutChanged(false);
  const char* lines = l10nLookupPlural(l10nHash("{count} line"), "{count} line", "{count} lines", kDemoConsoleLines);
  const L10nArg count[] = {{"count", 1, nullptr, kDemoConsoleLines}};
  for (uint32_t i = 0; i < slots.count; ++i) {
    PaneSlot& slot = slots[i];
    if (slot.kind == kPanePreview) std::snprintf(slot.chip, sizeof slot.chip, "%s", "320 \u00D7 180 \u00B7 1\u00D7");
    if (slot.kind == kPaneConsole) l10nFormat(slot.chip, sizeof slot.chip, lines, count, 1);
  }
  // Actions queued up to now are dropped, so the host does not receive those that setting up the
  // demo caused.
  actions.count = 0;
  actionText.count = 0;
}

}  // namespace tvu

// The handle is the Chrome object itself under an opaque type; null is ignored.
extern "C" void tvu_chrome_demo(TVUChrome* chrome) {
  if (!chrome) return;
  tvu::Chrome& root = *reinterpret_cast<tvu::Chrome*>(chrome);
  root.setDemo();
  const uint32_t length = static_cast<uint32_t>(std::strlen(tvu::kDemoScript));
  for (uint32_t i = 0; i < root.slots.count; ++i) {
    tvu::PaneSlot& slot = root.slots[i];
    // The pane's kind alone is not enough: the slot must also hold a code view with a handle to
    // receive the text.
    if (slot.kind == tvu::kPaneCode && slot.viewKind == TVU_VIEW_CODE && slot.handle)
      tvu_view_set_text(slot.handle, tvu::kDemoScript, length);
  }
}
