// The tool strip every pixel editor stands its tools in: the kit's strip of
// icon cells with dividers between groups, or on touch the tray's grid of
// named cells, and the cells' places in that grid.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/pixel_pane.h"

namespace tvu::pixel {
namespace {

constexpr float kTrayInset = 12;
constexpr float kTrayGap = 8;
constexpr float kTrayCellMin = 80;
constexpr float kTrayColumnsMin = 3;
constexpr float kTrayCellWidthMax = 112;
constexpr float kTrayCellHeight = 64;
constexpr float kTrayRowPitch = 72;
// Kept free at the view's foot under the last row of cells.
constexpr float kTrayFoot = 4;
// A name too wide for its cell wraps to two lines, so the icon moves up.
constexpr float kTrayIconTop = 24;
constexpr float kTrayIconTopTight = 18;
constexpr float kTrayNameBottom = 8;
constexpr float kTrayNameInset = 8;

}  // namespace

void PixelPane::drawToolCells(const float area[4], bool inTray) {
  if (area[2] <= area[0] || area[3] <= area[1]) return;
  uint64_t key = interactionKey(kLayerTools);
  mix(&key, laidOutKey);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerTools, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Density dn = density();
  const float icon = kit::sizes(dn).toolIconSize;
  const float spacing = kit::toolStripSpacing(dn);
  if (!inTray) kit::toolStrip(p, area[0], area[1], area[2], area[3]);
  float previousBottom = -1;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerTools || t.role == kRoleGroup) continue;
    const ToolLook look = toolLook(t);
    const kit::State st = stateOf(t);
    const uint32_t ink = kit::faded(look.on ? theme->accentInk : theme->text, st);
    const float cx = (t.x0 + t.x1) / 2;
    if (!inTray) {
      // A gap wider than the strip's spacing parts two groups of tools.
      if (previousBottom >= 0 && t.y0 - previousBottom > spacing + 1) {
        kit::toolDivider(p, (area[0] + area[2]) / 2, (previousBottom + t.y0) / 2, true);
      }
      previousBottom = t.y1;
      kit::toolCell(p, t.x0, t.y0, t.x1, t.y1, look.icon, st);
      if (look.icon == kit::Icon::None && look.glyph != kNoGlyph) {
        drawGlyph(cb, look.glyph, cx, (t.y0 + t.y1) / 2, icon, ink);
      }
      continue;
    }
    kit::toolCell(p, t.x0, t.y0, t.x1, t.y1, kit::Icon::None, st);
    std::string name = targets.text(t.label);
    const size_t hint = name.find(" (");
    if (hint != std::string::npos) name.resize(hint);
    const kit::Type type = kit::type(kit::TypeRole::Caption, dn);
    const float room = t.x1 - t.x0 - kTrayNameInset;
    const float iconY = t.y0 + (p.measure(type, name.c_str()).width > room ? kTrayIconTopTight : kTrayIconTop);
    if (look.icon != kit::Icon::None) kit::drawIcon(cb, look.icon, cx, iconY, icon, ink);
    else if (look.glyph != kNoGlyph) drawGlyph(cb, look.glyph, cx, iconY, icon, ink);
    kit::cellName(p, type, cx, t.y1 - kTrayNameBottom, room, name.c_str(),
                  look.on ? theme->accentInk : theme->textSecondary);
  }
}

TrayGrid PixelPane::trayGrid(float top, uint32_t mostColumns) const {
  TrayGrid grid;
  grid.top = top + kTrayInset;
  const float across = width - 2 * kTrayInset;
  grid.columns = static_cast<uint32_t>(std::clamp(std::floor((across + kTrayGap) / kTrayCellMin), kTrayColumnsMin,
                                                  static_cast<float>(mostColumns)));
  grid.cellWidth = std::min(kTrayCellWidthMax, std::floor((across - static_cast<float>(grid.columns - 1) * kTrayGap) /
                                                          static_cast<float>(grid.columns)));
  return grid;
}

bool PixelPane::trayCell(const TrayGrid& grid, uint32_t at, float out[4]) const {
  out[0] = kTrayInset + static_cast<float>(at % grid.columns) * (grid.cellWidth + kTrayGap);
  out[1] = grid.top + static_cast<float>(at / grid.columns) * kTrayRowPitch;
  out[2] = out[0] + grid.cellWidth;
  out[3] = out[1] + kTrayCellHeight;
  return out[3] <= height - kTrayFoot;
}

}  // namespace tvu::pixel
