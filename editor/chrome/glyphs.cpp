// Hands the foundation what it needs of the window: pane names and glyphs and
// the glyph drawing. The views of the libraries above register themselves.
#include "editor/chrome/glyphs.h"

#include "editor/window/pane_kinds.h"
#include "editor/kit/chrome_services.h"

namespace tvu {
namespace {

const char* paneTitle(uint32_t kind) { return paneKindName(kind); }
uint32_t paneGlyph(uint32_t kind) { return paneKindInfo(kind)->glyph; }

}  // namespace

void registerChromeServices() {
  registerChromeL10nSources();
  ChromeServices services = chromeServices();
  services.paneTitle = paneTitle;
  services.paneGlyph = paneGlyph;
  services.drawGlyph = drawGlyph;
  setChromeServices(services);
}

}  // namespace tvu
