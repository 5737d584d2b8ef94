// The asset panels' registration with the window's libraries.
#include "editor/assets/panels/register_asset_panels.h"

#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/find_view.h"
#include "editor/chrome/glyphs.h"
#include "editor/chrome/pane_services.h"
#include "editor/foundation/chrome_services.h"

namespace tvu {
namespace {

View* (*earlierMaker)(uint32_t) = nullptr;
// Once in the chain of makers, the panels stay there: chaining again behind a
// maker registered later would make the chain a loop.
bool chained = false;

View* makePanel(uint32_t kind) {
  if (kind == TVU_VIEW_FILES) return new FilesView();
  if (kind == TVU_VIEW_FIND) return new FindView();
  return earlierMaker ? earlierMaker(kind) : nullptr;
}

}  // namespace

void registerAssetPanels() {
  PaneServices panes = paneServices();
  panes.filesEdit = filesEdit;
  setPaneServices(panes);
  // The window's own services first, so that its maker stands behind ours.
  registerChromeServices();
  ChromeServices services = chromeServices();
  if (chained) return;
  chained = true;
  earlierMaker = services.makeView;
  services.makeView = makePanel;
  setChromeServices(services);
}

}  // namespace tvu
