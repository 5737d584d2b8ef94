// World: entity slots and handles, the hierarchy, visibility and world positions.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/matrix4.h"
#include "engine/swap_remove.h"

namespace {

// Removes every entry whose entity index is in `sortedIndices`, swapping the last
// entry into the gap, as every removal from the timed-change lists does.
template <typename Entry>
void removeEntriesOf(std::vector<Entry>& entries, const std::vector<std::uint32_t>& sortedIndices) {
  // The binary search needs the indices in ascending order. Only indices are compared, so an entry
  // matches whatever generation its handle carries.
  tvSwapRemoveIf(entries, [&](const Entry& entry) {
    return std::binary_search(sortedIndices.begin(), sortedIndices.end(), entry.entity.index);
  });
}

}  // namespace

const char* tvParentOutcomeText(TvParentOutcome outcome) {
  switch (outcome) {
    case TvParentOutcome::Done: return "";
    case TvParentOutcome::DeadChild: return "the entity no longer exists";
    case TvParentOutcome::DeadParent: return "the parent entity no longer exists";
    case TvParentOutcome::OwnAncestor: return "an entity cannot become its own ancestor";
  }
  return "";
}

World::World()
    : slots(kTvInitialWorldCapacity),
      transforms(kTvInitialWorldCapacity),
      sprites(kTvInitialWorldCapacity),
      shapes(kTvInitialWorldCapacity),
      bodies(kTvInitialWorldCapacity),
      layers(kTvInitialWorldCapacity),
      flags(kTvInitialWorldCapacity),
      bodyScratch(std::make_unique<TvBodyGridScratch>()),
      nearScratch(std::make_unique<TvNearGridScratch>()),
      timedMarks_(kTvInitialWorldCapacity) {}

World::~World() = default;

bool World::isAlive(TvEntityId id) const {
  // The range tests come first because they guard the slot read. A kept handle fails once its slot
  // is freed, and still fails after reuse because spawn raises the generation.
  return id.index != 0 && id.index < capacity && slots[id.index].self == id;
}

void World::grow() {
  // spawn grows only when every usable slot is taken, so the first new slot is the first free one:
  // growing from 16 to 32 continues at index 16. Resizing may move the arrays, so no reference
  // into them may be held across a spawn.
  nextFree = capacity;
  capacity *= 2;
  slots.resize(capacity);
  transforms.resize(capacity);
  sprites.resize(capacity);
  shapes.resize(capacity);
  bodies.resize(capacity);
  layers.resize(capacity);
  flags.resize(capacity);
  timedMarks_.resize(capacity);
}

TvEntityId World::spawn(std::uint8_t layer) {
  // Slot 0 is never handed out, since index 0 means no entity; a capacity of 16 therefore holds 15
  // entities.
  if (liveCount == capacity - 1) grow();
  std::uint32_t i = nextFree;
  while (i < capacity && slots[i].self.index != 0) ++i;
  if (i >= capacity) {
    std::puts("World::spawn failed");
    std::exit(-1);
  }
  TvEntitySlot& slot = slots[i];
  // The generation goes one above that of the slot's last holder, so handles to that holder stop
  // matching.
  slot.self = {i, slot.self.generation + 1};
  slot.parent = slot.firstChild = slot.prevSibling = slot.nextSibling = {};
  nextFree = i + 1;
  ++liveCount;
  flags[i] = kTvFreshEntityFlags;
  // freeSlot leaves the marks set. Clearing them here is right because destroy has already taken
  // the last holder's tweens and animations off the lists.
  timedMarks_[i] = 0;
  layers[i] = layer;
  nearMoved(slot.self);
  return slot.self;
}

void World::destroy(TvEntityId id) {
  if (id.index == 0 || id.index >= capacity || slots[id.index].self.index == 0) return;
  // The handle is read back from the slot, so the map erasures in freeSlot use the current
  // generation even when the caller's is older.
  const TvEntityId root = slots[id.index].self;
  _unsetParent(root);

  // Children before their parent, each child's subtree whole and in list order,
  // walked without recursion so no depth can overflow the stack.
  const auto firstLeaf = [&](TvEntityId node) {
    while (slots[node.index].firstChild.index != 0) node = slots[node.index].firstChild;
    return node;
  };
  std::vector<std::uint32_t> freed;
  TvEntityId node = firstLeaf(root);
  // With children 2 and 3 under root 1, and 4 under 2, the order is 4, 2, 3, 1. A parent is
  // reached only from its last child and is not descended into again, so its links to freed
  // children do no harm.
  while (true) {
    const bool isRoot = node.index == root.index;
    TvEntityId next;
    if (!isRoot) {
      const TvEntitySlot& slot = slots[node.index];
      // The successor must be found before freeSlot wipes this node's links.
      next = slot.nextSibling.index != 0 ? firstLeaf(slot.nextSibling) : slot.parent;
    }
    freed.push_back(node.index);
    freeSlot(slots[node.index].self);
    if (isRoot) break;
    node = next;
  }

  // Sorting serves the binary search in removeEntriesOf; gathering the indices first means one
  // pass over each list for the whole subtree.
  std::sort(freed.begin(), freed.end());
  removeEntriesOf(tweens_, freed);
  removeEntriesOf(animations_, freed);
  removeEntriesOf(spriteAnims, freed);
}

void World::freeSlot(TvEntityId id) {
  const std::uint32_t i = id.index;
  TvEntitySlot& slot = slots[i];
  // Only the index is zeroed, because spawn counts on from the generation. The parameter is a
  // copy, so id still names the old entity for the erasures below.
  slot.self.index = 0;
  --liveCount;
  // Lowering the mark keeps every slot below nextFree in use, so spawn can start its search there:
  // freeing 3 while nextFree is 9 sets it to 3.
  nextFree = std::min(nextFree, i);
  for (auto& [key, record] : components) record.storage.remove(id);
  slot.parent = slot.firstChild = slot.prevSibling = slot.nextSibling = {};
  names.erase(id);
  textStrings.erase(id);
  maps.erase(id);
  cameras.erase(id);
  sounds.erase(id);
  musics.erase(id);
  texts.erase(id);
  meshes.erase(id);
  // spawn does not reset these records, so the next holder of the slot relies on finding defaults
  // here.
  transforms[i] = {};
  sprites[i] = {};
  shapes[i] = {};
  bodies[i] = {};
  layers[i] = 0;
  flags[i] = 0;
}

TvParentOutcome World::setParent(TvEntityId child, TvEntityId parent) {
  if (!isAlive(child)) return TvParentOutcome::DeadChild;
  if (!isAlive(parent)) return TvParentOutcome::DeadParent;
  // A cycle would make depth, visibility, subtree walks and destroy loop forever.
  if (inSubtree(parent, child)) return TvParentOutcome::OwnAncestor;

  // This comes after all refusals, so a refused call changes nothing. A child already under this
  // parent is detached too and ends up last in the list.
  _unsetParent(child);
  TvEntitySlot& parentSlot = slots[parent.index];
  TvEntitySlot& childSlot = slots[child.index];
  if (parentSlot.firstChild.index == 0) {
    parentSlot.firstChild = child;
  } else {
    TvEntityId last = parentSlot.firstChild;
    while (slots[last.index].nextSibling.index != 0) last = slots[last.index].nextSibling;
    slots[last.index].nextSibling = child;
    childSlot.prevSibling = last;
  }
  childSlot.parent = parent;
  // Depth wraps in its eight bits: below a parent at depth 255 the child gets 0.
  const std::uint16_t depth = (depthOf(parent) + 1) & kTvFlagDepthMask;
  const bool worldVisible = isWorldVisible(parent) && isVisible(child);
  flags[child.index] = static_cast<std::uint16_t>((flags[child.index] & kTvFlagVisible) | depth |
                                                  (worldVisible ? kTvFlagWorldVisible : 0));
  // The child's own flags must be final by now, since its descendants' depth and visibility are
  // derived from them.
  refreshSubtree(child);
  nearMoved(child);
  return TvParentOutcome::Done;
}

bool World::inSubtree(TvEntityId candidate, TvEntityId ancestor) const {
  // Climb from the candidate and walk the ancestor's subtree in step, so the answer
  // costs the shorter of the two: a deep chain and a wide subtree are both cheap.
  TvEntityId up = candidate;
  TvEntityId down = ancestor;
  while (true) {
    if (up.index == ancestor.index) return true;
    up = slots[up.index].parent;
    if (up.index == 0) return false;
    if (down.index == candidate.index) return true;
    down = _dfsNext(down, ancestor);
    // The whole subtree has been visited without meeting the candidate, which settles the answer
    // before the climb is finished.
    if (down.index == 0) return false;
  }
}

void World::unsetParent(TvEntityId id) {
  // _unsetParent leaves the near query alone, so setParent can detach and reattach before
  // reporting a single move.
  _unsetParent(id);
  nearMoved(id);
}

void World::_unsetParent(TvEntityId id) {
  if (id.index == 0 || id.index >= capacity) return;
  TvEntitySlot& slot = slots[id.index];
  if (slot.parent.index == 0) return;
  if (slot.prevSibling.index != 0) {
    slots[slot.prevSibling.index].nextSibling = slot.nextSibling;
  } else {
    // Without a previous sibling the entity was the first child, so the parent's list now starts
    // at the next one.
    slots[slot.parent.index].firstChild = slot.nextSibling;
  }
  if (slot.nextSibling.index != 0) slots[slot.nextSibling.index].prevSibling = slot.prevSibling;
  // firstChild is kept, so the entity takes its subtree along.
  slot.parent = slot.prevSibling = slot.nextSibling = {};
  const bool visible = isVisible(id);
  // A top-level entity has depth 0, and its world visibility equals its own flag.
  flags[id.index] = static_cast<std::uint16_t>(visible ? kTvFlagVisible | kTvFlagWorldVisible : 0);
  refreshSubtree(id);
}

void World::refreshSubtree(TvEntityId root) {
  // Pre-order reaches each parent before its children, so the parent's flags read below are
  // already up to date. Root itself is skipped and must be correct beforehand.
  for (TvEntityId node = _dfsNext(root, root); node.index != 0; node = _dfsNext(node, root)) {
    const TvEntityId parent = slots[node.index].parent;
    const std::uint16_t depth = (depthOf(parent) + 1) & kTvFlagDepthMask;
    const bool worldVisible = isWorldVisible(parent) && isVisible(node);
    flags[node.index] = static_cast<std::uint16_t>((flags[node.index] & kTvFlagVisible) | depth |
                                                   (worldVisible ? kTvFlagWorldVisible : 0));
  }
}

TvEntityId World::parentOf(TvEntityId id) const {
  if (id.index == 0 || id.index >= capacity) return {};
  return slots[id.index].parent;
}

std::vector<TvEntityId> World::childrenOf(TvEntityId id) const {
  std::vector<TvEntityId> children;
  if (id.index == 0 || id.index >= capacity) return children;
  for (TvEntityId c = slots[id.index].firstChild; c.index != 0; c = slots[c.index].nextSibling) children.push_back(c);
  return children;
}

std::uint32_t World::numberOfChildrenOf(TvEntityId id) const {
  if (id.index == 0 || id.index >= capacity) return 0;
  std::uint32_t count = 0;
  for (TvEntityId c = slots[id.index].firstChild; c.index != 0; c = slots[c.index].nextSibling) ++count;
  return count;
}

TvEntityId World::_dfsNext(TvEntityId current, TvEntityId root) const {
  const TvEntitySlot& slot = slots[current.index];
  if (slot.firstChild.index != 0) return slot.firstChild;
  // Without this stop, a childless root would lead on to its own siblings, outside the subtree.
  if (current == root) return {};
  TvEntityId node = current;
  // Climbs to the nearest ancestor with a next sibling, giving up on arriving at root. Under root
  // 1 with children 2 and 3, and 4 under 2, the node after 4 is found through 2 and is 3.
  while (slots[node.index].nextSibling.index == 0) {
    const TvEntityId parent = slots[node.index].parent;
    if (parent.index == 0 || parent.index == root.index) return {};
    node = parent;
  }
  return slots[node.index].nextSibling;
}

void World::setVisible(TvEntityId id, bool visible) {
  if (id.index == 0 || id.index >= capacity) return;
  const TvEntityId parent = slots[id.index].parent;
  // An entity shown under a hidden parent keeps its own flag but stays invisible in the world
  // until the parent is shown.
  const bool worldVisible = visible && (parent.index == 0 || isWorldVisible(parent));
  flags[id.index] = static_cast<std::uint16_t>((flags[id.index] & kTvFlagDepthMask) | (visible ? kTvFlagVisible : 0) |
                                               (worldVisible ? kTvFlagWorldVisible : 0));
  refreshSubtree(id);
}

void World::worldPosition(TvEntityId id, float* outX, float* outY) const {
  if (id.index >= capacity) {
    *outX = *outY = 0;
    return;
  }
  float x = transforms[id.index].x;
  float y = transforms[id.index].y;
  // Each ancestor applies scale, then rotation, then position, and the order matters. A local (1,
  // 0) under a parent with scale 2, rotation 90 and position (10, 5) becomes (2, 0), (0, 2) and
  // finally (10, 7). The entity's own scale and rotation do not move its origin.
  for (TvEntityId p = slots[id.index].parent; p.index != 0; p = slots[p.index].parent) {
    const TvTransform& t = transforms[p.index];
    x *= t.sx;
    y *= t.sy;
    if (t.rotation != 0) {
      const float a = tvRadians(t.rotation);
      const float c = std::cos(a);
      const float s = std::sin(a);
      const float rx = x * c - y * s;
      const float ry = x * s + y * c;
      x = rx;
      y = ry;
    }
    x += t.x;
    y += t.y;
  }
  *outX = x;
  *outY = y;
}
