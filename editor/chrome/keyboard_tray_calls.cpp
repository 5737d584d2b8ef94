// The C calls of the on-screen keyboard, the compact tools tray and the
// keyboard's way through the window root's own controls.
#include <algorithm>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/tvu.h"
#include "editor/base/l10n.h"
#include "editor/chrome/chrome_shared.h"

namespace {

constexpr float kTrayHandleRow = 50;
using tvu::chromeOf;

}  // namespace

void tvu_chrome_set_keyboard(TVUChrome* chrome, uint32_t shown, float height) {
  if (!chrome || !(height == height)) return;  // NaN leaves the keyboard as it was
  chromeOf(chrome)->setKeyboard(height, shown != 0);
}

int tvu_chrome_tray(TVUChrome* chrome, TVUChromeTray* out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  if (!chrome) return 0;
  tvu::Chrome& c = *chromeOf(chrome);
  c.ensureLayout();
  const tvu::PaneKindRow* tools = c.trayTools();
  if (!tools || c.trayIsHidden || c.trayRect[3] <= c.trayRect[1]) return 0;
  out->shown = 1;
  out->pane = c.compactPane;
  out->tab = c.trayTool;
  out->size = c.trayMode;
  out->x = c.trayRect[0];
  out->y = c.trayRect[1] + kTrayHandleRow;
  out->width = c.trayRect[2] - c.trayRect[0];
  out->height = std::max(0.0f, c.trayRect[3] - out->y);
  const char* english = tools->trayTabs[c.trayTool < tools->trayCount ? c.trayTool : 0];
  // tavlo-texts: from the pane kinds' tray tabs, listed at run time
  out->title = tvu::l10nLookup(tvu::l10nHash(english), english);
  return 1;
}

int tvu_chrome_access_cycle(TVUChrome* chrome, int direction) {
  if (!chrome) return 0;
  tvu::Chrome& c = *chromeOf(chrome);
  if (direction != 0 && c.cycle(direction > 0 ? 1 : -1)) return 1;
  c.leaveChrome();
  return 0;
}
