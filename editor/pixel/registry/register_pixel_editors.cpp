// The pixel editors' hand-off to the window.
#include "editor/pixel/registry/register_pixel_editors.h"

#include "editor/window/pane_services.h"
#include "editor/kit/chrome_services.h"
#include "editor/pixel/font_sampler.h"
#include "editor/pixel/font_services.h"
#include "editor/pixel/sprite_view.h"

namespace tvu::pixel {
namespace {

bool spritePerform(View& view, const char* command) {
  if (view.kind != kSpriteViewKind) return false;
  return static_cast<SpriteView&>(view).perform(command);
}

}  // namespace

void registerPixelEditors() {
  PaneServices services = paneServices();
  services.spriteSetFile = spriteSetFile;
  services.spriteFollowFile = spriteFollowFile;
  services.spritePerform = spritePerform;
  setPaneServices(services);
  // Code views draw their font samples with the font editor.
  font::registerFontSampler();
  font::registerFontServices();
  putViewMakerInFront<makePixelView>();
}

}  // namespace tvu::pixel
