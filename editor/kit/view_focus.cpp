// Interaction states of targets for drawing and layer keys, keyboard focus
// and the reading order that focus and the accessibility tree follow.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "editor/base/text_hash.h"
#include "editor/kit/view.h"

namespace tvu {
namespace {

// Focus keeps this much room between a focused target and the view's edge (points).
constexpr float kFocusMargin = 8;
// In geometric order, targets whose centres lie within this distance below a
// row's first target share its row (points).
constexpr float kRowTolerance = 12;

float centreY(const Target& t) { return (t.y0 + t.y1) * 0.5f; }

}  // namespace

kit::State View::stateOf(const Target& t) const {
  kit::State s{};
  s.hovered = !pressedId && t.id == hoveredId && pointerKind != TVU_POINTER_TOUCH;
  s.pressed = t.id == pressedId && (pressedInside || tapPending);
  s.selected = (t.flags & (kTargetChecked | kTargetSelected)) != 0;
  s.disabled = (t.flags & kTargetDisabled) != 0;
  s.focused = t.id == focusId;
  return s;
}

uint64_t View::interactionKey(uint32_t layer) const {
  uint64_t h = kFnvOffsetBasis;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != layer) continue;
    const kit::State s = stateOf(t);
    if (!s.hovered && !s.pressed && !s.focused) continue;
    hashBytes(&h, &t.id, sizeof t.id);
    hashBytes(&h, &s.hovered, 1);
    hashBytes(&h, &s.pressed, 1);
    hashBytes(&h, &s.focused, 1);
  }
  return h;
}

void View::readingOrder(Array<int32_t>* out) const {
  out->count = 0;
  const uint32_t n = targets.count;
  const Target* ts = targets.targets;
  // Bucket n holds the top level; bucket i the children of target i.
  std::vector<std::vector<int32_t>> buckets(n + 1);
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t p = ts[i].parent;
    const bool inList = p >= 0 && static_cast<uint32_t>(p) < n && static_cast<uint32_t>(p) != i;
    buckets[inList ? p : n].push_back(static_cast<int32_t>(i));
  }
  for (std::vector<int32_t>& bucket : buckets) {
    if (geometricOrder) {
      for (size_t runStart = 0; runStart < bucket.size();) {
        size_t runEnd = runStart + 1;
        while (runEnd < bucket.size() && ts[bucket[runEnd]].layer == ts[bucket[runStart]].layer) ++runEnd;
        const auto first = bucket.begin() + static_cast<std::ptrdiff_t>(runStart);
        const auto last = bucket.begin() + static_cast<std::ptrdiff_t>(runEnd);
        std::stable_sort(first, last, [&](int32_t a, int32_t b) { return centreY(ts[a]) < centreY(ts[b]); });
        for (auto row = first; row != last;) {
          auto rowEnd = row + 1;
          while (rowEnd != last && centreY(ts[*rowEnd]) <= centreY(ts[*row]) + kRowTolerance) ++rowEnd;
          std::stable_sort(row, rowEnd, [&](int32_t a, int32_t b) { return ts[a].x0 < ts[b].x0; });
          row = rowEnd;
        }
        runStart = runEnd;
      }
    }
    std::stable_partition(bucket.begin(), bucket.end(), [&](int32_t i) { return ts[i].leading != 0; });
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (!(ts[i].flags & kTargetModal)) continue;
    const uint32_t modalLayer = ts[i].layer;
    std::vector<int32_t>& top = buckets[n];
    top.erase(std::remove_if(top.begin(), top.end(), [&](int32_t t) { return ts[t].layer != modalLayer; }),
              top.end());
    break;
  }
  // Depth first, each target followed by its own children; a parent loop is never entered twice.
  std::vector<uint8_t> seen(n, 0);
  std::vector<std::pair<uint32_t, size_t>> stack{{n, 0}};
  while (!stack.empty()) {
    auto& [bucket, next] = stack.back();
    if (next == buckets[bucket].size()) {
      stack.pop_back();
      continue;
    }
    const int32_t t = buckets[bucket][next++];
    if (seen[t]) continue;
    seen[t] = 1;
    out->push(t);
    stack.push_back({static_cast<uint32_t>(t), 0});
  }
}

void View::moveFocus(int32_t direction) {
  Array<int32_t> order;
  order.init(allocator);
  readingOrder(&order);
  const int32_t n = static_cast<int32_t>(order.count);
  if (n == 0) {
    order.destroy();
    return;
  }
  int32_t position = -1;
  for (int32_t i = 0; i < n && focusId; ++i) {
    if (targets.targets[order[i]].id == focusId) position = i;
  }
  // Without focus the first candidate is the first entry going forward, the last going back.
  if (position < 0) position = direction > 0 ? n - 1 : 0;
  for (int32_t step = 0; step < n; ++step) {
    position = (position + n + direction) % n;
    const Target& t = targets.targets[order[position]];
    if (!t.actions || (t.flags & kTargetDisabled)) continue;
    focusId = t.id;
    if (t.scrolls) {
      if (scrollY > t.y0 - kFocusMargin) setScroll(t.y0 - kFocusMargin);
      else if (t.y1 + kFocusMargin > scrollY + height) setScroll(t.y1 + kFocusMargin - height);
    }
    dirty = 1;
    break;
  }
  order.destroy();
}

}  // namespace tvu
