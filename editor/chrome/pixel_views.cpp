// The window's hand-off to the pixel editors.
#include "editor/chrome/pixel_views.h"

#include "editor/chrome/pane_services.h"
#include "editor/pixel/font_sampler.h"
#include "editor/pixel/font_services.h"
#include "editor/pixel/sprite_view.h"

namespace tvu {

View* makePixelEditorView(uint32_t kind) { return pixel::makePixelView(kind); }

namespace {

bool spritePerform(View& view, const char* command) {
  if (view.kind != pixel::kSpriteViewKind) return false;
  return static_cast<pixel::SpriteView&>(view).perform(command);
}

}  // namespace

void registerPixelPaneServices() {
  PaneServices services = paneServices();
  services.spriteSetFile = pixel::spriteSetFile;
  services.spritePerform = spritePerform;
  setPaneServices(services);
  // Code views draw their font samples with the font editor.
  font::registerFontSampler();
}

void registerPixelProjectServices() { font::registerFontServices(); }

}  // namespace tvu
