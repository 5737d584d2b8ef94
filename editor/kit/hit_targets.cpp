// The hit-target list: building it, its text pool, and the rectangles a target
// shows to hit-testing and to the accessibility tree.
#include <algorithm>
#include <cstring>

#include "editor/kit/hit_targets.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

// Width an across target may lose to its limits before it counts as partly hidden.
constexpr float kAcrossClipTolerance = 0.5f;

// Indexed by the numeric role, so the words must stand in TargetRole order. The assertion below
// checks the count alone: two swapped words would still compile and be read out for the wrong
// role.
constexpr const char* kRoleWords[] = {
    "",          "window", "group", "title-bar", "button",   "menu-bar", "menu",    "menu-item",
    "checkbox",  "radio",  "text-field", "tab",  "list",     "list-item", "document", "dialog",
    "text",      "heading", "link", "slider"};
constexpr uint32_t kRoleWordCount = sizeof kRoleWords / sizeof kRoleWords[0];
static_assert(kRoleWordCount == kRoleSlider + 1, "a word for every role");

}  // namespace

const char* roleWord(uint32_t role) { return role < kRoleWordCount ? kRoleWords[role] : "?"; }

uint32_t targetId(const char* name) {
  uint64_t h = kFnvOffsetBasis;
  hashText(&h, name);
  const uint32_t folded = static_cast<uint32_t>(h >> 32) ^ static_cast<uint32_t>(h);
  return folded ? folded : 1;
}

void Targets::init(Allocator* from) {
  allocator = from ? from : defaultAllocator();
  targets = nullptr;
  count = 0;
  capacity = 0;
  pool.init(allocator);
  // The pool opens with one NUL, which makes offset 0 a readable empty string. string() returns 0
  // for null or empty text on the strength of this.
  pool.assign("");
  growHash = 0;
}

void Targets::destroy() {
  // The allocator is told the block's full size, which follows from capacity and not from the
  // number of targets in use.
  if (targets) allocator->free(allocator->user, targets, uint64_t{capacity} * sizeof(Target));
  targets = nullptr;
  count = 0;
  capacity = 0;
  pool.destroy();
  growHash = 0;
}

void Targets::clear() {
  // The block and its capacity stay, so the next round of add() calls refills the same memory.
  count = 0;
  pool.assign("");
  growHash = 0;
}

uint32_t Targets::string(const char* text) {
  if (!text || !*text) return 0;
  // Callers keep an offset and not a pointer, because a later append may move the pool. The
  // appended length includes the NUL, which lets text() hand out a plain C string.
  const uint32_t offset = pool.count;
  pool.append(text, static_cast<uint32_t>(std::strlen(text) + 1));
  return offset;
}

int32_t Targets::add(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0,
                     float x1, float y1, uint32_t actions) {
  if (!allocator) allocator = defaultAllocator();
  if (count == capacity) {
    targets = static_cast<Target*>(
        growArrayBlock(allocator, targets, count, capacity, uint64_t{count} + 1, sizeof(Target), alignof(Target)));
  }
  Target& t = targets[count];
  // After clear() this slot may still hold an old target; zeroing drops its pads, flags, value and
  // across limits.
  std::memset(&t, 0, sizeof t);
  t.id = targetId(name);
  t.parent = parent;
  t.role = role;
  t.actions = actions;
  t.x0 = x0;
  t.y0 = y0;
  t.x1 = x1;
  t.y1 = y1;
  t.name = string(name);
  t.label = string(label);
  t.scrolls = 1;
  growHash = 0;
  count += 1;
  return static_cast<int32_t>(count - 1);
}

void Targets::setValue(int32_t index, const char* text) { targets[index].value = string(text); }

void Targets::showAcross(int32_t index, float from, float to) {
  Target& t = targets[index];
  t.across = 1;
  t.acrossFrom = from;
  // Reversed limits become an empty range at `from`: 50 and 30 are stored as 50 and 50.
  t.acrossTo = std::max(from, to);
  growHash = 0;
}

void Targets::setRange(int32_t index, float minimum, float maximum, float current, float step) {
  float* r = targets[index].range;
  r[0] = minimum;
  r[1] = maximum;
  r[2] = current;
  r[3] = step;
}

int32_t Targets::find(uint32_t id) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (targets[i].id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

Rect Targets::hitRect(const Target& t) const {
  Rect r{t.x0 - t.pad[0], t.y0 - t.pad[1], t.x1 + t.pad[2], t.y1 + t.pad[3]};
  if (t.across) {
    r.x0 = std::max(r.x0, t.acrossFrom);
    r.x1 = std::min(r.x1, t.acrossTo);
    // A target wholly outside its limits has crossed edges here. They collapse to zero width at
    // the nearer limit: with limits 100 to 200, a target at 220 to 260 gives 220 and 200, then 200
    // and 200.
    if (r.x0 > r.x1) r.x0 = r.x1 = std::min(t.acrossTo, std::max(t.acrossFrom, r.x0));
  }
  return r;
}

Rect Targets::viewRect(const Target& t, float scrollY) const {
  const float shift = t.scrolls ? scrollY : 0;
  return Rect{t.x0, t.y0 - shift, t.x1, t.y1 - shift};
}

Rect Targets::accessRect(const Target& t, float scrollY, bool* clipped) const {
  // hitRect reads the pads, so they must be up to date first.
  grow();
  Rect r = hitRect(t);
  bool hidden = false;
  if (t.across) {
    // Partly hidden is about the target itself: its margins may reach past the limits unseen.
    const float shown = std::max(0.0f, std::min(t.x1, t.acrossTo) - std::max(t.x0, t.acrossFrom));
    // A target from 10 to 50 with limits 0 to 40 shows 30 of its 40 units; the 10 lost exceed the
    // tolerance.
    hidden = (t.x1 - t.x0) - shown > kAcrossClipTolerance;
  }
  if (t.scrolls) {
    r.y0 -= scrollY;
    r.y1 -= scrollY;
    const Rect own = viewRect(t, scrollY);
    if (own.y1 > own.y0 && (own.y0 < bandTop || own.y1 > bandBottom)) hidden = true;
    r.y0 = std::max(r.y0, bandTop);
    // The outer max keeps the rectangle from turning inside out when the target lies outside the
    // band; its height becomes 0.
    r.y1 = std::max(r.y0, std::min(r.y1, bandBottom));
  }
  if (clipped) *clipped = hidden;
  return r;
}

}  // namespace tvu
