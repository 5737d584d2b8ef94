// The view factory: the foundation's own views, then those the window registers.
#include "editor/kit/view_factory.h"

#include "editor/kit/chrome_services.h"
#include "editor/kit/kit_board.h"
#include "editor/kit/pane_placeholder.h"

namespace tvu {

View* createView(uint32_t kind) {
  if (kind == TVU_VIEW_KIT) return new KitBoard();
  const ChromeServices& services = chromeServices();
  return services.makeView ? services.makeView(kind) : nullptr;
}

View* createPanePlaceholder(uint32_t paneKind) { return new PanePlaceholder(paneKind); }

}  // namespace tvu
