// The accessibility bridge: the signature that decides a rebuild, the elements
// kept by uid and linked into a tree, hit testing, element attributes and
// actions, and the text dump of `tavlo --access`.
#include "shells/linux/app/access/access_bridge.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "shells/linux/host/host_session.h"

namespace tavlo_app {
namespace {

// The role numbers that the code below treats specially. Each one is also an index into kRoles, so
// a renumbered role needs both changed together: 8 gives "check-box", 11 gives "radio-button" and
// 19 gives "slider".
constexpr uint32_t kRoleWindow = 1;
constexpr uint32_t kRoleButton = 4;
constexpr uint32_t kRoleCheckbox = 8;
constexpr uint32_t kRoleRadio = 9;
constexpr uint32_t kRoleTab = 11;
constexpr uint32_t kRoleDocument = 14;
constexpr uint32_t kRoleDialog = 15;
constexpr uint32_t kRoleSlider = 19;

// How each core role is presented, by role number.
constexpr const char* kRoles[] = {
    "group",       "group",    "group",     "toolbar",     "button",      "menu-bar",    "menu",
    "menu-item",   "check-box", "radio-button", "text-field", "radio-button", "list",     "cell",
    "group",       "group",    "static-text", "static-text", "link",      "slider",
};

// Drops the fraction toward zero, so 12.9 gives "12" and -0.5 gives "0". The signature is built
// from these whole numbers, so a frame that moves by less than a whole point may cause no rebuild.
std::string number(double value) {
  char out[32];
  std::snprintf(out, sizeof out, "%lld", static_cast<long long>(std::trunc(value)));
  return out;
}

// Six significant digits at most, without trailing zeros: 0.5 gives "0.5" and 2.0 gives "2".
std::string shortest(double value) {
  char out[32];
  std::snprintf(out, sizeof out, "%g", value);
  return out;
}

// A window node without a parent is the container of the whole tree and is not presented itself;
// its children become roots. A window inside another node is kept. The index must be in range, as
// nothing is checked here.
bool blocked(const std::vector<tavlo_host::AccessNode>& nodes, int index) {
  return nodes[index].role == kRoleWindow && nodes[index].parent < 0;
}

}  // namespace

const char* AccessElement::role() const {
  // A role number past the end of the table is presented as a plain group.
  return node.role < std::size(kRoles) ? kRoles[node.role] : "group";
}

const char* AccessElement::subrole() const {
  // A toggle keeps the role "button" and a tab shares "radio-button" with real radio buttons, so
  // the subrole is what tells them apart.
  if (node.role == kRoleButton && node.has(kAccessToggle)) return "toggle";
  if (node.role == kRoleTab) return "tab-button";
  if (node.role == kRoleDialog) return "dialog";
  return "";
}

const char* AccessElement::roleDescription() const { return node.role == kRoleDocument ? "document" : ""; }

std::optional<std::string> AccessElement::value() const {
  // Only a toggle button answers "1" or "0" here; a plain button falls through to its text at the
  // end, or to none.
  if (node.role == kRoleButton && node.has(kAccessToggle)) return node.has(kAccessChecked) ? "1" : "0";
  if (node.role == kRoleCheckbox || node.role == kRoleRadio || node.role == kRoleTab) {
    return node.has(kAccessChecked | kAccessSelected) ? "1" : "0";
  }
  // The slider's own text wins over its number: with the text "50%" and the number 0.5 it answers
  // "50%", and with an empty text "0.5".
  if (node.role == kRoleSlider) return node.value.empty() ? shortest(node.current) : node.value;
  if (node.value.empty()) return std::nullopt;
  return node.value;
}

bool AccessElement::offers(ElementAction action) const {
  switch (action) {
    case ElementAction::Press:
      // Press alone also asks that the element is enabled; the other actions go by the node's
      // action bits.
      return enabled() && node.takes(kAccessToggleAction | kAccessPress | kAccessFocus);
    case ElementAction::Increment: return node.takes(kAccessIncrement);
    case ElementAction::Decrement: return node.takes(kAccessDecrement);
    case ElementAction::ShowMenu: return node.takes(kAccessShowMenu);
    case ElementAction::Focus: return node.takes(kAccessFocus);
  }
  return false;
}

bool AccessElement::perform(ElementAction action) {
  if (bridge == nullptr || !offers(action)) return false;
  uint32_t sent = 0;
  switch (action) {
    case ElementAction::Press:
      // One press becomes the first action the node takes, in this order: toggle, press, focus. An
      // element that can only take focus is therefore focused when pressed.
      sent = node.takes(kAccessToggleAction) ? kAccessToggleAction
             : node.takes(kAccessPress)      ? kAccessPress
                                             : kAccessFocus;
      break;
    case ElementAction::Increment: sent = kAccessIncrement; break;
    case ElementAction::Decrement: sent = kAccessDecrement; break;
    case ElementAction::ShowMenu: sent = kAccessShowMenu; break;
    case ElementAction::Focus: sent = kAccessFocus; break;
  }
  // The node is copied: the rebuild the action forces may drop this element.
  const tavlo_host::AccessNode target = node;
  return bridge->send(target, sent);
}

AccessBridge::AccessBridge(Source source) : source_(std::move(source)) {}

// The session is captured by reference, so it must outlive the bridge.
AccessBridge::AccessBridge(tavlo_host::HostSession& session, std::function<double()> clock,
                           std::function<void()> changed)
    : AccessBridge(Source{[&session] { return session.accessTree(); },
                          [&session](const tavlo_host::AccessNode& n, uint32_t a) { return session.accessDo(n, a); },
                          std::move(clock), std::move(changed)}) {}

AccessBridge::~AccessBridge() = default;

AccessElement* AccessBridge::element(const std::string& uid) const {
  const auto found = byUid_.find(uid);
  return found == byUid_.end() ? nullptr : found->second.get();
}

// Reads the tree, compares its signature with the last one and, when it differs, relinks the
// elements. Forcing skips the time limit but not the comparison, so a forced call can still return
// false.
bool AccessBridge::rebuild(bool force) {
  const double now = source_.clock ? source_.clock() : 0;
  // built_ starts at -1e300, so the first call passes even at time 0. Without a clock the time
  // stays 0, and after that first build only forced calls get through.
  if (!force && !(now - built_ > kThrottle)) return false;
  // Noted before the comparison, so a look that finds nothing new also starts the 0.15 s wait.
  built_ = now;
  Tree tree = source_.tree ? source_.tree() : Tree{};
  std::string signature = tree.focus;
  for (const tavlo_host::AccessNode& n : tree.nodes) {
    signature += "|" + n.uid + "," + std::to_string(n.parent) + "," + std::to_string(n.role) + "," +
                 std::to_string(n.state) + "," + n.name + "," + n.value + "," + number(n.rect.x) + "," +
                 number(n.rect.y) + "," + number(n.rect.width) + "," + number(n.rect.height);
  }
  if (signature == signature_) return false;
  signature_ = std::move(signature);
  focus_ = tree.focus;

  std::map<std::string, std::shared_ptr<AccessElement>> byUid;
  std::vector<AccessElement*> list;
  for (tavlo_host::AccessNode& n : tree.nodes) {
    std::shared_ptr<AccessElement> e;
    const auto old = byUid_.find(n.uid);
    // An element whose uid was there before is used again, so pointers to it stay good across the
    // rebuild and only its contents change.
    if (old != byUid_.end()) {
      e = old->second;
    } else {
      e = std::make_shared<AccessElement>();
      e->bridge = this;
    }
    e->node = n;
    // A reused element still holds the links of the last tree; they are cleared so that no child
    // is listed twice or points to a dropped element.
    e->kids.clear();
    e->parentElement = nullptr;
    byUid[n.uid] = e;
    list.push_back(e.get());
  }
  std::vector<AccessElement*> roots;
  const auto& nodes = tree.nodes;
  // Linking waits until every node has its element, because a parent may stand later in the list.
  // The same index is used in nodes and list, so the two must stay in step.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (blocked(nodes, static_cast<int>(i))) continue;
    const int parent = nodes[i].parent;
    // A node whose parent is absent, out of range or the unseen window becomes a root. With a
    // window at 0, a group at 1 under 0 and a button at 2 under 1, the group is a root and the
    // button its child.
    if (parent < 0 || parent >= static_cast<int>(nodes.size()) || blocked(nodes, parent)) {
      roots.push_back(list[i]);
    } else {
      list[i]->parentElement = list[static_cast<size_t>(parent)];
      list[static_cast<size_t>(parent)]->kids.push_back(list[i]);
    }
  }
  // Replacing the map lets go of the elements whose uid is gone, and raw pointers to them end here
  // unless someone shares ownership. The window left out of the roots stays in the map, so
  // element() still finds it.
  byUid_ = std::move(byUid);
  roots_ = std::move(roots);
  return true;
}

AccessElement* AccessBridge::hitTest(double x, double y) {
  rebuild(false);
  AccessElement* found = nullptr;
  std::function<void(const std::vector<AccessElement*>&)> walk = [&](const std::vector<AccessElement*>& level) {
    for (AccessElement* e : level) {
      const tavlo_host::AccessRect& r = e->node.rect;
      // Left and top edges are inside, right and bottom edges outside: x = 10 with width 5 holds
      // 10 but not 15. Children are tried only inside their parent's frame, so a part that sticks
      // out cannot be hit.
      if (x < r.x || y < r.y || x >= r.x + r.width || y >= r.y + r.height) continue;
      // Each later match overwrites the earlier one, so a child beats its parent and a later
      // sibling beats an earlier sibling along with its children.
      found = e;
      walk(e->kids);
    }
  };
  walk(roots_);
  return found;
}

// The action runs first, then the redraw is asked for, then the tree is read again so that it
// shows the result. The answer is the action's own, not whether the tree changed.
bool AccessBridge::send(const tavlo_host::AccessNode& node, uint32_t action) {
  const bool done = source_.act ? source_.act(node, action) : false;
  if (source_.changed) source_.changed();
  rebuild(true);
  return done;
}

// Prints the elements of the last rebuild and does not rebuild by itself, so the caller must have
// done so.
std::string dumpAccessElements(const AccessBridge& bridge) {
  std::string out;
  std::function<void(const AccessElement&, int)> line = [&](const AccessElement& e, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += e.role();
    if (*e.subrole() != '\0') out += std::string("/") + e.subrole();
    out += " \"" + e.node.name + "\"";
    if (const std::optional<std::string> v = e.value()) out += " value=" + *v;
    const tavlo_host::AccessRect& r = e.node.rect;
    out += " frame=" + number(r.x) + "," + number(r.y) + "," + number(r.width) + "," + number(r.height);
    out += " id=" + e.node.key;
    if (!e.enabled()) out += " disabled";
    if (!bridge.focus().empty() && e.node.uid == bridge.focus()) out += " focused";
    out += "\n";
    for (const AccessElement* kid : e.kids) line(*kid, depth + 1);
  };
  for (const AccessElement* root : bridge.roots()) line(*root, 0);
  return out;
}

bool writeAccessTree(tavlo_host::HostSession& session, const std::string& file) {
  AccessBridge bridge(session, [] { return 0.0; }, nullptr);
  bridge.rebuild(true);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << dumpAccessElements(bridge);
  // Closed before the stream is tested, so that a failure while the last buffered bytes are
  // written also counts.
  out.close();
  if (out) return true;
  std::fprintf(stderr, "tavlo: cannot write the accessibility tree %s\n", file.c_str());
  return false;
}

}  // namespace tavlo_app
