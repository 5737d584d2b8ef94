// The compact arrangement of a narrow tablet or web window: one pane at a time
// below a strip of tabs, one tab per pane, and for a document pane whose kind
// has tools a tray at the bottom that the person drags or switches between
// three heights; the pane's view draws the chosen tool into it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

L10nLiteral numberedPane = l10nLiteral("{pane} {number}");
L10nLiteral toolsLabel = l10nLiteral("Tools");
L10nLiteral fullTray = l10nLiteral("Full Tray");
L10nLiteral compactTray = l10nLiteral("Compact Tray");
L10nLiteral trayMenu = l10nLiteral("Tray Menu");

// Bounds the label and rectangle arrays that layoutCompact() keeps on the stack; a seventeenth
// pane gets no tab.
constexpr uint32_t kTabsShown = 16;
constexpr float kTabsHeight = 40;
constexpr float kTouchTabsHeight = 52;
constexpr float kTabsInset = 8;
// Indexed by trayMode: 0 leaves 50 units, 1 gives 360 and 2 gives 560.
constexpr float kTrayHeights[3] = {50, 360, 560};
constexpr float kTrayKeepsAbove = 160;
constexpr float kTrayMin = 50;
constexpr float kTrayToolsLeft = 12;
constexpr float kTrayToolsTop = 10;
constexpr float kTrayToolsRow = 40;
constexpr float kTrayMoreSize = 28;
constexpr float kTouchTrayMoreSize = 44;
constexpr float kTrayMoreInset = 8;
constexpr float kCompactPreviewShare = 0.4f;
constexpr float kTrayMoveThreshold = 6;
// A drag released below this height sets mode 0. From the 360 of mode 1, pulling down by more than
// 48 units closes the tray; from 50, it takes at least 262 units upward to leave mode 0.
constexpr float kClosedBelow = 312;
constexpr float kTrayCompactBelow = 460;
constexpr uint32_t kStateChosen = kTargetChecked | kTargetTogglePresses;
constexpr uint32_t kLabelBytes = 64;

}  // namespace

// Decides whether the compact pane gets a tray, and answers the row that describes its tools. A
// code pane loses its tray while the keyboard has height, the view can decline one, and the kind
// needs both tools and its own bit in trayKinds. Layout and trayEvent() both ask here, so they
// agree on when a tray exists.
const PaneKindRow* Chrome::trayTools() {
  if (!compact) return nullptr;
  const int32_t i = slotOf(compactPane);
  if (i < 0) return nullptr;
  const PaneSlot& s = slots[static_cast<uint32_t>(i)];
  if (s.kind == kPaneCode && keyboardHeight > 0) return nullptr;
  if (!s.view->wantsTray()) return nullptr;
  const PaneKindRow* row = paneKindInfo(s.kind);
  if (row->trayCount == 0 || !(trayKinds & (1u << s.kind))) return nullptr;
  return row;
}

bool Chrome::trayHidden() {
  const int32_t i = slotOf(compactPane);
  return i >= 0 && slots[static_cast<uint32_t>(i)].view->modalShown();
}

// Compares the view's modal state now with the one the last layout recorded in trayIsHidden. True
// means the tray's controls no longer match that state; without a laid-out tray the answer is
// false.
bool Chrome::trayHiddenChanged() {
  return trayRect[3] > trayRect[1] && (trayHidden() ? 1 : 0) != trayIsHidden;
}

// Works from the outside in: tab strip, then tray, then panes, because the space for the panes
// depends on where the tray starts. If compactPane no longer names a slot, the focused pane takes
// its place, and if that has no slot either nothing is laid out.
void Chrome::layoutCompact(const kit::Painter& p, int32_t parent) {
  if (slotOf(compactPane) < 0) compactPane = layout_.focused;
  const int32_t ci = slotOf(compactPane);
  if (ci < 0) return;
  const float* A = panesArea;
  const float stripH = touch ? kTouchTabsHeight : kTabsHeight;
  const float strip[4] = {A[0], A[1], A[2], A[1] + stripH};
  std::copy(strip, strip + 4, tabsRect);

  // Tabs: the kind's title, numbered from the second pane of a kind on.
  const uint32_t n = std::min(slots.count, kTabsShown);
  char titles[kTabsShown][kLabelBytes];
  const char* labels[kTabsShown];
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t number = 1;
    // Counts earlier panes of the same kind, so code, preview, code gives the numbers 1, 1 and 2,
    // and just the last title shows its number.
    for (uint32_t j = 0; j < i; ++j) number += slots[j].kind == slots[i].kind ? 1 : 0;
    if (number == 1) {
      std::snprintf(titles[i], kLabelBytes, "%s", paneKindName(slots[i].kind));
    } else {
      const L10nArg args[2] = {{"pane", 0, paneKindName(slots[i].kind), 0}, {"number", 1, nullptr, number}};
      l10nFormat(titles[i], kLabelBytes, numberedPane.text(), args, 2);
    }
    labels[i] = titles[i];
  }
  const char* fitted[kTabsShown];
  char fitBuffer[kTabsShown * kLabelBytes];
  // The fitted labels serve to measure the segments, while the controls below receive the full
  // titles. The 16 taken off the width is kTabsInset on both sides.
  kit::segmentLabels(p, labels, n, strip[2] - strip[0] - 16, fitted, fitBuffer, kLabelBytes);
  float rects[kTabsShown * 4];
  const float segH = kit::sizes(p.density).segmentedHeight;
  kit::segmentedLayout(p, strip[0] + kTabsInset, strip[1] + std::round((stripH - segH) / 2), fitted, n, rects,
                       strip[2] - strip[0] - 16);
  const int32_t tabs = control(parent, kGroupCompact, kRoleGroup, 0, 0, "compact.tabs", panesLabel.text(), tabsRect, 0, 0);
  for (uint32_t i = 0; i < n; ++i) {
    char id[kControlIdBytes];
    std::snprintf(id, sizeof id, "compact.tab.%u", slots[i].id);
    control(tabs, kGroupCompact, kRoleRadio, kPartCompactTab, i, id, titles[i], rects + 4 * i,
            slots[i].id == compactPane ? kStateChosen : kTargetTogglePresses, kActionPress);
  }

  // The tray.
  std::fill(trayRect, trayRect + 4, 0.0f);
  trayIsHidden = 0;
  const PaneKindRow* tools = trayTools();
  if (tools) {
    // A height under the finger wins over the three fixed ones; zero means no drag is setting it.
    const float wanted = trayUserHeight > 0 ? trayUserHeight : kTrayHeights[std::min(trayMode, 2u)];
    const float room = A[3] - strip[3] - kTrayKeepsAbove;
    // Keeps 160 units free between strip and tray where possible. With 600 units of pane area and
    // a 40-unit strip, room is 400, so mode 2 gets 400 instead of 560; if room falls below 50, the
    // tray still gets 50.
    const float h = room < wanted ? std::max(room, kTrayMin) : wanted;
    const float tray[4] = {A[0], A[3] - h, A[2], A[3]};
    std::copy(tray, tray + 4, trayRect);
    // The index may stem from a pane kind with more tools, so one past the end falls back to the
    // first tool.
    if (trayTool >= tools->trayCount) trayTool = 0;
    // A hidden tray keeps its rectangle, and so its share of the layout, but gets no controls.
    trayIsHidden = trayHidden() ? 1 : 0;
  }
  if (tools && !trayIsHidden) {
    const int32_t tray = control(parent, kGroupCompact, kRoleGroup, 0, 0, "tray", toolsLabel.text(), trayRect, 0, 0);
    const float handle[4] = {trayRect[0], trayRect[1], trayRect[2], std::min(trayRect[3], trayRect[1] + kTrayHandleRow)};
    // The label names a height to go to: Full Tray from mode 1, Compact Tray from modes 0 and 2.
    control(tray, kGroupCompact, kRoleButton, kPartTrayHandle, 0, "tray.handle",
            trayMode == 1 ? fullTray.text() : compactTray.text(), handle, 0, kActionPress);
    const float more = touch ? kTouchTrayMoreSize : kTrayMoreSize;
    const char* names[kPaneTrayTabsMax];
    const uint32_t count = std::min<uint32_t>(tools->trayCount, kPaneTrayTabsMax);
    // tavlo-texts: from the pane kinds' tray tabs, listed at run time
    for (uint32_t i = 0; i < count; ++i) names[i] = l10nLookup(l10nHash(tools->trayTabs[i]), tools->trayTabs[i]);
    float toolRects[kPaneTrayTabsMax * 4];
    const float rowTop = trayRect[1] + kTrayToolsTop;
    // The width leaves out the left inset, the menu button and 8 units on either side of it: a
    // 400-unit tray with the 28-unit button leaves 344 for the tools.
    kit::segmentedLayout(p, trayRect[0] + kTrayToolsLeft, rowTop + std::round((kTrayToolsRow - segH) / 2), names,
                         count, toolRects, trayRect[2] - trayRect[0] - (kTrayToolsLeft + 8 + more + 8));
    for (uint32_t i = 0; i < count; ++i) {
      char id[kControlIdBytes];
      std::snprintf(id, sizeof id, "tray.tool.%u", i);
      // In mode 0 no tool is marked, although trayTool still remembers the last one.
      const bool chosen = i == trayTool && trayMode != 0;
      control(tray, kGroupCompact, kRoleRadio, kPartTrayTool, i, id, names[i], toolRects + 4 * i,
              chosen ? kStateChosen : kTargetTogglePresses, kActionPress);
    }
    float y0 = std::round(rowTop + kTrayToolsRow / 2 - more / 2);
    // Holds the menu button inside the handle row; if the row is shorter than the button, the top
    // edge wins.
    y0 = std::max(handle[1], std::min(y0, handle[3] - more));
    const float moreRect[4] = {trayRect[2] - kTrayMoreInset - more, y0, trayRect[2] - kTrayMoreInset, y0 + more};
    control(tray, kGroupCompact, kRoleButton, kPartTrayClose, 0, "tray.more", trayMenu.text(), moreRect, 0,
            kActionPress);
  }

  // The compact pane, with the game's preview above it while the game runs.
  const float freeBottom = trayRect[3] > trayRect[1] ? trayRect[1] : A[3];
  const float barH = paneBarHeight();
  float paneTop = strip[3];
  PaneSlot& cs = slots[static_cast<uint32_t>(ci)];
  int32_t preview = -1;
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (slots[i].kind == kPanePreview) preview = static_cast<int32_t>(i);
  }
  if (session.runState != kRunStopped && cs.kind != kPanePreview && preview >= 0) {
    PaneSlot& ps = slots[static_cast<uint32_t>(preview)];
    // With the strip ending at 40 and free space down to 540, the preview ends at 240, and the
    // compact pane starts at 241, one unit lower.
    const float bottom = strip[3] + std::round(kCompactPreviewShare * (freeBottom - strip[3]));
    ps.placed = 1;
    const float bar[4] = {A[0], strip[3], A[2], std::min(bottom, strip[3] + barH)};
    const float body[4] = {A[0], bar[3], A[2], bottom};
    std::copy(bar, bar + 4, ps.bar);
    std::copy(body, body + 4, ps.content);
    paneTop = bottom + 1;
  } else if (cs.kind != kPanePreview) {
    const int32_t fi = slotOf(layout_.focused);
    if (fi >= 0 && fi != ci && slots[static_cast<uint32_t>(fi)].kind == kPanePreview) {
      // The focused preview is not placed in this arrangement, so focus moves to the pane that is,
      // and each view is told whether it holds it.
      layout_.setFocused(compactPane);
      for (uint32_t i = 0; i < slots.count; ++i) slots[i].view->setFocused(slots[i].id == compactPane);
    }
  }
  cs.placed = 1;
  const float bar[4] = {A[0], paneTop, A[2], std::min(A[3], paneTop + barH)};
  // The content runs to the bottom of the pane area, underneath the tray, instead of stopping at
  // freeBottom. The view learns of the covered part through setTray().
  const float body[4] = {A[0], bar[3], A[2], std::max(bar[3], A[3])};
  std::copy(bar, bar + 4, cs.bar);
  std::copy(body, body + 4, cs.content);
  if (trayRect[3] > trayRect[1]) {
    View::Tray t{};
    t.shown = 1;
    // Tray positions are relative to the content's top: a tray at 400 over content starting at 80
    // gives 320. The bottom passed next is that of the handle row, not of the whole tray.
    t.top = trayRect[1] - body[1];
    t.bottom = std::min(trayRect[1] + kTrayHandleRow, body[3]) - body[1];
    t.words[0] = trayTool;
    t.words[1] = trayMode;
    cs.view->setTray(t);
  }
}

// Returns true when the event is used up by a tray drag. A hidden tray takes no new press, but a
// drag begun before it was hidden may still finish.
bool Chrome::trayEvent(const TVUEvent& e) {
  if (!trayTools() || (trayIsHidden && trayGrab < 0)) return false;
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      if (trayRect[3] <= trayRect[1]) return false;
      const bool inHandle = e.x >= trayRect[0] && e.x < trayRect[2] && e.y >= trayRect[1] &&
                            e.y < std::min(trayRect[3], trayRect[1] + kTrayHandleRow);
      if (!inHandle) return false;
      const int32_t hit = targets.hitAt(e.x, e.y, 0, e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0);
      // A press on a tool or the menu button, which share the handle row, must not start a drag.
      if (hit >= 0 && targets.targets[hit].data[0] != kPartTrayHandle) return false;
      // Holds the y of the press; a negative value means that no drag is under way.
      trayGrab = e.y;
      trayGrabHeight = trayRect[3] - trayRect[1];
      trayMoved = 0;
      return false;  // the press still reaches the handle, so a tap stays a tap
    }
    case TVU_EVENT_DRAG:
      if (trayGrab < 0) return false;
      // Small movements are swallowed without resizing. Once trayMoved is set, coming back within
      // 6 units of the start still resizes.
      if (!trayMoved && std::fabs(e.y - trayGrab) < kTrayMoveThreshold) return true;
      trayMoved = 1;
      // The press already reached the handle, so the pressed id is dropped once the gesture has
      // become a drag.
      pressedId = 0;
      // Y grows downward, so moving up adds height: a 360-unit tray grabbed at y 700 and dragged
      // to 600 becomes 460. The upper limit is applied later, in layoutCompact().
      trayUserHeight = std::max(kTrayMin, trayGrabHeight + (trayGrab - e.y));
      markLayout();
      return true;
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT: {
      if (trayGrab < 0) return false;
      trayGrab = -1;
      // Without movement the release is passed on, which lets the handle act as a button.
      if (!trayMoved) return false;
      const float h = trayUserHeight;
      trayUserHeight = 0;
      // Settles on a fixed height: 300 gives mode 0, 400 gives mode 1 and 460 already gives mode
      // 2. Clearing trayUserHeight first lets the next layout use that mode's height.
      trayMode = h < kClosedBelow ? 0 : (h < kTrayCompactBelow ? 1 : 2);
      markLayout();
      return true;
    }
    default: return false;
  }
}

}  // namespace tvu
