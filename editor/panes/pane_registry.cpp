// The panes' makers and services, registered with the window's libraries.
#include "editor/panes/pane_registry.h"

#include "editor/chrome/glyphs.h"
#include "editor/chrome/pane_services.h"
#include "editor/foundation/chrome_services.h"
#include "editor/panes/debug_pane_registry.h"
#include "editor/panes/inspector_view.h"
#include "editor/panes/preview_view.h"

namespace tvu {
namespace {

View* (*earlierMaker)(uint32_t) = nullptr;
// Once in the chain of makers, the panes stay there: chaining again behind a
// maker registered later would make the chain a loop.
bool chained = false;

View* makePane(uint32_t kind) {
  if (kind == TVU_VIEW_PREVIEW) return new PreviewView();
  if (kind == TVU_VIEW_INSPECTOR) return new InspectorView();
  if (View* pane = makeDebugPane(kind)) return pane;
  return earlierMaker ? earlierMaker(kind) : nullptr;
}

// The window root calls this only on views it made as view kind 2.
bool previewPerform(View& view, const char* command) { return static_cast<PreviewView&>(view).perform(command); }

}  // namespace

void registerPanes() {
  PaneServices panes = paneServices();
  panes.previewPerform = previewPerform;
  setPaneServices(panes);
  // The window's own services first, so that its maker stands behind ours.
  registerChromeServices();
  ChromeServices services = chromeServices();
  if (chained) return;
  chained = true;
  earlierMaker = services.makeView;
  services.makeView = makePane;
  setChromeServices(services);
}

}  // namespace tvu
