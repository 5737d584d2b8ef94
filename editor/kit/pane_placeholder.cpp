// The pane placeholder's one layer: the glyph over the name, centred, drawn only
// when the block fits.
#include "editor/kit/pane_placeholder.h"

#include <cmath>

#include "editor/kit/chrome_services.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

constexpr uint32_t kPlaceholderLayer = 1;
constexpr float kGlyphSize = 28;
constexpr float kTouchGlyphSize = 32;
constexpr float kGlyphGap = 8;  // between the glyph and the name
constexpr float kMinWidth = 60;
constexpr float kMinRoom = 8;  // kept beyond the block's height

}  // namespace

const char* PanePlaceholder::accessName() const {
  const ChromeServices& services = chromeServices();
  const char* title = services.paneTitle ? services.paneTitle(paneKind) : nullptr;
  // Falls back to an empty string, so build has text to measure even without a title.
  return title ? title : "";
}

void PanePlaceholder::build(double) {
  uint64_t key = kFnvOffsetBasis;
  hashBytes(&key, &width, 4);
  hashBytes(&key, &height, 4);
  hashBytes(&key, &paneKind, 4);
  bool fresh = false;
  CommandBuffer& buffer = retained(kPlaceholderLayer, key, 0, nullptr, &fresh);
  if (!fresh) return;

  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density);
  const float glyphSize = touch ? kTouchGlyphSize : kGlyphSize;
  const char* name = accessName();
  const kit::Type headline = kit::type(kit::TypeRole::Headline, density);
  const TVUTextMetrics m = p.measure(headline, name);
  const float block = glyphSize + kGlyphGap + m.ascent + m.descent;
  // With a glyph of 28 and text 16 high, block is 52, so the pane must be at least 60 high and 60
  // wide.
  if (block + kMinRoom > height || width < kMinWidth) return;

  const float cx = std::round(width / 2);
  const float top = std::round((height - block) / 2);
  const ChromeServices& services = chromeServices();
  // Without both callbacks the glyph is left out, but its space stays and the name keeps its
  // position.
  if (services.drawGlyph && services.paneGlyph) {
    services.drawGlyph(buffer, services.paneGlyph(paneKind), cx, top + glyphSize / 2, glyphSize, theme->textTertiary);
  }
  p.words(cx, top + glyphSize + kGlyphGap + m.ascent, headline, TVU_TEXT_CENTER, name, theme->textSecondary);
}

}  // namespace tvu
