// The debug panes' maker, registered with the window's view factory.
#include "editor/panes/debug_pane_registry.h"

#include "editor/chrome/glyphs.h"
#include "editor/foundation/chrome_services.h"
#include "editor/panes/console_view.h"
#include "editor/panes/outliner_view.h"
#include "editor/panes/time_view.h"

namespace tvu {
namespace {

View* (*earlierMaker)(uint32_t) = nullptr;

View* makeView(uint32_t kind) {
  if (View* pane = makeDebugPane(kind)) return pane;
  return earlierMaker ? earlierMaker(kind) : nullptr;
}

}  // namespace

View* makeDebugPane(uint32_t kind) {
  switch (kind) {
    case TVU_VIEW_CONSOLE:
      return new ConsoleView();
    case TVU_VIEW_TIMELINE:
      return new TimeView();
    case TVU_VIEW_OUTLINER:
      return new OutlinerView();
    default:
      return nullptr;
  }
}

void registerDebugPanes() {
  // The window's own services first, so that its maker stands behind ours.
  registerChromeServices();
  ChromeServices services = chromeServices();
  if (services.makeView == makeView) return;
  earlierMaker = services.makeView;
  services.makeView = makeView;
  setChromeServices(services);
}

}  // namespace tvu
