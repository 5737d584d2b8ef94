// A project window as one accessibility tree: the window root's nodes, with each
// shown pane's nodes hung under the window root's content area for that pane,
// and actions sent back to the view a node came from.
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {

constexpr std::uint32_t kWindowRole = 1;
constexpr std::uint32_t kDocumentRole = 14;
constexpr std::string_view kContentStart = "pane.";
constexpr std::string_view kContentEnd = ".content";

}  // namespace

std::optional<std::uint32_t> contentPaneId(std::uint32_t role, std::string_view key) {
  if (role != kDocumentRole) return std::nullopt;
  if (key.size() <= kContentStart.size() + kContentEnd.size() || !key.starts_with(kContentStart) ||
      !key.ends_with(kContentEnd)) {
    return std::nullopt;
  }
  const std::string_view digits =
      key.substr(kContentStart.size(), key.size() - kContentStart.size() - kContentEnd.size());
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

std::string hangPaneNodes(AccessNode::Tree& tree, int content, std::span<const std::optional<TVUAccessNode>> records,
                          TVUViewHandle* view, std::uint32_t pane, float dx, float dy, std::uint32_t focus) {
  const std::string prefix = "v" + std::to_string(pane) + ".";
  std::string focusUid;
  std::unordered_map<std::int32_t, int> placed;  // the view's index to the output index
  for (std::size_t at = 0; at < records.size(); ++at) {
    if (!records[at]) continue;
    const TVUAccessNode& record = *records[at];
    const auto index = static_cast<std::int32_t>(at);
    if (record.parent < 0 && record.role == kWindowRole) {
      // A window-like root adds nothing under the content area; its children hang there directly.
      placed[index] = content;
      continue;
    }
    AccessNode node = accessNodeFrom(record, prefix + std::to_string(record.id), view, dx, dy);
    node.parent = content;
    if (record.parent >= 0) {
      const auto parent = placed.find(record.parent);
      if (parent != placed.end()) node.parent = parent->second;
    }
    placed[index] = static_cast<int>(tree.nodes.size());
    if (focus != 0 && record.id == focus) focusUid = node.uid;
    tree.nodes.push_back(std::move(node));
  }
  return focusUid;
}

AccessNode::Tree HostSession::accessTree() {
  AccessNode::Tree tree;
  readPanes();
  const std::uint32_t count = tvu_chrome_access_build(chrome_);
  const std::uint32_t chromeFocus = tvu_chrome_access_focus(chrome_);
  if (count == 0) return tree;

  std::unordered_map<std::int32_t, int> placed;  // the window root's index to the output index
  for (std::uint32_t index = 0; index < count; ++index) {
    TVUAccessNode record{};
    if (!tvu_chrome_access_node(chrome_, index, &record)) continue;
    AccessNode node = accessNodeFrom(record, "c" + std::to_string(record.id), nullptr, 0, 0);
    if (record.parent >= 0) {
      const auto parent = placed.find(record.parent);
      if (parent != placed.end()) node.parent = parent->second;
    }
    const int content = static_cast<int>(tree.nodes.size());
    placed[static_cast<std::int32_t>(index)] = content;
    if (chromeFocus != 0 && record.id == chromeFocus) tree.focus = node.uid;
    const std::optional<std::uint32_t> paneId = contentPaneId(node.role, node.key);
    tree.nodes.push_back(std::move(node));
    if (!paneId) continue;

    const Pane* shown = nullptr;
    for (const Pane& pane : panes) {
      if (pane.id() == *paneId && pane.info.visible != 0) {
        shown = &pane;
        break;
      }
    }
    if (shown == nullptr) continue;
    TVUViewHandle* view = shown->view;
    const std::uint32_t viewCount = tvu_view_access_build(view);
    const std::uint32_t viewFocus = tvu_view_access_focus(view);
    std::vector<std::optional<TVUAccessNode>> records(viewCount);
    for (std::uint32_t at = 0; at < viewCount; ++at) {
      TVUAccessNode record{};
      if (tvu_view_access_node(view, at, &record)) records[at] = record;
    }
    // The window root's focus wins; an unfocused pane never gives one.
    const bool focusCounts = shown->info.focused != 0 && chromeFocus == 0;
    const std::string focus =
        hangPaneNodes(tree, content, records, view, *paneId, shown->info.x, shown->info.y, focusCounts ? viewFocus : 0);
    if (!focus.empty()) tree.focus = focus;
  }
  return tree;
}

bool HostSession::accessDo(const AccessNode& node, std::uint32_t action) {
  bool done = false;
  if (node.view != nullptr) {
    done = tvu_view_access_do(node.view, node.id, action);
    // The next edit sync picks up what the action changed.
    typed = true;
  } else {
    done = tvu_chrome_access_do(chrome_, node.id, action);
  }
  drain();
  return done;
}

}  // namespace tavlo_host
