// The window's hand-off to the pixel editors.
#include "editor/chrome/pixel_views.h"

#include "editor/chrome/pane_services.h"
#include "editor/pixel/sprite_view.h"

namespace tvu {

View* makePixelEditorView(uint32_t kind) { return pixel::makePixelView(kind); }

void registerPixelPaneServices() {
  PaneServices services = paneServices();
  services.spriteSetFile = pixel::spriteSetFile;
  services.spriteFollowFile = pixel::spriteFollowFile;
  setPaneServices(services);
}

}  // namespace tvu
