// Placing the panes: the split tree becomes a bar and a content rectangle per
// pane, with a one-point divider per split and every pane's minimum size kept
// where the room allows; each placed pane gets its hit targets.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/base/l10n.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
// Works out how much room each subtree needs, divides the window's area down the split tree, and
// rebuilds the hit targets from nothing on each layout. Sizes come up the tree recursively, as a
// preferred minimum and a lower floor, and splitFirst uses both to set each divider. Placement
// writes the bar and content rectangles into the pane slots, which the rest of the layout reads to
// size the views and add their controls. So slots, dividers and targets must be reset before
// placing, and placing must come before the per-pane loop.
float Chrome::viewLeast(const LayoutNode* leaf, uint8_t direction) const {
  const int32_t i = slotOf(leaf->pane.id);
  const View* view = i >= 0 ? slots[static_cast<uint32_t>(i)].view : nullptr;
  if (view == nullptr) return 0;
  if (direction == kSplitSideBySide) return view->leastWidth();
  const float content = view->leastHeight();
  // The bar is added because pane heights include it. A 0 is passed on as it is, since callers
  // read it as no demand from the view.
  return content > 0 ? content + paneBarHeight() : 0;
}

float Chrome::minSize(const LayoutNode* node, uint8_t direction) const {
  if (node->isLeaf()) {
    const float least = direction == kSplitSideBySide ? (touch ? kTouchPaneMinWidth : kPaneMinWidth)
                                                      : (touch ? kTouchPaneMinHeight : kPaneMinHeight);
    return std::max(least, viewLeast(node, direction));
  }
  const float a = minSize(node->a, direction);
  const float b = minSize(node->b, direction);
  // Along the split the sizes add up with 1 for the divider, across it the larger one counts:
  // minimum widths of 200 and 300 need 501 side by side but 300 when stacked.
  return node->direction == direction ? a + 1 + b : std::max(a, b);
}

float Chrome::floorSize(const LayoutNode* node, uint8_t direction) const {
  if (node->isLeaf()) {
    const float own = viewLeast(node, direction);
    // A view's own least size replaces the general floor, even when it is the smaller of the two.
    if (own > 0) return own;
    return direction == kSplitSideBySide ? (touch ? kTouchPaneFloorWidth : kPaneFloorWidth)
                                         : (touch ? kTouchPaneFloorHeight : kPaneFloorHeight);
  }
  const float a = floorSize(node->a, direction);
  const float b = floorSize(node->b, direction);
  return node->direction == direction ? a + 1 + b : std::max(a, b);
}

// Returns the first child's size; the second gets the rest after the one-point divider.
float Chrome::splitFirst(const LayoutNode* split, float extent) const {
  const float x = extent - 1;
  float a = minSize(split->a, split->direction);
  float b = minSize(split->b, split->direction);
  if (a + b > x && a + b > 0) {
    const float floorA = floorSize(split->a, split->direction);
    const float floorB = floorSize(split->b, split->direction);
    if (floorA + floorB <= x) {
      // Each side keeps its floor, and the room above the floors goes to each side in
      // proportion to what it lacks of its minimum.
      const float lackA = a - floorA;
      const float lackB = b - floorB;
      const float room = x - floorA - floorB;
      // With x = 500, minimums 300 and 400 and floors 100 and 200, the room is 200 and each side
      // lacks 200, giving 200 and 300. The divisor is above zero here, because the minimums exceed
      // x and the floors do not.
      a = floorA + std::floor(room * lackA / (lackA + lackB));
      b = floorB + std::floor(room * lackB / (lackA + lackB));
    } else {
      const float sum = floorA + floorB;
      // Not even the floors fit, so x is shared in their proportion: floors of 300 and 300 in 400
      // give 200 each.
      a = std::floor(floorA * x / sum);
      b = std::floor(floorB * x / sum);
    }
  }
  const float r = std::round(static_cast<float>(split->ratio) * x);
  // The stored ratio holds only within both limits: a ratio of 0.5 of 500 asks for 250, but a
  // first minimum of 300 raises it to 300. The second side's limit is applied after the first's.
  return std::min(x, std::max(0.0f, std::min(x - b, std::max(a, r))));
}

void Chrome::pushDivider(LayoutNode* split, bool fixedDivider, float p, float left, float top, float right,
                         float bottom) {
  const float g = fixedDivider ? -1 : (touch ? kTouchDividerGrab : kDividerGrab);
  DividerRecord d{};
  d.split = split;
  if (split->direction == kSplitSideBySide) {
    const float line[4] = {p, top, p + 1, bottom};
    const float grab[4] = {p - g, top, p + 1 + g, bottom};
    std::copy(line, line + 4, d.line);
    std::copy(grab, grab + 4, d.grab);
  } else {
    const float line[4] = {left, p, right, p + 1};
    const float grab[4] = {left, p - g, right, p + 1 + g};
    std::copy(line, line + 4, d.line);
    std::copy(grab, grab + 4, d.grab);
  }
  // An all-zero rectangle leaves a fixed divider nothing to grab, and replaces the inverted one
  // that g = -1 produced.
  if (fixedDivider) std::fill(d.grab, d.grab + 4, 0.0f);
  const float area[4] = {left, top, right, bottom};
  std::copy(area, area + 4, d.area);
  d.firstPane = firstPaneOf(split);
  d.fixed = fixedDivider;
  dividers.push(d);
}

// Recurses into the first child and loops on to the second, with the remaining rectangle starting
// one point past the divider. A leaf passed in directly, as for a maximized pane, takes the whole
// area.
void Chrome::placeTree(LayoutNode* node, float left, float top, float right, float bottom) {
  while (!node->isLeaf()) {
    if (node->direction == kSplitSideBySide) {
      const float p = left + splitFirst(node, right - left);
      pushDivider(node, false, p, left, top, right, bottom);
      placeTree(node->a, left, top, p, bottom);
      left = p + 1;
    } else {
      const float p = top + splitFirst(node, bottom - top);
      pushDivider(node, false, p, left, top, right, bottom);
      placeTree(node->a, left, top, right, p);
      top = p + 1;
    }
    node = node->b;
  }
  const int32_t i = slotOf(node->pane.id);
  if (i < 0) return;
  PaneSlot& s = slots[static_cast<uint32_t>(i)];
  s.placed = 1;
  // In a pane shorter than the bar, the bar takes all the height and the content gets none.
  const float barBottom = top + std::min(bottom - top, paneBarHeight());
  const float bar[4] = {left, top, right, barBottom};
  const float content[4] = {left, barBottom, right, bottom};
  std::copy(bar, bar + 4, s.bar);
  std::copy(content, content + 4, s.content);
}

// Returns the new target's index, which callers pass as the parent of nested controls. The group
// is stored as the target's layer, and the part and value in data, where activation finds them.
int32_t Chrome::control(int32_t parent, uint32_t group, uint32_t role, uint32_t part, uint32_t value, const char* id,
                        const char* label, const float* rect, uint32_t stateFlags, uint32_t actionFlags) {
  const int32_t t = targets.add(parent, role, id, label, rect[0], rect[1], rect[2], rect[3], actionFlags);
  Target& target = targets.targets[t];
  target.layer = group;
  target.data[0] = part;
  target.data[1] = value;
  target.flags = stateFlags;
  target.scrolls = 0;
  return t;
}

void Chrome::layout() {
  if (platformKind == kPlatformIpad || platformKind == kPlatformWeb) {
    // A width that meets neither test keeps the current mode, so the result can depend on the
    // width before. A width of 0 does not switch to compact.
    if (width > 0 && width < kCompactBelow) compact = 1;
    if (width >= kSplitFrom) compact = 0;
  } else {
    compact = 0;
  }
  toolbarHeight = touch ? kTouchToolbarHeight : kToolbarHeight;
  targets.clear();
  // A painter over a scratch buffer measures the controls' texts.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter painter =
      kit::painter(scratch, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  layoutToolbar(painter);
  const float area[4] = {0, toolbarHeight, width, height};
  std::copy(area, area + 4, panesArea);
  dividers.count = 0;
  for (uint32_t i = 0; i < slots.count; ++i) {
    PaneSlot& s = slots[i];
    // Cleared for all slots, because the branches below may place only some panes; the others must
    // not keep old rectangles.
    s.placed = 0;
    s.folded = 0;
    std::fill(s.bar, s.bar + 4, 0.0f);
    std::fill(s.content, s.content + 4, 0.0f);
  }
  const int32_t panesTarget = control(-1, kGroupPanes, kRoleGroup, 0, 0, "chrome.panes", panesLabel.text(), panesArea, 0, 0);

  // A maximized id without a slot is ignored, and the normal tree is placed.
  const bool maximized = layout_.maximized != 0 && slotOf(layout_.maximized) >= 0;
  std::fill(trayRect, trayRect + 4, 0.0f);
  const float* A = panesArea;
  if (compact) {
    layoutCompact(painter, panesTarget);
    insetForHint(painter);
  } else if (maximized) {
    placeTree(layout_.leaf(layout_.maximized), A[0], A[1], A[2], A[3]);
  } else if (!keyboardFolds()) {
    if (layout_.root) placeTree(layout_.root, A[0], A[1], A[2], A[3]);
  } else if (keyboardMode() == 1) {
    placeTree(layout_.leaf(layout_.focused), A[0], A[1], A[2], A[3]);
  } else {
    placeKeyboard(layout_.root, A[0], A[1], A[2], A[3]);
  }
  // With an empty tray rectangle this is -1, which equals no slot index, so the loop below clears
  // every view's tray.
  const int32_t compactSlot = trayRect[3] > trayRect[1] ? slotOf(compactPane) : -1;

  for (uint32_t i = 0; i < slots.count; ++i) {
    PaneSlot& s = slots[i];
    View::Tray none{};
    if (static_cast<int32_t>(i) != compactSlot) s.view->setTray(none);
    s.view->setFocused(s.id == layout_.focused && chromeKeys == 0);
    s.view->setPickerDock(touch && keyboardShown && keyboardHeight > 0);
    // Panes left unplaced still had their tray and focus updated above, but get no size and no
    // targets.
    if (!s.placed) continue;
    // A folded pane's view is not resized, so the fold does not force its empty content size on
    // it.
    if (!s.folded) s.view->setSize(s.content[2] - s.content[0], s.content[3] - s.content[1]);
    char id[32];
    std::snprintf(id, sizeof id, "pane.%u", s.id);
    const char* name = paneKindName(s.kind);
    const float whole[4] = {s.bar[0], s.bar[1], s.bar[2], s.content[3]};
    const int32_t paneTarget = control(panesTarget, kGroupPaneBase + i, kRoleGroup, 0, i, id, name, whole, 0, 0);
    layoutPaneBar(painter, i, paneTarget);
    if (s.folded) continue;
    std::snprintf(id, sizeof id, "pane.%u.content", s.id);
    const uint32_t selected = s.id == layout_.focused ? uint32_t{kTargetSelected} : 0u;
    const int32_t content = control(paneTarget, kGroupPaneBase + i, kRoleDocument, kPartPaneContent, i, id, name,
                                    s.content, selected, 0);
    targets.setValue(content, s.chip);
  }
  if (!compact && !maximized) layoutDividers(panesTarget);
  layoutPeek(panesTarget);
  // The hint must come before the news, because layoutNews reads hintCard to put the note above
  // it.
  if (hintKind != 0) layoutHint(painter);
  layoutNews(painter);
  layoutMenu(painter);
  layoutPicker(painter);
  scratch.destroy();
  top->dirty = 1;
}

}  // namespace tvu
