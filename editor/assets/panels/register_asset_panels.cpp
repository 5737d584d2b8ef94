// The asset panels' registration with the window's libraries.
#include "editor/assets/panels/register_asset_panels.h"

#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/find_view.h"
#include "editor/window/pane_services.h"
#include "editor/kit/chrome_services.h"

namespace tvu {
namespace {

View* makePanel(uint32_t kind) {
  if (kind == TVU_VIEW_FILES) return new FilesView();
  if (kind == TVU_VIEW_FIND) return new FindView();
  return nullptr;
}

}  // namespace

void registerAssetPanels() {
  PaneServices panes = paneServices();
  panes.filesEdit = filesEdit;
  setPaneServices(panes);
  putViewMakerInFront<makePanel>();
}

}  // namespace tvu
