// tavlo_app::AccessBridge: a project window's accessibility tree as elements
// kept by uid across rebuilds, so a reader never loses its place. Rebuilt at
// most every 0.15 s unless forced, and only when the tree's signature changed;
// actions go back to the core. Linux has no platform bridge here (AT-SPI
// would need GTK or ATK), so the elements serve tests and `tavlo --access`.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/access_node.h"

namespace tavlo_host {
class HostSession;
}

namespace tavlo_app {

class AccessBridge;

// Node state and action bits the bridge reads.
enum AccessBit : uint32_t {
  kAccessDisabled = 1,
  kAccessToggle = 2,
  kAccessChecked = 4,
  kAccessExpanded = 16,
  kAccessFocused = 32,
  kAccessSelected = 64,
};
enum AccessAction : uint32_t {
  kAccessPress = 1,
  kAccessToggleAction = 2,
  kAccessFocus = 4,
  kAccessShowMenu = 8,
  kAccessIncrement = 32,
  kAccessDecrement = 64,
};
// What a reader asks of an element.
enum class ElementAction { Press, Increment, Decrement, ShowMenu, Focus };

struct AccessElement {
  AccessBridge* bridge = nullptr;  // the bridge that made it, which owns it
  tavlo_host::AccessNode node;
  std::vector<AccessElement*> kids;  // in node order
  AccessElement* parentElement = nullptr;

  bool enabled() const { return !node.has(kAccessDisabled); }
  const char* role() const;
  const char* subrole() const;  // "" when none
  const char* roleDescription() const;  // "document" for a document, else ""
  // A toggle, check box, radio or tab: "1"/"0"; a slider: its text, else its current number; else its text or none.
  std::optional<std::string> value() const;
  bool offers(ElementAction action) const;
  // Sends the action to the core when offered; false when not offered.
  bool perform(ElementAction action);
};

class AccessBridge {
 public:
  using Tree = tavlo_host::AccessNode::Tree;
  struct Source {
    std::function<Tree()> tree;
    std::function<bool(const tavlo_host::AccessNode&, uint32_t)> act;
    std::function<double()> clock;  // media time in seconds
    std::function<void()> changed;  // after an action: the next display frame redraws
  };
  static constexpr double kThrottle = 0.15;

  explicit AccessBridge(Source source);
  // Over a host session's tree, on a clock.
  AccessBridge(tavlo_host::HostSession& session, std::function<double()> clock, std::function<void()> changed);
  ~AccessBridge();
  AccessBridge(const AccessBridge&) = delete;
  AccessBridge& operator=(const AccessBridge&) = delete;

  // Whether the tree changed.
  bool rebuild(bool force);
  // The deepest element whose frame holds the point (window points), later siblings first; null for none.
  AccessElement* hitTest(double x, double y);

  const std::vector<AccessElement*>& roots() const { return roots_; }
  AccessElement* element(const std::string& uid) const;
  const std::string& focus() const { return focus_; }
  const std::string& signature() const { return signature_; }

  bool send(const tavlo_host::AccessNode& node, uint32_t action);

 private:
  Source source_;
  std::map<std::string, std::shared_ptr<AccessElement>> byUid_;
  std::vector<AccessElement*> roots_;
  std::string signature_;
  double built_ = -1e300;
  std::string focus_;
};

// The tree one element a line, two spaces a level:
// ROLE[/SUBROLE] "LABEL" [value=V] frame=X,Y,W,H id=KEY [disabled] [focused]
std::string dumpAccessElements(const AccessBridge& bridge);

// A session's window tree, dumped into a file (`tavlo --access`); false, with a line on stderr, when it cannot be written.
bool writeAccessTree(tavlo_host::HostSession& session, const std::string& file);

}  // namespace tavlo_app
