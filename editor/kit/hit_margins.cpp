// Hit margins: each small target grows toward the minimum touch size without
// reaching into its neighbours, and a target that still falls short may fill
// the target that holds it (a button inside a list row).
#include <algorithm>
#include <cstring>

#include "editor/kit/hit_targets.h"
#include "editor/base/text_hash.h"  // the FNV constants

namespace tvu {
namespace {

// Room on a side with nothing to stop the growth (the view's edge is unknown or scrolls).
constexpr float kUnlimitedRoom = 1e9f;
// Float noise left by splitting a shortfall in halves; a target this close to the
// minimum size has reached it (else the last pass would undo its neighbour limits).
constexpr float kSizeTolerance = 1e-3f;

bool eligible(const Target& t) {
  return t.actions != 0 && t.role != kRoleWindow && t.role != kRoleDocument && t.role != kRoleSlider &&
         t.x0 < t.x1 && t.y0 < t.y1;
}

bool ownRectsOverlap(const Target& a, const Target& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether `ancestor` is reached from `index` by following parents; a parent loop
// made by a careless view ends the walk after `count` steps.
bool isAncestor(const Target* targets, uint32_t count, uint32_t ancestor, uint32_t index) {
  int32_t p = targets[index].parent;
  for (uint32_t steps = 0; p >= 0 && static_cast<uint32_t>(p) < count && steps < count; ++steps) {
    if (static_cast<uint32_t>(p) == ancestor) return true;
    p = targets[p].parent;
  }
  return false;
}

bool neighbours(const Target* targets, uint32_t count, uint32_t i, uint32_t j) {
  const Target& a = targets[i];
  const Target& b = targets[j];
  return i != j && eligible(a) && eligible(b) && a.scrolls == b.scrolls && !ownRectsOverlap(a, b) &&
         !isAncestor(targets, count, i, j) && !isAncestor(targets, count, j, i);
}

float shortfall(float minSize, float size) { return std::max(0.0f, (minSize - size) * 0.5f); }

// Spreads a growth of g per side over two sides with the given rooms: each side
// first takes what it can of g, then what is left of 2g goes to whichever side
// still has room, the first side first.
void distribute(float g, float roomA, float roomB, float* a, float* b) {
  roomA = std::max(0.0f, roomA);
  roomB = std::max(0.0f, roomB);
  *a = std::min(g, roomA);
  *b = std::min(g, roomB);
  float left = 2 * g - *a - *b;
  if (left <= 0) return;
  const float extraA = std::min(left, roomA - *a);
  *a += extraA;
  left -= extraA;
  *b += std::min(left, roomB - *b);
}

uint64_t bitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

uint64_t pair(uint64_t low, uint64_t high) { return (low & 0xFFFFFFFFu) | (high << 32); }

// The key of every input of the margins. Every hit-test checks it, so it mixes
// FNV-1a style 64 bits at a time (two fields a step) rather than byte by byte.
uint64_t growKey(const Targets& list) {
  uint64_t h = kFnvOffsetBasis;
  auto mix = [&h](uint64_t word) { h = (h ^ word) * kFnvPrime; };
  mix(pair(bitsOf(list.minSize), list.count));
  mix(pair(bitsOf(list.viewWidth), bitsOf(list.viewHeight)));
  for (uint32_t i = 0; i < list.count; ++i) {
    const Target& t = list.targets[i];
    mix(pair(bitsOf(t.x0), bitsOf(t.y0)));
    mix(pair(bitsOf(t.x1), bitsOf(t.y1)));
    mix(pair(t.actions, static_cast<uint32_t>(t.parent)));
    mix(pair(t.role, t.scrolls));
  }
  return h;
}

}  // namespace

void Targets::grow() const {
  const uint64_t key = growKey(*this);
  if (key == growHash) return;
  growHash = key;

  // First pass: each target grows into the room its neighbours and the view leave.
  for (uint32_t i = 0; i < count; ++i) {
    Target& t = targets[i];
    std::fill(t.pad, t.pad + 4, 0.0f);
    if (!eligible(t)) continue;
    const float gx = shortfall(minSize, t.x1 - t.x0);
    const float gy = shortfall(minSize, t.y1 - t.y0);
    if (gx == 0 && gy == 0) continue;

    float left = t.x0;
    float right = viewWidth > 0 ? viewWidth - t.x1 : kUnlimitedRoom;
    for (uint32_t j = 0; j < count; ++j) {
      const Target& o = targets[j];
      if (!(o.y0 < t.y1 + gy && o.y1 > t.y0 - gy) || !neighbours(targets, count, i, j)) continue;
      if (o.x1 <= t.x0) left = std::min(left, (t.x0 - o.x1) * 0.5f);
      else if (o.x0 >= t.x1) right = std::min(right, (o.x0 - t.x1) * 0.5f);
    }
    distribute(gx, left, right, &t.pad[0], &t.pad[2]);

    float top = t.y0;
    float bottom = viewHeight > 0 && !t.scrolls ? viewHeight - t.y1 : kUnlimitedRoom;
    const float wideX0 = t.x0 - t.pad[0];
    const float wideX1 = t.x1 + t.pad[2];
    for (uint32_t j = 0; j < count; ++j) {
      const Target& o = targets[j];
      if (!(o.x0 < wideX1 && o.x1 > wideX0) || !neighbours(targets, count, i, j)) continue;
      if (o.y1 <= t.y0) top = std::min(top, (t.y0 - o.y1) * 0.5f);
      else if (o.y0 >= t.y1) bottom = std::min(bottom, (o.y0 - t.y1) * 0.5f);
    }
    distribute(gy, top, bottom, &t.pad[1], &t.pad[3]);
  }

  // Second pass: neighbours whose margins still overlap share the overlap on
  // the axis where it is thinner.
  for (uint32_t i = 0; i < count; ++i) {
    if (!eligible(targets[i])) continue;
    for (uint32_t j = i + 1; j < count; ++j) {
      const Rect a = hitRect(targets[i]);
      const Rect b = hitRect(targets[j]);
      const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
      const float oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
      if (!(ox > 0 && oy > 0) || !neighbours(targets, count, i, j)) continue;
      if (oy >= ox) {
        Target& leftOne = a.x0 <= b.x0 ? targets[i] : targets[j];
        Target& rightOne = a.x0 <= b.x0 ? targets[j] : targets[i];
        leftOne.pad[2] = std::max(0.0f, leftOne.pad[2] - ox * 0.5f);
        rightOne.pad[0] = std::max(0.0f, rightOne.pad[0] - ox * 0.5f);
      } else {
        Target& upper = a.y0 <= b.y0 ? targets[i] : targets[j];
        Target& lower = a.y0 <= b.y0 ? targets[j] : targets[i];
        upper.pad[3] = std::max(0.0f, upper.pad[3] - oy * 0.5f);
        lower.pad[1] = std::max(0.0f, lower.pad[1] - oy * 0.5f);
      }
    }
  }

  // Third pass: a target still short of the minimum fills the smallest
  // actionable target that holds it, as far as that one's hit rectangle reaches.
  for (uint32_t i = 0; i < count; ++i) {
    Target& t = targets[i];
    if (!eligible(t)) continue;
    const float width = t.x1 - t.x0 + t.pad[0] + t.pad[2];
    const float height = t.y1 - t.y0 + t.pad[1] + t.pad[3];
    if (width >= minSize - kSizeTolerance && height >= minSize - kSizeTolerance) continue;
    int32_t container = -1;
    float containerArea = 0;
    for (uint32_t j = 0; j < count; ++j) {
      const Target& c = targets[j];
      if (j == i || c.actions == 0 || c.scrolls != t.scrolls) continue;
      if (!(c.x0 <= t.x0 && c.y0 <= t.y0 && c.x1 >= t.x1 && c.y1 >= t.y1)) continue;
      const float area = (c.x1 - c.x0) * (c.y1 - c.y0);
      if (container < 0 || area < containerArea) {
        container = static_cast<int32_t>(j);
        containerArea = area;
      }
    }
    if (container < 0) continue;
    const Rect room = hitRect(targets[container]);
    distribute(shortfall(minSize, t.x1 - t.x0), t.x0 - room.x0, room.x1 - t.x1, &t.pad[0], &t.pad[2]);
    distribute(shortfall(minSize, t.y1 - t.y0), t.y0 - room.y0, room.y1 - t.y1, &t.pad[1], &t.pad[3]);
  }
}

}  // namespace tvu
