// The on-screen keyboard: the window root shrinks above it and, by the
// person's choice, folds the panes that are not being typed in down to their
// bars, shows the focused pane alone, or folds and adds a live peek of the game.
#include <algorithm>

#include "editor/chrome/chrome.h"
#include "editor/prefs/prefs.h"

namespace tvu {
namespace {

// Places the panes while the on-screen keyboard is up. setKeyboard records the height and asks for
// a new layout when the keyboard appears or goes. placeKeyboard walks the split tree towards the
// focused pane, handing stacked neighbours to placeFolded, which leaves them only their bars, and
// side-by-side neighbours to the ordinary placeTree. Both write the slots' rectangles and add
// dividers on the way down.
constexpr uint32_t kKeyboardModes = 3;

bool holds(const LayoutNode* node, uint32_t id) {
  if (!node) return false;
  if (node->isLeaf()) return node->pane.id == id;
  return holds(node->a, id) || holds(node->b, id);
}

}  // namespace

// A negative height counts as 0, and a keyboard of no height as not shown. A change of height
// alone skips the relayout mark but still reaches applySize.
void Chrome::setKeyboard(float h, bool shown) {
  const float height = std::max(h, 0.0f);
  const uint8_t nowShown = shown && height > 0 ? 1 : 0;
  if (height == keyboardHeight && nowShown == keyboardShown) return;
  const bool wasVisible = keyboardShown && keyboardHeight > 0;
  keyboardHeight = height;
  keyboardShown = nowShown;
  if (wasVisible != (nowShown != 0)) {
    top->dirty = 1;
    markLayout();
  }
  applySize();
}

// A stored value outside the known modes, such as -1 or 3, reads as mode 0.
uint32_t Chrome::keyboardMode() const {
  const int32_t v = prefs::value(prefs::kRowTouchKeyboardLayout);
  return v >= 0 && static_cast<uint32_t>(v) < kKeyboardModes ? static_cast<uint32_t>(v) : 0;
}

// The focused id must be a real leaf, because placeKeyboard steers by it.
bool Chrome::keyboardFolds() const {
  return keyboardHeight > 0 && keyboardShown && !compact && layout_.maximized == 0 && layout_.root &&
         layout_.leaf(layout_.focused) != nullptr;
}

// Stacked children add up with 1 for the divider, side-by-side ones take the taller. With bars of
// 30, two stacked panes need 61 and two side by side need 30.
float Chrome::foldedHeight(const LayoutNode* node) const {
  if (node->isLeaf()) return paneBarHeight();
  const float a = foldedHeight(node->a);
  const float b = foldedHeight(node->b);
  return node->direction == kSplitStacked ? a + 1 + b : std::max(a, b);
}

// Recurses into the first child and loops on the second. Each leaf reached gets a bar and a
// content rectangle of zero height at the bar's lower edge.
void Chrome::placeFolded(LayoutNode* node, float left, float top, float right, float bottom) {
  while (!node->isLeaf()) {
    if (node->direction == kSplitStacked) {
      const float p = top + foldedHeight(node->a);
      pushDivider(node, true, p, left, top, right, bottom);
      placeFolded(node->a, left, top, right, p);
      top = p + 1;
    } else {
      const float p = left + splitFirst(node, right - left);
      pushDivider(node, true, p, left, top, right, bottom);
      placeFolded(node->a, left, top, p, top + foldedHeight(node->a));
      left = p + 1;
      bottom = top + foldedHeight(node->b);
    }
    node = node->b;
  }
  const int32_t i = slotOf(node->pane.id);
  if (i < 0) return;
  PaneSlot& s = slots[static_cast<uint32_t>(i)];
  s.placed = 1;
  s.folded = 1;
  const float barBottom = top + paneBarHeight();
  const float bar[4] = {left, top, right, barBottom};
  const float content[4] = {left, barBottom, right, barBottom};
  std::copy(bar, bar + 4, s.bar);
  std::copy(content, content + 4, s.content);
}

void Chrome::placeKeyboard(LayoutNode* node, float left, float top, float right, float bottom) {
  const uint32_t f = layout_.focused;
  while (!node->isLeaf() && holds(node, f)) {
    if (node->direction == kSplitStacked) {
      const bool upper = holds(node->a, f);
      LayoutNode* other = upper ? node->b : node->a;
      // The folded side may not take more than the room less the divider. In a height of 100,
      // neighbours needing 120 get 99, which leaves the focused side nothing rather than a
      // negative height.
      const float v = std::max(0.0f, std::min(foldedHeight(other), bottom - top - 1));
      if (upper) {
        const float p = bottom - v - 1;
        pushDivider(node, true, p, left, top, right, bottom);
        placeKeyboard(node->a, left, top, right, p);
        placeFolded(node->b, left, bottom - v, right, bottom);
        return;
      }
      const float p = top + v;
      pushDivider(node, true, p, left, top, right, bottom);
      placeFolded(node->a, left, top, right, p);
      top = p + 1;
      node = node->b;
    } else {
      const float p = left + splitFirst(node, right - left);
      pushDivider(node, false, p, left, top, right, bottom);
      if (holds(node->a, f)) {
        placeKeyboard(node->a, left, top, p, bottom);
        placeTree(node->b, p + 1, top, right, bottom);
        return;
      }
      placeTree(node->a, left, top, p, bottom);
      left = p + 1;
      node = node->b;
    }
  }
  // Reached at the focused leaf, or at once when this subtree does not hold it; either way the
  // node is laid out normally.
  placeTree(node, left, top, right, bottom);
}

}  // namespace tvu
