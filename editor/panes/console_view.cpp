// The console pane's layout, folding, filter, following and what its targets,
// menus and commands do.
#include "editor/panes/console_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/panes/console_words.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Lays out the console pane and turns presses, menus and scrolling into changes of filter, folding
// and scroll position. layout() runs in a fixed order: the bar, whose kind button bounds the
// filter, then the filter, then the rows, then targets for the rows in view. Each target made here
// carries a tag and an index, from which activate() finds the run, line or filter segment again.
// Changes to filter and folding set dirty. The follow flag notes whether the view stands at the
// end, and followEnd() moves it there after rebuilding the rows.
L10nLiteral consoleTitle = l10nLiteral("Console");
L10nLiteral filterLabel = l10nLiteral("Filter");
L10nLiteral goToLine = l10nLiteral("Go to Line");
L10nLiteral clearConsole = l10nLiteral("Clear Console");
L10nLiteral consoleEmpty = l10nLiteral("The console is empty");

constexpr float kFilterGap = 8;       // between the kind button and the filter
constexpr float kHostedEdge = 8;      // the filter's right edge in a hosted pane
constexpr float kFitSlack = 0.5f;     // the segments still fit this much over
constexpr float kLeastMenuButton = 24;
constexpr float kRowsGap = 4;         // between the bar and the first row
constexpr float kContentEnd = 8;      // under the last row
constexpr float kLeastVisible = 8;    // of a row, for it to get targets
constexpr float kLinkInset = 8;
constexpr float kActionsPad = 4;
constexpr uint32_t kPartlyHidden = 1024;
constexpr uint32_t kRunOpen = 16;
constexpr uint32_t kActionExpand = 8;
// Equals kRunOpen, but this one is an action bit and that one a target flag; the two go into
// different fields.
constexpr uint32_t kActionCollapse = 16;

void hashU32(uint64_t* h, uint32_t value) { hashBytes(h, &value, sizeof value); }

}  // namespace

const char* ConsoleView::title() const { return consoleTitle.text(); }

float ConsoleView::barHeight() const {
  if (!hosted()) return GamePane::barHeight();
  // The filter keeps a strip of its own under the window root's pane bar.
  return kit::sizes(density()).segmentedHeight + (touch ? 16 : 8);
}

uint64_t ConsoleView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  hashU32(&h, filter);
  const float scroll = scrollY;
  hashBytes(&h, &scroll, sizeof scroll);
  hashU32(&h, session ? session->consoleGeneration : 0);
  for (uint32_t number : unfolded) hashU32(&h, number);
  // A run's number goes in as it is when unfolded and with its bits turned over when folded.
  // Without that, moving run 3 from one list to the other could leave the key the same.
  for (uint32_t number : folded) hashU32(&h, ~number);
  return h;
}

bool ConsoleView::runFolded(uint32_t run, bool isLast) const { return tvu::runFolded(run, isLast, unfolded, folded); }

kit::Painter ConsoleView::measurer() const { return kit::Painter{nullptr, theme, platform, density()}; }

ConsoleView::Header ConsoleView::header(const kit::Painter& p, uint32_t run, bool open) const {
  return consoleHeader(p, width, session->consoleRuns[run], open);
}

// The third label points into buffer, so buffer must live as long as labels is used. A text too
// long for it is cut to size - 1 bytes and ended with a zero.
void ConsoleView::filterLabels(char* buffer, uint32_t size, const char* labels[3]) const {
  labels[0] = l10nLookup(l10nHash("All"), "All");
  labels[1] = l10nLookup(l10nHash("Output"), "Output");
  const uint32_t count = session ? consoleProblemCount(session->consoleRuns) : 0;
  const std::string problems = consoleFilterLabel(kConsoleProblems, count);
  if (size > 0) {
    const size_t n = std::min<size_t>(problems.size(), size - 1);
    std::memcpy(buffer, problems.data(), n);
    buffer[n] = '\0';
  }
  labels[2] = buffer;
}

void ConsoleView::buildRows() {
  rows.clear();
  rowsTop = barHeight() + kRowsGap;
  if (!session) {
    contentHeight = 0;
    return;
  }
  const ConsoleRowsInput input{width, filter, &unfolded, &folded};
  const float total = consoleRows(measurer(), session->consoleRuns, input, rows);
  // The bar and the gaps count as content, since rowsTop is measured from the pane's top: rows of
  // 200 under a bar of 40 give 44 + 200 + 8 = 252.
  contentHeight = total + rowsTop + kContentEnd;
  // Content that shrank (older runs folding, a clear) never leaves the pane scrolled past its end.
  if (scrollY > std::max(0.0f, contentHeight - height)) setScroll(contentHeight - height);
}

void ConsoleView::layout() {
  float right = 0;
  layoutBar(&right);
  const Target* kind = findTag(kTagKind, 0);
  const float left = kind ? kind->x1 + kFilterGap : kFilterGap;
  if (hosted()) right = width - kHostedEdge;
  layoutFilter(left, right);
  buildRows();
  layoutRowTargets();
}

void ConsoleView::layoutFilter(float left, float right) {
  filterWidth = right - left;
  const kit::Painter p = measurer();
  char buffer[kLabelBuffer];
  const char* labels[kConsoleFilterCount];
  filterLabels(buffer, sizeof buffer, labels);
  float rects[4 * kConsoleFilterCount];
  // This call is for the total width only; the rects it fills are placed at 0, 0 and are filled
  // again once the position is known.
  const float wide = kit::segmentedLayout(p, 0, 0, labels, kConsoleFilterCount, rects, filterWidth);
  const float bar = barSize;
  if (wide <= filterWidth + kFitSlack) {
    // Right-aligned, but the slack may push the start too far: with left 100, right 300 and
    // segments 200.4 wide, 99.6 becomes 100.
    const float x = std::max(right - wide, left);
    const float y = std::floor((bar - kit::sizes(density()).segmentedHeight) / 2);
    kit::segmentedLayout(p, x, y, labels, kConsoleFilterCount, rects, filterWidth);
    for (uint32_t i = 0; i < kConsoleFilterCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "console.filter.%u", i);
      const float* r = rects + 4 * i;
      const int32_t index = targets.add(-1, kRoleRadio, name, labels[i], r[0], r[1], r[2], r[3], kActionPress);
      Target& t = targets.targets[index];
      t.flags = i == filter ? kTargetTogglePresses | kTargetChecked : kTargetTogglePresses;
      setTag(t, kGroupBar, kTagFilterSegment, i);
    }
    return;
  }
  float menuWidth = 0;
  for (const char* label : labels) menuWidth = std::max(menuWidth, std::ceil(form::menuButtonWidth(p, label)));
  // Wide enough for the longest label, so the button keeps its size whichever is chosen. A need of
  // 70 in a room of 50 gives 50, in a room of 10 it gives 24.
  menuWidth = std::max(std::min(menuWidth, filterWidth), kLeastMenuButton);
  const float h = kit::sizes(density()).buttonHeight;
  const float y = std::floor((bar - h) / 2);
  const int32_t index =
      targets.add(-1, kRoleButton, "console.filter", filterLabel.text(), right - menuWidth, y, right, y + h, kActionPress);
  targets.setValue(index, labels[std::min(filter, kConsoleFilterCount - 1)]);
  Target& t = targets.targets[index];
  t.flags = kOpensMenu;
  setTag(t, kGroupBar, kTagFilterMenu, 0);
}

void ConsoleView::layoutRowTargets() {
  if (!session) return;
  const kit::Painter p = measurer();
  const float bar = barSize;
  const float button = consoleButtonHeight(density());
  const float leastLink = touch ? 44 : 24;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  for (const Row& row : rows) {
    const float top = rowTop(row);
    const float visibleTop = std::max(bar, top);
    // With the bar at 40, a row of 24 from 20 shows only 4 and gets no target; a row of 30 shows
    // 10 and gets one from 40 to 50.
    if (top + row.height - visibleTop < kLeastVisible || visibleTop >= height) continue;
    // Targets start at the bar, so a press on the bar never reaches a row under it.
    const uint32_t hidden = top < bar ? kPartlyHidden : 0;
    const game::ConsoleRun& run = session->consoleRuns[row.run];
    char name[48];
    if (row.kind == Row::kHeader) {
      const bool open = !runFolded(run.number, row.run + 1 == session->consoleRuns.size());
      std::snprintf(name, sizeof name, "console.run.%u", run.number);
      const std::string label = runTitle(run);
      // Offers, besides the press, just the one of expand and collapse that would change the run.
      const int32_t index = targets.add(-1, kRoleButton, name, label.c_str(), 0, visibleTop, width, top + row.height,
                                        kActionPress | (open ? kActionCollapse : kActionExpand));
      Target& t = targets.targets[index];
      t.flags = kOpensMenu | (open ? kRunOpen : 0) | hidden;
      setTag(t, kGroupContent, kTagRun, row.run);
      continue;
    }
    const game::ConsoleLine& line = run.lines[row.line];
    // Packs run and line into the target's one index; lineAt() takes them apart again, which holds
    // only while row.line is below kLineStride.
    const uint32_t lineIndex = row.run * kLineStride + row.line;
    if (row.kind == Row::kLine && !line.module.empty() && line.line > 0) {
      const std::string words = sourceWords(line);
      // The right edge is fixed, so the least width grows the link to the left: words of 30 make
      // 38, or 44 on touch.
      const float w = std::max(p.measure(caption, words.c_str()).width + kLinkInset, leastLink);
      std::snprintf(name, sizeof name, "console.source.%u.%u", run.number, row.line);
      const std::string label = sourceLinkLabel(line);
      const float x1 = width - kLinkRight;
      const int32_t index =
          targets.add(-1, kRoleLink, name, label.c_str(), x1 - w, visibleTop, x1, top + row.height, kActionPress);
      Target& t = targets.targets[index];
      t.flags = hidden;
      setTag(t, kGroupContent, kTagSource, lineIndex);
    }
    if (row.kind != Row::kActions || top + kActionsPad < bar) continue;  // buttons never stand under the bar
    const std::string frameText = frameWords(line.firstFrame);
    const std::string show = showFrameLabel(frameText);
    // The same question, width and text that gave this row its height in consoleRows; a different
    // answer would put the second button outside the row.
    const bool stacked = actionsStacked(p, width, frameText);
    const float first = kit::buttonWidth(p, kit::ButtonKind::Secondary, goToLine.text(), kit::Icon::None, false);
    const float second = kit::buttonWidth(p, kit::ButtonKind::Secondary, show.c_str(), kit::Icon::None, false);
    float x = kActionsLeft;
    // If the Show Frame button does not fit even alone from kActionsLeft, both buttons start at 8.
    if (stacked && kActionsLeft + second > width - 8) x = 8;
    const float y = visibleTop + kActionsPad;
    std::snprintf(name, sizeof name, "console.goto.%u.%u", run.number, row.line);
    int32_t index = targets.add(-1, kRoleButton, name, goToLine.text(), x, y, x + first, y + button, kActionPress);
    targets.targets[index].flags = hidden;
    setTag(targets.targets[index], kGroupContent, kTagGoToLine, lineIndex);
    const float x2 = stacked ? x : x + first + kActionsGap;
    const float y2 = stacked ? y + button + 4 : y;
    std::snprintf(name, sizeof name, "console.frame.%u.%u", run.number, row.line);
    index = targets.add(-1, kRoleButton, name, show.c_str(), x2, y2, x2 + second, y2 + button, kActionPress);
    const bool recorded = session->worldAt(line.firstFrame) != nullptr;
    targets.targets[index].flags = hidden | (recorded ? 0u : static_cast<uint32_t>(kTargetDisabled));
    setTag(targets.targets[index], kGroupContent, kTagShowFrame, lineIndex);
  }
}

// The index comes from a target laid out earlier, so its run or line may be out of range by now;
// then the result is null. The pointer leads into the session's own list and is for use at once.
const game::ConsoleLine* ConsoleView::lineAt(uint32_t index) const {
  if (!session) return nullptr;
  const uint32_t run = index / kLineStride;
  const uint32_t line = index % kLineStride;
  if (run >= session->consoleRuns.size() || line >= session->consoleRuns[run].lines.size()) return nullptr;
  return &session->consoleRuns[run].lines[line];
}

void ConsoleView::toggleRun(uint32_t runIndex, uint32_t action) {
  if (runIndex >= session->consoleRuns.size()) return;
  const uint32_t number = session->consoleRuns[runIndex].number;
  const bool wasFolded = runFolded(number, runIndex + 1 == session->consoleRuns.size());
  // Accessibility asks to expand or collapse; a press turns it over.
  if ((action == kActionExpand && !wasFolded) || (action == kActionCollapse && wasFolded)) return;
  // Taking the number out of both lists before adding it to one keeps it in at most one, and once.
  std::erase(unfolded, number);
  std::erase(folded, number);
  (wasFolded ? unfolded : folded).push_back(number);
  follow = false;
  dirty = 1;
}

bool ConsoleView::activate(const Target& target, uint32_t action) {
  // Without a session even the filter and menu targets go to the base pane, so the cases below can
  // use session freely.
  if (!session) return GamePane::activate(target, action);
  const uint32_t index = indexOf(target);
  switch (tagOf(target)) {
    case kTagMore:
      openConsoleMenu(target);
      return true;
    case kTagFilterSegment:
      if (index < kConsoleFilterCount) filter = index;
      dirty = 1;
      return true;
    case kTagFilterMenu:
      openFilterMenu(target);
      return true;
    case kTagRun:
      toggleRun(index, action);
      return true;
    case kTagSource:
    case kTagGoToLine:
      if (const game::ConsoleLine* line = lineAt(index)) requestGoto(line->module.c_str(), line->line, line->column);
      return true;
    case kTagShowFrame:
      if (const game::ConsoleLine* line = lineAt(index)) {
        // The answer that enabled the button at layout may no longer hold when the press comes.
        if (session->worldAt(line->firstFrame) != nullptr) session->showFrame(line->firstFrame);
      }
      return true;
    default:
      return GamePane::activate(target, action);
  }
}

void ConsoleView::openConsoleMenu(const Target& target) {
  const TVUMenuItem items[] = {
      {kMenuClear, 0, TVU_MENU_ENABLED, clearConsole.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuSplitRight, 0, 0, splitRight.text()},
      {kMenuSplitBelow, 0, 0, splitBelow.text()},
      {kMenuChangeView, 0, 0, changeView.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuClosePane, 0, 0, closePane.text()},
  };
  requestMenu(items, static_cast<uint32_t>(std::size(items)), target.x0, target.y1);
}

void ConsoleView::openFilterMenu(const Target& target) {
  char buffer[kLabelBuffer];
  const char* labels[kConsoleFilterCount];
  filterLabels(buffer, sizeof buffer, labels);
  TVUMenuItem items[kConsoleFilterCount];
  for (uint32_t i = 0; i < kConsoleFilterCount; ++i) {
    const auto flags = static_cast<uint16_t>(TVU_MENU_ENABLED | (i == filter ? TVU_MENU_CHECKED : 0));
    // The ids run on from kMenuAll in the order of the filters, which lets menuChosen() get the
    // filter back by subtracting.
    items[i] = TVUMenuItem{kMenuAll + i, 0, flags, labels[i]};
  }
  requestMenu(items, kConsoleFilterCount, target.x0, target.y1);
}

void ConsoleView::menuChosen(uint32_t id) {
  if (id == kMenuClear && session) session->clearConsole();
  if (id >= kMenuAll && id <= kMenuProblems) filter = id - kMenuAll;
  dirty = 1;
}

// Answers 0xFFFFFFFF for a command other than console.clear, 1 when there is something to clear,
// and 0 with an optional reason otherwise. Runs that hold no lines count as an empty console.
uint32_t ConsoleView::commandState(const char* command, const char** reason) const {
  if (!command || std::strcmp(command, "console.clear") != 0) return 0xFFFFFFFFu;
  if (session) {
    for (const game::ConsoleRun& run : session->consoleRuns) {
      if (!run.lines.empty()) return 1;
    }
  }
  if (reason) *reason = consoleEmpty.text();
  return 0;
}

// Counts as the end from one unit before it: content of 500 in a pane of 200 ends at 300, so 299
// follows and 298 does not. Content shorter than the pane makes the bound negative, and an
// unscrolled view follows.
void ConsoleView::scrollMoved() { follow = scrollY >= contentHeight - height - 1; }

bool ConsoleView::event(const TVUEvent& e) {
  const bool handled = GamePane::event(e);
  if (e.kind == TVU_EVENT_SCROLL) follow = scrollY >= contentHeight - height - 1;
  return handled;
}

void ConsoleView::followEnd() {
  // The rows come first because the end depends on contentHeight; they are rebuilt even when the
  // view then stays where it is.
  buildRows();
  // A drag or a fling of the person's own keeps its place.
  if (scroller.tracking || scrolling()) return;
  const float end = std::max(0.0f, contentHeight - height);
  if (end != scrollY) {
    setScroll(end);
    relayout();  // only visible rows have targets
  }
}

}  // namespace tvu
