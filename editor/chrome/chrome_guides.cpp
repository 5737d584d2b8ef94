// The guide pane: opening it beside the main pane at a step, and closing it so
// that a pane made for the guide goes away and a pane that became the guide
// turns back into what it was.
#include <string>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"

namespace tvu {
namespace {

constexpr float kGuideWidth = 300;
constexpr int32_t kGuideViewKind = 72;
constexpr int32_t kMadeForGuide = -1;
constexpr int32_t kLastPaneKind = 16;

}  // namespace

void Chrome::showGuide(uint32_t step) {
  const uint32_t focusedBefore = layout_.focused;
  const uint32_t countBefore = layout_.paneCount();
  const uint32_t id = ensureBesideMain(kPaneGuide, kGuideWidth);
  if (id == 0) return;
  if (layout_.paneCount() != countBefore) {
    guideCameFrom(id, kMadeForGuide);
    layout_.setFocused(focusedBefore);
    layoutChanged(true);
  }
  const int32_t s = slotOf(id);
  if (s >= 0 && slots[static_cast<uint32_t>(s)].viewKind == kGuideViewKind) {
    paneServices().guideOpenAt(*slots[static_cast<uint32_t>(s)].view, std::to_string(step).c_str());
  }
  if (compact) compactPane = id;
  markLayout();
}

void Chrome::closeGuide(uint32_t id) {
  const Pane* pane = layout_.pane(id);
  if (!pane || pane->kind != kPaneGuide) return;
  auto entry = guidesCameFrom.begin();
  while (entry != guidesCameFrom.end() && entry->pane != id) ++entry;
  if (entry != guidesCameFrom.end()) {
    const int32_t before = entry->kind;
    guidesCameFrom.erase(entry);
    if (before != kMadeForGuide) {
      layout_.setKind(id, before > kLastPaneKind || before < 0 ? uint32_t{kPaneFiles} : static_cast<uint32_t>(before));
    } else if (layout_.close(id)) {
      if (compact && compactPane == id) compactPane = layout_.focused;
    } else {
      layout_.setKind(id, kPaneFiles);
    }
  } else {
    layout_.setKind(id, touch ? uint32_t{kPaneHelp} : uint32_t{kPaneFiles});
  }
  layoutChanged(true);
  dirty = 1;
}

}  // namespace tvu
