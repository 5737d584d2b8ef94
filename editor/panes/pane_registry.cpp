// The panes' makers and services, registered with the window's libraries.
#include "editor/panes/pane_registry.h"

#include "editor/window/pane_services.h"
#include "editor/kit/chrome_services.h"
#include "editor/panes/debug_pane_registry.h"
#include "editor/panes/inspector_view.h"
#include "editor/panes/preview_view.h"

namespace tvu {
namespace {

View* makePane(uint32_t kind) {
  if (kind == TVU_VIEW_PREVIEW) return new PreviewView();
  if (kind == TVU_VIEW_INSPECTOR) return new InspectorView();
  return makeDebugPane(kind);
}

// The window root calls this only on views it made as view kind 2.
bool previewPerform(View& view, const char* command) { return static_cast<PreviewView&>(view).perform(command); }

}  // namespace

void registerPanes() {
  PaneServices panes = paneServices();
  panes.previewPerform = previewPerform;
  setPaneServices(panes);
  putViewMakerInFront<makePane>();
}

}  // namespace tvu
