// The Layout's tree: building, copying, queries, and the operations that split,
// close, dock and retarget panes.
#include <cmath>
#include <cstring>

#include "editor/window/layout.h"
#include "editor/window/pane_kinds.h"

namespace tvu {
namespace {

// Edits a binary tree in which splits are inner nodes and panes are leaves. The public calls find
// a leaf by id, test their arguments and then rewire the tree through two helpers: one takes a
// leaf out together with its split, the other puts a node in another's place. Nodes hold no parent
// pointer, so parents are searched for from the root. Calls that add, remove or retype a pane end
// with ensureMain, which settles which document pane is main.
constexpr double kEdgeDockShare = 0.3;  // a pane docked to a window edge takes this much of it
constexpr double kPaneDockShare = 0.5;  // one docked beside a pane takes half of that pane's room

double clampRatio(double ratio) {
  if (!(ratio >= kRatioMin)) return kRatioMin;  // also NaN
  return ratio > kRatioMax ? kRatioMax : ratio;
}

LayoutNode* allocateNode(Allocator* allocator) {
  void* memory = allocator->alloc(allocator->user, sizeof(LayoutNode), alignof(LayoutNode));
  // Null children make a fresh node a leaf, which newLeaf and copyNode rely on; a split gets its
  // children afterwards.
  std::memset(memory, 0, sizeof(LayoutNode));
  return static_cast<LayoutNode*>(memory);
}

// Leaves children, tabs and lock alone. It suits a split whose children live on elsewhere, or a
// node whose contents freeLayoutNode has already released.
void freeNodeOnly(Allocator* allocator, LayoutNode* node) { allocator->free(allocator->user, node, sizeof(LayoutNode)); }

LayoutNode* copyNode(Allocator* allocator, const LayoutNode* from) {
  LayoutNode* node = allocateNode(allocator);
  node->direction = from->direction;
  node->ratio = from->ratio;
  if (!from->isLeaf()) {
    node->a = copyNode(allocator, from->a);
    node->b = copyNode(allocator, from->b);
    return node;
  }
  const Pane& source = from->pane;
  Pane& pane = node->pane;
  pane.id = source.id;
  pane.kind = source.kind;
  pane.main = source.main;
  pane.tab = source.tab;
  pane.tabCount = source.tabCount;
  // The arrays are set up anew with the receiving Layout's allocator and filled from the source,
  // so each tree can be freed on its own.
  pane.tabs.init(allocator);
  pane.tabs.append(source.tabs.data, source.tabs.count);
  pane.lock.init(allocator);
  pane.lock.assign(source.lock.count ? source.lock.data : "");
  return node;
}

uint32_t countLeaves(const LayoutNode* node) {
  if (!node) return 0;
  return node->isLeaf() ? 1 : countLeaves(node->a) + countLeaves(node->b);
}

// The leaf at `index` in pane order (a before b), counting down through the walk.
LayoutNode* leafAt(LayoutNode* node, uint32_t& index) {
  if (!node) return nullptr;
  // For index 2 the first two leaves lower it to 1 and then 0, and the third matches. The match
  // wraps the counter below zero, but the walk ends there and doesn't read it again.
  if (node->isLeaf()) return index-- == 0 ? node : nullptr;
  LayoutNode* found = leafAt(node->a, index);
  return found ? found : leafAt(node->b, index);
}

// Adds one to index for each leaf passed before the match, so on success it holds the pane's
// position in pane order. Without a match it is just the number of leaves, and indexOf returns -1
// instead.
LayoutNode* leafWithId(LayoutNode* node, uint32_t id, int& index) {
  if (!node) return nullptr;
  if (node->isLeaf()) {
    if (node->pane.id == id) return node;
    index += 1;
    return nullptr;
  }
  LayoutNode* found = leafWithId(node->a, id, index);
  return found ? found : leafWithId(node->b, id, index);
}

LayoutNode* firstLeaf(LayoutNode* node) {
  while (node && !node->isLeaf()) node = node->a;
  return node;
}

// Puts `with` where `node` stands in the tree: at the root or under the node's parent.
void replaceNode(Layout& layout, LayoutNode* node, LayoutNode* with) {
  LayoutNode* parent = layout.parentOf(node);
  // parentOf also answers null for a node outside the tree, and that would replace the whole root
  // here, so node must be in the tree.
  if (!parent) layout.root = with;
  else if (parent->a == node) parent->a = with;
  else parent->b = with;
}

// Takes a leaf out of the tree: its sibling takes the parent's place, and the parent split is freed.
LayoutNode* detachLeaf(Layout& layout, LayoutNode* leaf) {
  // The leaf must not be the root, because the parent is used without a test; close and dock check
  // that first. The leaf stays allocated, and the caller has to free it or put it back.
  LayoutNode* parent = layout.parentOf(leaf);
  LayoutNode* sibling = parent->a == leaf ? parent->b : parent->a;
  replaceNode(layout, parent, sibling);
  freeNodeOnly(layout.allocator, parent);
  return sibling;
}

// Compares structure, directions, ratios and pane kinds. Ids, tabs, locks and the main flag are
// left out, so layouts with different files open can still have the same shape.
bool sameNodes(const LayoutNode* x, const LayoutNode* y, double tolerance) {
  if (x->isLeaf() != y->isLeaf()) return false;
  if (x->isLeaf()) return x->pane.kind == y->pane.kind;
  return x->direction == y->direction && std::fabs(x->ratio - y->ratio) <= tolerance &&
         sameNodes(x->a, y->a, tolerance) && sameNodes(x->b, y->b, tolerance);
}

}  // namespace

void freeLayoutNode(Allocator* allocator, LayoutNode* node) {
  if (!node) return;
  if (node->isLeaf()) {
    node->pane.tabs.destroy();
    node->pane.lock.destroy();
  } else {
    freeLayoutNode(allocator, node->a);
    freeLayoutNode(allocator, node->b);
  }
  freeNodeOnly(allocator, node);
}

void Layout::init(Allocator* from) {
  allocator = from ? from : defaultAllocator();
  root = nullptr;
  focused = 0;
  maximized = 0;
  nextId = 1;
  // newLeaf reads allocator and nextId, so both are set before it. The pane gets id 1 and nextId
  // becomes 2.
  root = newLeaf(kPaneCode);
  root->pane.main = 1;
  focused = root->pane.id;
}

LayoutNode* Layout::newLeaf(uint8_t kind) {
  LayoutNode* node = allocateNode(allocator);
  node->pane.id = nextId++;
  node->pane.kind = kind;
  node->pane.tabs.init(allocator);
  node->pane.lock.init(allocator);
  node->pane.lock.assign("");
  return node;
}

// Takes the two children but doesn't hang the new split into the tree; that is left to the caller.
LayoutNode* Layout::newSplit(uint8_t direction, double ratio, LayoutNode* first, LayoutNode* second) {
  LayoutNode* node = allocateNode(allocator);
  node->a = first;
  node->b = second;
  node->direction = direction;
  node->ratio = clampRatio(ratio);
  return node;
}

// focused, maximized and nextId keep their old values; copyFrom and decodeValue set them right
// after, and clear resets them.
void Layout::destroy() {
  freeLayoutNode(allocator, root);
  root = nullptr;
}

void Layout::clear() {
  destroy();
  focused = 0;
  maximized = 0;
  nextId = 1;
}

void Layout::copyFrom(const Layout& other) {
  // Without this test destroy would free the very tree that is about to be copied.
  if (this == &other) return;
  destroy();
  root = other.root ? copyNode(allocator, other.root) : nullptr;
  focused = other.focused;
  maximized = other.maximized;
  nextId = other.nextId;
}

uint32_t Layout::paneCount() const { return countLeaves(root); }

Pane* Layout::paneAt(uint32_t index) {
  LayoutNode* node = leafAt(root, index);
  return node ? &node->pane : nullptr;
}

const Pane* Layout::paneAt(uint32_t index) const { return const_cast<Layout*>(this)->paneAt(index); }

Pane* Layout::pane(uint32_t id) {
  LayoutNode* node = leaf(id);
  return node ? &node->pane : nullptr;
}

const Pane* Layout::pane(uint32_t id) const { return const_cast<Layout*>(this)->pane(id); }

int Layout::indexOf(uint32_t id) const {
  int index = 0;
  return leafWithId(root, id, index) ? index : -1;
}

Pane* Layout::mainPane() {
  for (uint32_t i = 0; Pane* each = paneAt(i); ++i)
    if (each->main) return each;
  return nullptr;
}

LayoutNode* Layout::leaf(uint32_t id) const {
  int index = 0;
  return leafWithId(root, id, index);
}

LayoutNode* Layout::parentOf(const LayoutNode* node) const {
  if (!root || !node || node == root) return nullptr;
  // Walks the tree with its own stack and compares node pointers, not ids. b is pushed before a,
  // so that a is visited first.
  Array<LayoutNode*> stack;
  stack.init(allocator);
  stack.push(root);
  LayoutNode* parent = nullptr;
  while (stack.count > 0 && !parent) {
    LayoutNode* each = stack[--stack.count];
    if (each->isLeaf()) continue;
    if (each->a == node || each->b == node) parent = each;
    stack.push(each->b);
    stack.push(each->a);
  }
  stack.destroy();
  return parent;
}

bool Layout::sameShape(const Layout& other, double tolerance) const {
  if (!root || !other.root) return !root && !other.root;
  return sameNodes(root, other.root, tolerance);
}

void Layout::ensureMain() {
  Pane* firstDocument = nullptr;
  uint32_t counted = 0;
  for (uint32_t i = 0; Pane* each = paneAt(i); ++i) {
    const bool document = paneKindIsDocument(each->kind);
    if (document && !firstDocument) firstDocument = each;
    // Dropping the flag first means that a main pane turned into another kind by setKind no longer
    // counts, and the first document in pane order takes over. With no document there is no main
    // pane.
    if (each->main && !document) each->main = 0;
    if (each->main) counted += 1;
  }
  // A single valid main pane stays where it is. None or several are settled in favour of the first
  // document.
  if (counted == 1) return;
  for (uint32_t i = 0; Pane* each = paneAt(i); ++i) each->main = 0;
  if (firstDocument) firstDocument->main = 1;
}

uint32_t Layout::split(uint32_t id, uint8_t direction, uint32_t kind) {
  LayoutNode* old = leaf(id);
  // Ids past kPaneIdMax could not be read back from the layout text.
  if (kind >= kPaneKindCount || direction > kSplitStacked || !old || paneCount() >= kLayoutPanesMax ||
      nextId > kPaneIdMax)
    return 0;
  LayoutNode* added = newLeaf(static_cast<uint8_t>(kind));
  // The old leaf node itself becomes a, on the left or on top, and the new pane gets the other
  // half as b. The old pane keeps its id, tabs and lock.
  replaceNode(*this, old, newSplit(direction, 0.5, old, added));
  focused = added->pane.id;
  maximized = 0;
  ensureMain();
  return added->pane.id;
}

bool Layout::close(uint32_t id) {
  LayoutNode* node = leaf(id);
  if (!node || node == root) return false;
  // The leaf is detached before it is freed, because detachLeaf finds the parent by looking for
  // this node. The sibling may be a whole subtree, so a lost focus goes to its first leaf.
  LayoutNode* sibling = detachLeaf(*this, node);
  freeLayoutNode(allocator, node);
  if (focused == id) focused = firstLeaf(sibling)->pane.id;
  if (maximized == id) maximized = 0;
  ensureMain();
  return true;
}

bool Layout::dock(uint32_t id, uint32_t target, uint32_t zone) {
  if (zone >= kDockZoneCount || id == target) return false;
  LayoutNode* moved = leaf(id);
  if (!moved) return false;
  if (zone == kDockCentre) {
    LayoutNode* other = target ? leaf(target) : nullptr;
    if (!other) return false;
    // Swaps the contents and leaves both nodes and the ratios in place. Id, tabs, lock and main
    // flag travel together, so lookups by id find each pane at its new spot.
    const Pane swap = moved->pane;
    moved->pane = other->pane;
    other->pane = swap;
    focused = id;
    maximized = 0;
    return true;
  }
  // Tested before detachLeaf changes anything, so a refusal leaves the tree as it was. A pane that
  // is the root has no other pane to dock to.
  if (moved == root || (target && !leaf(target))) return false;
  detachLeaf(*this, moved);
  // root must be read after detaching: with two panes, taking one out makes its sibling the root.
  LayoutNode* at = target ? leaf(target) : root;
  const double share = target ? kPaneDockShare : kEdgeDockShare;
  LayoutNode* node = nullptr;
  switch (zone) {
    case kDockLeft: node = newSplit(kSplitSideBySide, share, moved, at); break;
    // ratio is the share of a, and here the moved pane is b. At a window edge the rest keeps 1 -
    // 0.3 = 0.7, and beside a pane both get 0.5.
    case kDockRight: node = newSplit(kSplitSideBySide, 1 - share, at, moved); break;
    case kDockTop: node = newSplit(kSplitStacked, share, moved, at); break;
    default: node = newSplit(kSplitStacked, 1 - share, at, moved); break;
  }
  // node already has at as a child but isn't in the tree yet, so the parent found is still the old
  // one.
  replaceNode(*this, at, node);
  focused = id;
  maximized = 0;
  return true;
}

bool Layout::setKind(uint32_t id, uint32_t kind) {
  Pane* p = pane(id);
  if (!p || kind >= kPaneKindCount) return false;
  p->kind = static_cast<uint8_t>(kind);
  ensureMain();
  return true;
}

bool Layout::setFocused(uint32_t id) {
  if (!pane(id)) return false;
  focused = id;
  return true;
}

bool Layout::setMaximized(uint32_t id) {
  if (id == 0) {
    maximized = 0;
    return true;
  }
  if (!pane(id) || paneCount() < 2) return false;
  maximized = id;
  focused = id;
  return true;
}

bool Layout::makeMain(uint32_t id) {
  Pane* p = pane(id);
  if (!p || !paneKindIsDocument(p->kind)) return false;
  for (uint32_t i = 0; Pane* each = paneAt(i); ++i) each->main = 0;
  p->main = 1;
  return true;
}

bool Layout::setShare(uint32_t id, uint8_t direction, double share) {
  const LayoutNode* node = leaf(id);
  if (!node) return false;
  // Climbs to the nearest split of the asked direction, so the share may apply to a subtree that
  // holds the pane. If the pane's side is b, a share of 0.3 is stored as ratio 0.7, and 0.99 gives
  // 0.01, clamped to 0.05. With no such split above, nothing changes and the result is false.
  for (LayoutNode* parent = parentOf(node); parent; node = parent, parent = parentOf(parent)) {
    if (parent->direction != direction) continue;
    parent->ratio = clampRatio(parent->a == node ? share : 1 - share);
    return true;
  }
  return false;
}

bool Layout::setLock(uint32_t id, const char* text) {
  Pane* p = pane(id);
  if (!p || p->kind != kPaneInspector) return false;
  p->lock.assign(text);
  return true;
}

}  // namespace tvu
