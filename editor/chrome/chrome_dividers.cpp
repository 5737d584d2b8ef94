// The dividers between panes: a slider target per movable divider, their lines
// and grips, dragging with each side's minimum size kept and snapping to the
// middle or to the saved workspace's ratio, the double click that shares the
// space equally, and the pointer routing that finds and hovers them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

L10nLiteral dividerLabel = l10nLiteral("Divider Between {first} and {second}");

// Last bounds on a ratio, applied after minimum sizes and snapping.
constexpr double kRatioLow = 0.05;
constexpr double kRatioHigh = 0.95;
// Measured in points on screen and not as a ratio, so snapping feels the same in small and large
// areas.
constexpr float kSnapPoints = 6;
constexpr uint32_t kSnapPathMax = 31;
constexpr float kPillLength = 40;
constexpr float kPillThickness = 7;
constexpr float kPillRadius = 3.5f;
constexpr float kFocusRadius = 2;

// The right and bottom edges are outside, so two areas that share an edge never both match a
// point.
bool inGrab(const float (&g)[4], float x, float y) { return x >= g[0] && y >= g[1] && x < g[2] && y < g[3]; }

// Follows the second child down to a leaf, which is the pane furthest right or down on this side.
uint32_t lastPaneOf(const LayoutNode* node) {
  while (!node->isLeaf()) node = node->b;
  return node->pane.id;
}

// The steps (0 first, 1 second) from the root to `node`; false when it is not in the tree or too deep.
bool pathTo(const LayoutNode* at, const LayoutNode* node, uint8_t (&steps)[kSnapPathMax], uint32_t depth,
            uint32_t* length) {
  if (at == node) {
    *length = depth;
    return true;
  }
  // The depth test keeps the writes inside the array; a node deeper than that counts as not found.
  if (!at || at->isLeaf() || depth >= kSnapPathMax) return false;
  steps[depth] = 0;
  if (pathTo(at->a, node, steps, depth + 1, length)) return true;
  // The step is overwritten when the first side fails, so after success the entries before length
  // are exactly the way to the node.
  steps[depth] = 1;
  return pathTo(at->b, node, steps, depth + 1, length);
}

}  // namespace

// Gives each movable divider a slider target that can be focused and stepped, with its ratio as a
// percentage; fixed dividers get none.
void Chrome::layoutDividers(int32_t parent) {
  for (uint32_t i = 0; i < dividers.count; ++i) {
    const DividerRecord& d = dividers[i];
    if (d.fixed) continue;
    const uint32_t first = lastPaneOf(d.split->a);
    const uint32_t second = firstPaneOf(d.split->b);
    const Pane* a = layout_.pane(first);
    const Pane* b = layout_.pane(second);
    char key[kControlIdBytes];
    // The key is built from a pane id and the direction, not from the index. drawDividers builds
    // the same key to find the focused divider, so the two must change together.
    std::snprintf(key, sizeof key, "divider.%u.%u", first, static_cast<uint32_t>(d.split->direction));
    const L10nArg args[2] = {{"first", 0, paneKindName(a ? a->kind : 0), 0},
                             {"second", 0, paneKindName(b ? b->kind : 0), 0}};
    char label[kControlLabelBytes];
    l10nFormat(label, sizeof label, dividerLabel.text(), args, 2);
    const int32_t t = control(parent, kGroupDividers, kRoleSlider, kPartDivider, i, key, label, d.grab, 0,
                              kActionIncrement | kActionDecrement);
    // A ratio of 0.62 is given as 62, in words and as the number.
    const int percent = static_cast<int>(std::lround(d.split->ratio * 100));
    char value[16];
    std::snprintf(value, sizeof value, "%d %%", percent);
    targets.setValue(t, value);
    targets.setRange(t, 0, 100, static_cast<float>(percent), 1);
  }
}

void Chrome::drawDividers(CommandBuffer& cb) {
  const kit::Painter p = kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  for (uint32_t i = 0; i < dividers.count; ++i) {
    const DividerRecord& d = dividers[i];
    const bool across = d.split->direction == kSplitSideBySide;  // a vertical line
    const bool dragged = dividerDrag == static_cast<int32_t>(i);
    // A copy is widened by one point on each side while dragging; the record keeps the true line,
    // which the grab offset is measured from.
    float l[4] = {d.line[0], d.line[1], d.line[2], d.line[3]};
    if (dragged) {
      if (across) {
        l[0] -= 1;
        l[2] += 1;
      } else {
        l[1] -= 1;
        l[3] += 1;
      }
    }
    // Dragging outranks hovering, which outranks the plain separator.
    const uint32_t colour =
        dragged ? theme->accent : (dividerHover == static_cast<int32_t>(i) ? theme->accentOutline : theme->separator);
    cb.rect(l[0], l[1], l[2], l[3], 0, colour);
    if (touch && !d.fixed) {
      const float cx = (d.line[0] + d.line[2]) / 2;
      const float cy = (d.line[1] + d.line[3]) / 2;
      const float w = across ? kPillThickness : kPillLength;
      const float h = across ? kPillLength : kPillThickness;
      cb.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, kPillRadius, dragged ? theme->accent : theme->fillPressed);
    }
    // Fixed dividers have no target, and a focus id of 0 means nothing is focused.
    if (d.fixed || focusId == 0) continue;
    char key[kControlIdBytes];
    std::snprintf(key, sizeof key, "divider.%u.%u", lastPaneOf(d.split->a), static_cast<uint32_t>(d.split->direction));
    if (targetId(key) != focusId) continue;
    if (across) {
      kit::focusRing(p, d.line[0] - 2, d.line[1], d.line[2] + 2, d.line[3], kFocusRadius);
    } else {
      kit::focusRing(p, d.line[0], d.line[1] - 2, d.line[2], d.line[3] + 2, kFocusRadius);
    }
  }
}

// The position is that of the line's left or top edge in window coordinates, with the grab offset
// already taken off.
void Chrome::setDividerRatio(uint32_t index, float position) {
  if (index >= dividers.count) return;
  const DividerRecord& d = dividers[index];
  LayoutNode* split = d.split;
  const uint8_t dir = split->direction;
  const bool across = dir == kSplitSideBySide;
  // One point is taken off for the divider line itself.
  const float extent = (across ? d.area[2] - d.area[0] : d.area[3] - d.area[1]) - 1;
  if (extent <= 0) return;
  float first = position - (across ? d.area[0] : d.area[1]);
  first = std::max(first, minSize(split->a, dir));
  // Applied second, so the second side's minimum wins when both do not fit: with an extent of 100
  // and minimums of 80 and 60, the first side gets 40.
  first = std::min(first, extent - minSize(split->b, dir));
  double r = static_cast<double>(first) / extent;

  // The second entry is the saved ratio, with 0 meaning there is none.
  double candidates[2] = {0.5, 0};
  uint8_t steps[kSnapPathMax] = {};
  uint32_t length = 0;
  if (pathTo(layout_.root, split, steps, 0, &length)) {
    const LayoutNode* at = workspaces.saved[workspaces.device % kDeviceCount][workspaces.workspace % kWorkspaceCount].root;
    // Takes the same steps through the saved layout. Its ratio is used only if they lead to a
    // split in the same direction, as the trees may have grown apart.
    for (uint32_t k = 0; at && k < length; ++k) at = at->isLeaf() ? nullptr : (steps[k] ? at->b : at->a);
    if (at && !at->isLeaf() && at->direction == dir) candidates[1] = at->ratio;
  }
  for (const double c : candidates) {
    // With an extent of 500, a ratio of 0.49 is 5 points from the middle and snaps, while 0.48 is
    // 10 points away and does not.
    if (c > 0 && std::fabs(c - r) * extent < kSnapPoints) r = c;
  }
  r = std::clamp(r, kRatioLow, kRatioHigh);
  if (r != split->ratio) {
    split->ratio = r;
    // Only a new layout pass is asked for while dragging; layoutChanged waits for the release.
    markLayout();
  }
}

// Returns true when the event belongs to a divider and should go no further.
bool Chrome::dividerEvent(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      for (uint32_t i = 0; i < dividers.count; ++i) {
        const DividerRecord& d = dividers[i];
        if (d.fixed || !inGrab(d.grab, e.x, e.y)) continue;
        // The second click shares the space and returns before a drag is begun.
        if (e.clicks == 2) {
          d.split->ratio = 0.5;
          layoutChanged(true);
          return true;
        }
        dividerDrag = static_cast<int32_t>(i);
        // Remembers where on the divider the press fell, so the line does not jump: grabbed at 503
        // with the line at 500, a drag to 553 puts it at 550.
        dividerGrabOffset = d.split->direction == kSplitSideBySide ? e.x - d.line[0] : e.y - d.line[1];
        dirty = 1;
        return true;
      }
      return false;
    }
    case TVU_EVENT_DRAG: {
      if (dividerDrag < 0) return false;
      const uint32_t i = static_cast<uint32_t>(dividerDrag);
      // The index is tested again because the list may have become shorter since the press; the
      // drag is still taken.
      if (i < dividers.count) {
        const float at = dividers[i].split->direction == kSplitSideBySide ? e.x : e.y;
        setDividerRatio(i, at - dividerGrabOffset);
      }
      return true;
    }
    // Leaving with the button down ends the drag as a release does, and the ratio reached so far
    // stays.
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (dividerDrag < 0) return false;
      dividerDrag = -1;
      layoutChanged(true);
      return true;
    case TVU_EVENT_MOVE: {
      int32_t hovered = -1;
      for (uint32_t i = 0; i < dividers.count; ++i) {
        if (!dividers[i].fixed && inGrab(dividers[i].grab, e.x, e.y)) hovered = static_cast<int32_t>(i);
      }
      // Redraws only when another divider, or none, comes under the pointer.
      if (hovered != dividerHover) {
        dividerHover = hovered;
        dirty = 1;
      }
      if (hovered < 0) return false;
      const bool across = dividers[static_cast<uint32_t>(hovered)].split->direction == kSplitSideBySide;
      cursor = across ? TVU_CURSOR_RESIZE_LEFT_RIGHT : TVU_CURSOR_RESIZE_UP_DOWN;
      // No control counts as hovered while the pointer is on a divider.
      hoveredId = 0;
      return true;
    }
    default: return false;
  }
}

}  // namespace tvu
