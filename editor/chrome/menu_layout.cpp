// Laying out the window's own menu: the main box under its anchor and an open
// submenu beside its header, both kept inside the window, with a target per row.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Turns the flat list of menu rows into boxes, separator positions and press targets. layoutMenu
// lays out the main box, then looks up the open header's target through menuRect to hang the
// submenu beside it, so the order of the two matters. Both boxes go through layoutMenuRows, which
// picks its rows by depth. The results are kept in menuBox, subBox, menuSeparators and the
// targets.
constexpr float kMenuEdge = 4;          // kept inside the window by this much
constexpr float kMenuPad = 4;           // above and below the rows
constexpr float kMenuMinWidth = 180;
constexpr float kRowHeight = 28;
constexpr float kTouchRowHeight = 44;
constexpr float kSeparatorHeight = 9;
constexpr float kKeysRoom = 28;
constexpr float kChevronRoom = 16;
constexpr float kSeparatorInset = 10;
constexpr float kSubmenuOverlap = 4;

}  // namespace

// Runs over the rows twice: once to add up the height and find the widest row, then, with the box
// fixed, to register targets. The box's edges go to out and its target is returned as a parent for
// a submenu.
int32_t Chrome::layoutMenuRows(const kit::Painter& p, int32_t parent, const char* name, const char* label,
                               int32_t first, uint8_t depth, float x, float y, float flipX, float (&out)[4]) {
  const kit::Type titleType = kit::type(kit::TypeRole::Body, p.density);
  const kit::Type keysType = kit::type(kit::TypeRole::Label, p.density);
  const float inset = touch ? kTouchTitleInset : kTitleInset;
  const float rowHeight = touch ? kTouchRowHeight : kRowHeight;
  float H = 2 * kMenuPad;
  float W = kMenuMinWidth;
  // The menu ends at the first shallower row, and deeper ones inside the range are skipped. With
  // depths 0, 1, 1, 0, a submenu starting at row 1 covers rows 1 and 2, while the main menu takes
  // rows 0 and 3.
  uint32_t end = static_cast<uint32_t>(first);
  while (end < menuRowList.count && menuRowList[end].depth >= depth) ++end;
  for (uint32_t i = static_cast<uint32_t>(first); i < end; ++i) {
    const ChromeMenuRow& r = menuRowList[i];
    if (r.depth != depth) continue;
    if (r.kind == kRowSeparator) {
      H += kSeparatorHeight;
      continue;
    }
    H += rowHeight;
    float w = inset + std::ceil(p.measure(titleType, r.title).width) + kTitleEnd;
    if (r.keys[0]) w += std::ceil(p.measure(keysType, r.keys).width) + kKeysRoom;
    if (rowOpensMenu(r)) w += kChevronRoom;
    W = std::max(W, w);
  }
  // Leaves 4 free on either side, even if titles get less room than they measure.
  W = std::min(std::ceil(W), std::floor(width - 8));
  // Moves the box to the other side of its header when it would run off the right; a negative
  // flipX turns this off. In a window 800 wide, a box 180 wide at 700 with flipX 520 would end at
  // 880, so it goes to 340.
  if (flipX >= 0 && x + W > width - kMenuEdge && flipX - W >= kMenuEdge) x = flipX - W;
  if (x + W > width - kMenuEdge) x = width - kMenuEdge - W;
  if (y + H > height - kMenuEdge) y = height - kMenuEdge - H;
  // Applied last, so a menu too large for the window keeps its top left corner in view and runs
  // over at the far end.
  x = std::max(x, kMenuEdge);
  y = std::max(y, kMenuEdge);
  out[0] = x;
  out[1] = y;
  out[2] = x + W;
  out[3] = y + H;
  const int32_t box = control(parent, kGroupMenu, kRoleMenu, 0, 0, name, label, out, 0, 0);
  float rowTop = y + kMenuPad;
  char id[kControlIdBytes];
  for (uint32_t i = static_cast<uint32_t>(first); i < end; ++i) {
    const ChromeMenuRow& r = menuRowList[i];
    if (r.depth != depth) continue;
    if (r.kind == kRowSeparator) {
      menuSeparators.push(x + kSeparatorInset);
      menuSeparators.push(x + W - kSeparatorInset);
      menuSeparators.push(rowTop + 4);
      rowTop += kSeparatorHeight;
      continue;
    }
    uint32_t state = r.enabled ? 0u : uint32_t{kTargetDisabled};
    if (r.checked) state |= 6;
    if (rowOpensMenu(r)) state |= kTargetOpensMenu;
    if (static_cast<int32_t>(i) == subRow) state |= kTargetMenuOpen;
    // Numbered by place in the whole list, so rows of the main menu and the submenu do not share
    // an id.
    std::snprintf(id, sizeof id, "menu.row.%u", i);
    const float rect[4] = {x + 4, rowTop, x + W - 4, rowTop + rowHeight};
    const int32_t t = control(box, kGroupMenu, kRoleMenuItem, kPartMenuRow, i, id, r.title, rect, state, kActionPress);
    // A disabled row tells why its command is refused, when a reason is given; otherwise the value
    // is the row's keys.
    const char* reason = !r.enabled && r.command >= 0 ? refusal(r.command) : nullptr;
    if (reason) {
      targets.setValue(t, reason);
    } else if (r.keys[0]) {
      targets.setValue(t, r.keys);
    }
    rowTop += rowHeight;
  }
  return box;
}

// menuBox comes in with the wanted corner and leaves with the fitted corner and size.
void Chrome::layoutMenu(const kit::Painter& p) {
  if (!menuOpen || menuHosted) return;
  // Emptied once here, as the main menu and the submenu both add to the same list.
  menuSeparators.count = 0;
  static constexpr const char* kPopupLabels[] = {"More", "Pane Menu", "Workspaces"};
  const char* label = barMenu >= 0 ? "Menu" : menuSource < 3 ? kPopupLabels[menuSource] : "";
  float box[4];
  const int32_t mainBox = layoutMenuRows(p, -1, "menu.open", label, 0, 0, menuBox[0], menuBox[1], -1, box);
  menuBox[0] = box[0];
  menuBox[1] = box[1];
  menuBox[2] = box[2] - box[0];
  menuBox[3] = box[3] - box[1];
  if (subRow < 0) return;
  // Kept if the header has no target; the clamp in layoutMenuRows then brings the submenu to the
  // window's top edge.
  float headerTop = -4;
  float header[4];
  menuRect(subRow, header);
  if (header[2] > 0) headerTop = header[1] - kSubmenuOverlap;
  const ChromeMenuRow& h = menuRowList[static_cast<uint32_t>(subRow)];
  float sub[4];
  // Both side positions overlap the main box by 4, the right one and the one used after a flip.
  layoutMenuRows(p, mainBox, "menu.sub", h.title, subRow + 1, static_cast<uint8_t>(h.depth + 1), box[2] - kSubmenuOverlap,
                 headerTop, box[0] + kSubmenuOverlap, sub);
  subBox[0] = sub[0];
  subBox[1] = sub[1];
  subBox[2] = sub[2] - sub[0];
  subBox[3] = sub[3] - sub[1];
}

// A row without a target gives all zeros, which layoutMenu detects by the right edge not being
// above 0.
void Chrome::menuRect(int32_t row, float (&out)[4]) const {
  std::fill(out, out + 4, 0.0f);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer == kGroupMenu && t.data[0] == kPartMenuRow && static_cast<int32_t>(t.data[1]) == row) {
      out[0] = t.x0;
      out[1] = t.y0;
      out[2] = t.x1;
      out[3] = t.y1;
      return;
    }
  }
}

}  // namespace tvu
