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

// Each pane's Undo over its own history: the project's files, or the last Replace All.
bool panelEdit(View& view, uint32_t action, uint32_t* state) {
  return view.kind == TVU_VIEW_FIND ? findEdit(view, action, state) : filesEdit(view, action, state);
}

}  // namespace

void registerAssetPanels() {
  PaneServices panes = paneServices();
  panes.panelEdit = panelEdit;
  setPaneServices(panes);
  putViewMakerInFront<makePanel>();
}

}  // namespace tvu
