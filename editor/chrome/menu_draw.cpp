// Painting the window's own menu into the overlay: the boxes, separators and
// rows with their highlight, check mark, title, keys and submenu chevron.
#include <algorithm>
#include <cmath>

#include "editor/chrome/chrome.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Paints the open menu from what the layout step left behind: boxes, separator positions and one
// target per row. drawMenu lays down the main box and any submenu box first, then the separators,
// then the rows of both in a single pass over the targets. Nothing is placed here, so the row list
// and the targets must still belong together.
constexpr float kBoxRadius = 8;
constexpr float kRowRadius = 5;
constexpr float kCheckSize = 12;
constexpr float kMenuChevronSize = 10;

// Colours are RGBA with the alpha in the low byte.
uint32_t scaledAlpha(uint32_t colour, float share) {
  // Rounds and caps at 255, leaving the colour bytes alone: an alpha of 255 at a share of 0.4
  // becomes 102.
  const uint32_t alpha = std::min(255u, static_cast<uint32_t>(std::lround(static_cast<float>(colour & 0xFFu) * share)));
  return (colour & 0xFFFFFF00u) | alpha;
}

}  // namespace

// A hosted menu is skipped here, just as in layoutMenu.
void Chrome::drawMenu(CommandBuffer& cb) {
  if (!menuOpen || menuHosted) return;
  const kit::Painter p = kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  const Theme& th = *theme;
  const kit::Type titleType = kit::type(kit::TypeRole::Body, p.density);
  const kit::Type keysType = kit::type(kit::TypeRole::Label, p.density);
  const float inset = touch ? kTouchTitleInset : kTitleInset;
  // The boxes hold left, top, width and height, while the drawing calls take two corners.
  auto box = [&](const float* b) {
    kit::floatingShadow(p, b[0], b[1], b[0] + b[2], b[1] + b[3], kBoxRadius);
    cb.rect(b[0], b[1], b[0] + b[2], b[1] + b[3], kBoxRadius, th.overlay);
    cb.stroke(b[0], b[1], b[0] + b[2], b[1] + b[3], kBoxRadius, th.hairline);
  };
  box(menuBox);
  if (subRow >= 0) box(subBox);
  // Separators lie in threes: left, right, top. The bound keeps an incomplete group from being
  // read.
  for (uint32_t i = 0; i + 2 < menuSeparators.count; i += 3) {
    cb.rect(menuSeparators[i], menuSeparators[i + 2], menuSeparators[i + 1], menuSeparators[i + 2] + 1, 0, th.separator);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // The row number comes from the target, so it is checked against the list before it is used as
    // an index.
    if (t.layer != kGroupMenu || t.data[0] != kPartMenuRow || t.data[1] >= menuRowList.count) continue;
    const ChromeMenuRow& r = menuRowList[t.data[1]];
    const int32_t row = static_cast<int32_t>(t.data[1]);
    const kit::State st = stateOf(t);
    const uint32_t title = r.enabled ? th.text : scaledAlpha(th.text, 0.4f);
    const float cy = (t.y0 + t.y1) / 2;
    // The header of the open submenu stays lit wherever the highlight goes; other rows light up
    // only when enabled.
    if (row == subRow || (r.enabled && (row == menuHighlight || row == subHighlight || st.hovered))) {
      cb.rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, th.accentTint);
    }
    if (r.checked) drawGlyph(cb, Glyph::Check, t.x0 + inset / 2, cy, kCheckSize, r.enabled ? th.accentInk : title);
    // The title's right limit, moved in for keys and chevron so it does not run under them. With
    // the row ending at 300 and keys 40 wide, the limit is 226, or 210 with a chevron too.
    float right = t.x1 - 6;
    float keysWidth = 0;
    if (r.keys[0]) {
      keysWidth = std::ceil(p.measure(keysType, r.keys).width);
      right -= keysWidth + 28;
    }
    if (rowOpensMenu(r)) right -= 16;
    p.wordsTo(t.x0 + inset, p.baseline(titleType, t.y0, t.y1), titleType, r.title, right, title);
    if (r.keys[0]) {
      p.words(t.x1 - 10, p.baseline(keysType, t.y0, t.y1), keysType, TVU_TEXT_END, r.keys,
              r.enabled ? th.textSecondary : scaledAlpha(th.textSecondary, 0.6f));
    }
    if (rowOpensMenu(r)) drawGlyph(cb, Glyph::ChevronRight, t.x1 - 12, cy, kMenuChevronSize, th.textSecondary);
    // Drawn last, so the highlight and the words do not cover the ring.
    if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRowRadius);
  }
}

}  // namespace tvu
