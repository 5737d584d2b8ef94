// One node of a project window's accessibility tree: the window root's nodes and
// every shown pane's nodes joined into one list, parents before children. A
// node's uid is made of pane and node ids, never of positions, so it survives a
// rebuild of the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu.h"

namespace tavlo_host {

struct AccessRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct AccessNode {
  std::string uid;               // "c<id>" for the window root's nodes, "v<pane>.<id>" for a pane view's
  TVUViewHandle* view = nullptr; // the pane view it came from; none for the window root
  std::uint32_t id = 0;
  int parent = -1;               // index in the same list
  std::uint32_t role = 0;
  std::uint32_t state = 0;
  std::uint32_t actions = 0;
  AccessRect rect;               // window points, y downwards
  std::string name;
  std::string value;
  std::string key;
  float minimum = 0;
  float maximum = 0;
  float current = 0;

  bool has(std::uint32_t states) const { return (state & states) != 0; }
  bool takes(std::uint32_t wanted) const { return (actions & wanted) != 0; }

  struct Tree;
  // One view's nodes alone, uids `prefix` + id, moved by (dx, dy).
  static Tree tree(TVUViewHandle* of, const std::string& prefix, float dx, float dy);
};

struct AccessNode::Tree {
  std::vector<AccessNode> nodes;
  std::string focus;  // the focused node's uid, or empty
};

// The core's record as a node: null texts become empty, the rectangle moved by (dx, dy).
AccessNode accessNodeFrom(const TVUAccessNode& record, std::string uid, TVUViewHandle* view, float dx, float dy);

// The pane a window-root node is the content area of: role 14 and the key
// "pane.<id>.content" with a decimal id; none for any other node.
std::optional<std::uint32_t> contentPaneId(std::uint32_t role, std::string_view key);

// Appends a pane view's records under the node at `content`, uids
// "v<pane>.<id>", rectangles moved by (dx, dy). A window-like root (role 1,
// no parent) adds no node of its own, and a record the core could not give
// (none) is skipped: their children hang under `content`. Answers the uid of
// the record whose id is `focus` (0: none), else empty.
std::string hangPaneNodes(AccessNode::Tree& tree, int content, std::span<const std::optional<TVUAccessNode>> records,
                          TVUViewHandle* view, std::uint32_t pane, float dx, float dy, std::uint32_t focus);

// The role's name as the core's own text dump of a tree gives it; empty for none or unknown.
std::string accessRoleName(std::uint32_t role);

// One line per node: UID ROLE PARENT-UID "NAME", then = "VALUE" when there is a
// value and * on the focused node; "-" stands for a missing role or parent.
std::string dumpAccessTree(const AccessNode::Tree& tree);

}  // namespace tavlo_host
