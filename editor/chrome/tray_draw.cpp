// Painting the compact arrangement: the tab strip into the window's frame and
// the tray's handle row into the overlay, each segment's hover, press and
// keyboard focus read from its target.
#include <algorithm>
#include <cmath>

#include "editor/chrome/chrome.h"
#include "editor/chrome/control_drawing.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Turns targets already recorded by the layout back into rows of kit segments and paints them over
// their bars. Positions, labels and states are read from the targets, so the layout must have run
// before either draw method. Both methods share segmentsOf and differ in the part they ask for and
// in when they paint nothing.
constexpr uint32_t kMoreGlyph = 25;

// An index of -1 means that no segment has that state. The labels are borrowed from the view's
// targets and must not outlive them.
struct Segments {
  const char* labels[kit::kMaxSegments];
  uint32_t count = 0;
  float x = 0, y = 0;
  int selected = -1, hovered = -1, pressed = -1, focused = -1;
};

// The segments of one part, in target order, with their states.
Segments segmentsOf(const View& v, uint32_t part, uint32_t chosenFlag) {
  Segments s;
  for (uint32_t i = 0; i < v.targets.count && s.count < kit::kMaxSegments; ++i) {
    const Target& t = v.targets.targets[i];
    if (t.layer != kGroupCompact || t.data[0] != part) continue;
    // The first match gives the origin of the whole row.
    if (s.count == 0) {
      s.x = t.x0;
      s.y = t.y0;
    }
    // Counts matching targets, not positions in the target list, because the kit numbers segments
    // from 0.
    const int k = static_cast<int>(s.count);
    const kit::State st = v.stateOf(t);
    if (t.flags & chosenFlag) s.selected = k;
    if (st.hovered) s.hovered = k;
    if (st.pressed) s.pressed = k;
    if (st.focused) s.focused = k;
    s.labels[s.count++] = v.targets.text(t.label);
  }
  return s;
}

}  // namespace

void Chrome::drawCompact(CommandBuffer& cb) {
  if (!compact) return;
  const kit::Painter p = kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  const float* T = tabsRect;
  cb.rect(T[0], T[1], T[2], T[3], 0, theme->surface);
  // Drawn after the fill, which would otherwise cover it.
  cb.rect(T[0], T[3] - 1, T[2], T[3], 0, theme->separator);
  const Segments s = segmentsOf(*this, kPartCompactTab, kTargetChecked);
  if (s.count) {
    kit::segmented(p, s.x, s.y, s.labels, s.count, s.selected, s.hovered, s.pressed, false, s.focused,
                   T[2] - T[0] - 16);
  }
}

void Chrome::drawTray(CommandBuffer& cb) {
  if (!trayTools() || trayIsHidden || trayRect[3] <= trayRect[1] || (menuOpen && !menuHosted) || picker.open) return;
  const kit::Painter p = kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  const float x0 = trayRect[0], y0 = trayRect[1], x1 = trayRect[2];
  // A tray lower than the handle row cuts the row, so it never paints below the tray.
  const float y1 = std::min(trayRect[3], y0 + kTrayHandleRow);
  cb.rect(x0, y0, x1, y1, 0, theme->raised);
  cb.rect(x0, y0, x1, y0 + 1, 0, theme->separator);
  cb.rect(x0, y1 - 1, x1, y1, 0, theme->separator);
  const float cx = (x0 + x1) / 2;
  // A radius of half the 5-point height gives the 36-point grip round ends.
  cb.rect(cx - 18, y0 + 5, cx + 18, y0 + 10, 2.5f, theme->fillPressed);
  Segments s = segmentsOf(*this, kPartTrayTool, kTargetChecked);
  // In this mode no tool is shown as chosen, even if its target is still flagged as checked.
  if (trayMode == 0) s.selected = -1;
  if (s.count) {
    const float more = touch ? 44 : 28;
    // Keeps room for the button at the end: 56 points in all, or 72 by touch, so a touch tray 390
    // wide leaves 318 for the segments.
    kit::segmented(p, s.x, s.y, s.labels, s.count, s.selected, s.hovered, s.pressed, false, s.focused,
                   x1 - x0 - (12 + 8 + more + 8));
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer == kGroupCompact && t.data[0] == kPartTrayClose) {
      glyphButton(p, t, stateOf(t), static_cast<Glyph>(kMoreGlyph), kit::sizes(p.density).iconSize,
                  theme->textSecondary, 6);
    }
  }
}

}  // namespace tvu
