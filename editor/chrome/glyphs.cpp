// Hands the foundation what it needs of the window: pane names and glyphs, the
// glyph drawing and the views of the libraries above it.
#include "editor/chrome/glyphs.h"

#include "editor/chrome/model/command_table.h"
#include "editor/chrome/model/pane_kinds.h"
#include "editor/chrome/pixel_views.h"
#include "editor/foundation/chrome_services.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"

namespace tvu {
namespace {

const char* paneTitle(uint32_t kind) { return paneKindName(kind); }
uint32_t paneGlyph(uint32_t kind) { return paneKindInfo(kind)->glyph; }

// The settings view names the keys of commands as the window's menus show them.
void commandKeys(const char* command, uint32_t platform, std::string* out) {
  *out = commandChordText(command, platform);
}

View* makeView(uint32_t kind) {
  if (kind == TVU_VIEW_APP_SETTINGS) return new prefs::AppSettingsView();
  return makePixelEditorView(kind);
}

}  // namespace

void registerChromeServices() {
  registerChromeL10nSources();
  registerPixelPaneServices();
  prefs::SettingsServices settings = prefs::settingsServices();
  settings.commandKeys = commandKeys;
  prefs::setSettingsServices(settings);
  ChromeServices services = chromeServices();
  services.paneTitle = paneTitle;
  services.paneGlyph = paneGlyph;
  services.drawGlyph = drawGlyph;
  // A factory already registered (a test's own views) stays, and so do the
  // project services those views answer through.
  if (!services.makeView) {
    services.makeView = makeView;
    registerPixelProjectServices();
  }
  setChromeServices(services);
}

}  // namespace tvu
