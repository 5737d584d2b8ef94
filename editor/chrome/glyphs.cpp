// A stand-in for the pane glyphs until their drawings exist: one outlined
// rounded square, so panes and placeholders show where their glyph goes.
#include "editor/chrome/glyphs.h"

#include "editor/chrome/model/pane_kinds.h"
#include "editor/chrome/pixel_views.h"
#include "editor/foundation/chrome_services.h"
#include "editor/prefs/view/app_settings_view.h"

namespace tvu {
namespace {

constexpr float kGrid = 18;       // units of the glyph grid
constexpr float kSquareFrom = 2;  // the square spans these units
constexpr float kSquareTo = 16;
constexpr float kSquareRadius = 3;  // units

const char* paneTitle(uint32_t kind) { return paneKindName(kind); }
uint32_t paneGlyph(uint32_t kind) { return paneKindInfo(kind)->glyph; }

View* makeView(uint32_t kind) {
  if (kind == TVU_VIEW_APP_SETTINGS) return new prefs::AppSettingsView();
  return makePixelEditorView(kind);
}

}  // namespace

void drawGlyph(CommandBuffer& buffer, uint32_t glyph, float x, float y, float size, uint32_t colour) {
  if (glyph == 0 || glyph > kGlyphCount || !(size > 0)) return;
  const float unit = size / kGrid;
  const float left = x - size / 2;
  const float top = y - size / 2;
  buffer.stroke(left + kSquareFrom * unit, top + kSquareFrom * unit, left + kSquareTo * unit, top + kSquareTo * unit,
                kSquareRadius * unit, colour);
}

void registerChromeServices() {
  registerChromeL10nSources();
  registerPixelPaneServices();
  ChromeServices services = chromeServices();
  services.paneTitle = paneTitle;
  services.paneGlyph = paneGlyph;
  services.drawGlyph = drawGlyph;
  // A factory already registered (a test's own views) stays.
  if (!services.makeView) services.makeView = makeView;
  setChromeServices(services);
}

}  // namespace tvu
