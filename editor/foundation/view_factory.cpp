// The view factory: the foundation's own views, then those the window registers.
#include "editor/foundation/view_factory.h"

#include "editor/foundation/chrome_services.h"
#include "editor/foundation/kit_board.h"
#include "editor/foundation/pane_placeholder.h"

namespace tvu {

View* createView(uint32_t kind) {
  if (kind == TVU_VIEW_KIT) return new KitBoard();
  const ChromeServices& services = chromeServices();
  return services.makeView ? services.makeView(kind) : nullptr;
}

View* createPanePlaceholder(uint32_t paneKind) { return new PanePlaceholder(paneKind); }

}  // namespace tvu
