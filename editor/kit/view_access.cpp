// The View's accessibility tree: one node for the view and one per target in
// reading order, the actions assistive software may perform on them, and the
// tree as text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/base/text_hash.h"
#include "editor/kit/view.h"

namespace tvu {
namespace {

// Room kept between a shown target and the edge of the visible band (points).
constexpr float kShowMargin = 8;
// The longest line of the accessibility text, without its NUL.
constexpr uint32_t kAccessLineLimit = 511;

}  // namespace

// Rebuilds the whole list on each call, with the view itself as node 0. Targets are laid out first
// so that the nodes describe the current content.
uint32_t View::accessBuild() {
  ensureLayout();
  nodes.count = 0;
  TVUAccessNode root{};
  root.id = targetId("view");
  root.parent = -1;
  root.role = kRoleDocument;
  root.state = focused ? TVU_ACCESS_FOCUSED : 0;
  root.w = width;
  root.h = height;
  root.label = accessName();
  root.value = "";
  root.key = "view";
  nodes.push(root);

  Array<int32_t> order;
  order.init(allocator);
  readingOrder(&order);
  // Maps a target's index to its node's index, which differ because nodes follow the reading order
  // and start after the root. It holds -1 until the target's node has been added.
  std::vector<int32_t> nodeOf(targets.count, -1);
  for (uint32_t k = 0; k < order.count; ++k) {
    const int32_t index = order[k];
    const Target& t = targets.targets[index];
    TVUAccessNode node{};
    node.id = t.id;
    const bool hasParent = t.parent >= 0 && static_cast<uint32_t>(t.parent) < targets.count;
    // A target with no valid parent, or whose parent has no node yet, hangs under the root. The
    // parent's node therefore always exists when its depth is read below.
    node.parent = hasParent && nodeOf[t.parent] >= 0 ? nodeOf[t.parent] : 0;
    node.role = t.role;
    node.actions = t.actions;
    if (t.actions && (t.flags & kTargetTogglePresses)) node.actions |= kActionToggle;
    // Must follow the toggle line above, or a dialog could keep that action.
    if (t.role == kRoleDialog) node.actions = 0;
    node.state = t.flags | (t.id == focusId ? TVU_ACCESS_FOCUSED : 0);
    node.depth = nodes[static_cast<uint32_t>(node.parent)].depth + 1;
    bool clipped = false;
    const Rect r = targets.accessRect(t, scrollY, &clipped);
    node.x = r.x0;
    node.y = r.y0;
    node.w = r.x1 - r.x0;
    node.h = r.y1 - r.y0;
    if (clipped && node.h > 0) node.state |= TVU_ACCESS_PARTLY_HIDDEN;
    // Merely touching an edge counts as outside: in a view 600 high, a target starting at y = 600
    // is offscreen. Zero width counts only for targets that scroll across.
    const bool outside = r.y1 <= 0 || r.y0 >= height || r.x1 <= 0 || r.x0 >= width || node.h <= 0 ||
                         (t.across && node.w <= 0);
    if (outside) {
      node.state |= TVU_ACCESS_OFFSCREEN;
      // Tests the target's own actions, not the node's, which may have been cleared above.
      if (t.actions) node.actions |= kActionShow;
    }
    node.label = targets.text(t.label);
    node.value = targets.text(t.value);
    node.key = targets.text(t.name);
    node.minimum = t.range[0];
    node.maximum = t.range[1];
    node.current = t.range[2];
    node.step = t.range[3];
    nodeOf[index] = static_cast<int32_t>(nodes.count);
    nodes.push(node);
  }
  order.destroy();

  // Position and size are left out of the hash, so scrolling raises the generation only when it
  // changes something hashed, such as the offscreen state of a node.
  uint64_t h = kFnvOffsetBasis;
  for (uint32_t i = 0; i < nodes.count; ++i) {
    const TVUAccessNode& n = nodes[i];
    hashBytes(&h, &n.id, sizeof n.id);
    hashBytes(&h, &n.state, sizeof n.state);
    hashBytes(&h, &n.parent, sizeof n.parent);
    hashText(&h, n.label);
    hashText(&h, n.value);
  }
  if (h != accessHash) {
    accessHash = h;
    accessGeneration += 1;
  }
  return nodes.count;
}

bool View::accessDo(uint32_t id, uint32_t action) {
  ensureLayout();
  const int32_t index = targets.find(id);
  if (index < 0) return false;
  const Target t = targets.targets[index];  // activate may lay the view out again
  // Handled before the disabled check, so a disabled target can still be brought into view.
  if (action & kActionShow) {
    if (t.scrolls) {
      const float top = std::max(0.0f, targets.bandTop);
      const float bottom = std::min(targets.bandBottom, height);
      // With a band from 0 to 400, scroll 0 and a target from 500 to 530, the second branch
      // scrolls to 530 + 8 - 400 = 138, leaving the target's end at 392. If both edges are out,
      // the top one decides.
      if (t.y0 - kShowMargin - scrollY < top) setScroll(t.y0 - kShowMargin - top);
      else if (t.y1 + kShowMargin - scrollY > bottom) setScroll(t.y1 + kShowMargin - bottom);
    }
    if (t.across) revealTarget(t);
    return true;
  }
  if (!t.actions || (t.flags & kTargetDisabled)) return false;
  // Focus needs an exact match, while the other actions are tested as bits. A target that has some
  // action but does not list focus still gets the keyboard focus; only the activate call is
  // skipped.
  if (action == kActionFocus) {
    focusId = id;
    dirty = 1;
    if (t.actions & kActionFocus) activate(t, kActionFocus);
    return true;
  }
  bool done = false;
  // Toggle is not the target's own action but was added by accessBuild, so it is carried out as a
  // press.
  if ((action & kActionToggle) && (t.flags & kTargetTogglePresses)) {
    done = activate(t, kActionPress);
  } else if (t.actions & action) {
    done = activate(t, action);
  } else {
    return false;
  }
  dirty = 1;
  return done;
}

// Uses the nodes of the last accessBuild and builds them only if there are none. The result is the
// length of the full text without its NUL, even when the buffer is null or too small, so a caller
// can measure first and then pass that length plus one.
uint32_t View::accessText(char* buffer, uint32_t capacity) {
  if (nodes.count == 0) accessBuild();
  char line[kAccessLineLimit + 1];
  uint32_t length = 0;
  uint32_t copied = 0;
  bool copying = buffer && capacity > 0;
  for (uint32_t i = 0; i < nodes.count; ++i) {
    const TVUAccessNode& n = nodes[i];
    const bool hasValue = n.value && *n.value;
    // The width argument with an empty string makes the indent: depth 2 gives four spaces.
    const int written = std::snprintf(
        line, sizeof line, "%*s%s \"%s\"%s%s%s%s%s%s [%g %g %g %g]\n", static_cast<int>(2 * n.depth), "",
        roleWord(n.role), n.label ? n.label : "", hasValue ? " = " : "", hasValue ? n.value : "",
        (n.state & kTargetChecked) ? " checked" : "", (n.state & kTargetSelected) ? " selected" : "",
        (n.state & kTargetDisabled) ? " disabled" : "", (n.state & TVU_ACCESS_OFFSCREEN) ? " offscreen" : "",
        static_cast<double>(n.x), static_cast<double>(n.y), static_cast<double>(n.w), static_cast<double>(n.h));
    // snprintf reports the length the line would have had, so a line of 600 characters is counted
    // as the 511 actually stored. A negative result, an error, counts as an empty line.
    const uint32_t lineLength = written < 0 ? 0 : std::min(static_cast<uint32_t>(written), kAccessLineLimit);
    // Lines are copied whole while everything so far fits below the capacity.
    if (copying && uint64_t{length} + lineLength < capacity) {
      std::memcpy(buffer + length, line, lineLength);
      copied = length + lineLength;
    } else {
      // Stays off for the rest of the loop, so a shorter later line can't slip in after a skipped
      // one. With capacity 100, lines of 60 and 39 fit and leave the last byte for the NUL.
      copying = false;
    }
    length += lineLength;
  }
  // The text ends where the last whole line copied ends, never in unwritten bytes.
  if (buffer && capacity > 0) buffer[copied] = '\0';
  return length;
}

}  // namespace tvu
