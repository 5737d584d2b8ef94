// Nodes of the accessibility tree from the core's records, one view's tree and the text dump.
#include "shells/linux/host/access_node.h"

#include <array>
#include <unordered_map>

namespace tavlo_host {

AccessNode accessNodeFrom(const TVUAccessNode& record, std::string uid, TVUViewHandle* view, float dx, float dy) {
  AccessNode node;
  node.uid = std::move(uid);
  node.view = view;
  node.id = record.id;
  node.role = record.role;
  node.state = record.state;
  node.actions = record.actions;
  // Only the position moves by (dx, dy); width and height are taken as they are.
  node.rect = {static_cast<double>(record.x) + dx, static_cast<double>(record.y) + dy, record.w, record.h};
  node.name = record.label != nullptr ? record.label : "";
  node.value = record.value != nullptr ? record.value : "";
  node.key = record.key != nullptr ? record.key : "";
  node.minimum = record.minimum;
  node.maximum = record.maximum;
  node.current = record.current;
  return node;
}

AccessNode::Tree AccessNode::tree(TVUViewHandle* of, const std::string& prefix, float dx, float dy) {
  Tree result;
  const std::uint32_t count = tvu_view_access_build(of);
  const std::uint32_t focus = tvu_view_access_focus(of);
  // Skipped records make the two numberings differ: if index 1 of 0, 1, 2 cannot be read, index 2
  // lands at output index 1. A child of 2 then gets parent 1, and a child of the skipped record
  // gets -1. A parent is found only if it came earlier in the view's order.
  std::unordered_map<std::int32_t, int> placed;  // the view's index to the output index
  for (std::uint32_t index = 0; index < count; ++index) {
    TVUAccessNode record{};
    if (!tvu_view_access_node(of, index, &record)) continue;
    AccessNode node = accessNodeFrom(record, prefix + std::to_string(record.id), of, dx, dy);
    if (record.parent >= 0) {
      const auto parent = placed.find(record.parent);
      node.parent = parent != placed.end() ? parent->second : -1;
    }
    placed[static_cast<std::int32_t>(index)] = static_cast<int>(result.nodes.size());
    // A focus of 0 means none, so a record with id 0 is not taken for it. The uid is copied before
    // the node is moved into the list.
    if (focus != 0 && record.id == focus) result.focus = node.uid;
    result.nodes.push_back(std::move(node));
  }
  return result;
}

std::string accessRoleName(std::uint32_t role) {
  static constexpr std::array<const char*, 20> kNames = {
      "",          "window", "group",     "title-bar",  "button", "menu-bar", "menu",
      "menu-item", "checkbox", "radio",   "text-field", "tab",    "list",     "list-item",
      "document",  "dialog", "text",      "heading",    "link",   "slider"};
  // The role is the index into the names: 4 gives "button", while 20 and above give the empty
  // text.
  return role < kNames.size() ? kNames[role] : "";
}

std::string dumpAccessTree(const AccessNode::Tree& tree) {
  std::string out;
  for (const AccessNode& node : tree.nodes) {
    const std::string role = accessRoleName(node.role);
    const bool hasParent = node.parent >= 0 && static_cast<std::size_t>(node.parent) < tree.nodes.size();
    // A focused button "Save" with uid c3 under c1, without a value, gives: c3 button c1 "Save" *
    out += node.uid + " " + (role.empty() ? "-" : role) + " " +
           (hasParent ? tree.nodes[static_cast<std::size_t>(node.parent)].uid : "-") + " \"" + node.name + "\"";
    if (!node.value.empty()) out += " = \"" + node.value + "\"";
    if (!tree.focus.empty() && node.uid == tree.focus) out += " *";
    out += "\n";
  }
  return out;
}

}  // namespace tavlo_host
