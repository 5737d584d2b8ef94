// The game pane's life with its session: attaching, ticking and asking for
// frames, laying out again when the layout key moves, and the go-to request.
#include "editor/panes/game_pane.h"

#include <iterator>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

constexpr const char* kDefaultModule = "main";

}  // namespace

float GamePane::barHeight() const { return hosted() ? 0 : kit::sizes(density()).barHeight; }

bool GamePane::wantsFrame() {
  if (!session) return false;
  if (session->state == game::kRunning) return true;
  return session->generation != seenGeneration || session->consoleGeneration != seenConsole;
}

void GamePane::attachGame(game::Session* s) {
  if (s == session) return;
  session = s;
  seenGeneration = 0;
  seenConsole = 0;
  layoutHash = 0;
  markLayout();
}

uint64_t GamePane::currentLayoutKey() const {
  // The bytes in memory order: little-endian on every machine the editor runs on.
  uint64_t h = kFnvOffsetBasis;
  const float w = width;
  const float hgt = height;
  const uint8_t d = touch;
  const uint64_t own = layoutKey();
  hashBytes(&h, &w, sizeof w);
  hashBytes(&h, &hgt, sizeof hgt);
  hashBytes(&h, &d, sizeof d);
  hashBytes(&h, &own, sizeof own);
  return h;
}

void GamePane::begin(double now) {
  if (session) session->tick(now);
  const float bar = barHeight();
  // A bar that changed height (hosted, density) moves everything under it.
  const bool barMoved = bar != barSize;
  barSize = bar;
  if (barMoved || currentLayoutKey() != layoutHash) relayout();
  if (session) {
    seenGeneration = session->generation;
    seenConsole = session->consoleGeneration;
  }
}

void GamePane::laidOut() {
  const bool scrolling = scrolls();
  for (uint32_t i = 0; i < targets.count; ++i) {
    Target& t = targets.targets[i];
    t.scrolls = scrolling && groupOf(t) == kGroupContent ? 1 : 0;
  }
  // The bar stays put while the content scrolls under it, and a press on the
  // bar never reaches content that has scrolled there.
  if (scrolling) targets.bandTop = contentTop();
  layoutHash = currentLayoutKey();
  dirty = 1;
}

void GamePane::relayout() {
  targets.clear();
  contentHeight = 0;
  layout();
  laidOut();
  if (hoveredId && targets.find(hoveredId) < 0) hoveredId = 0;
  if (pressedId && targets.find(pressedId) < 0) {
    pressedId = 0;
    pressedInside = 0;
  }
  if (focusId && targets.find(focusId) < 0) focusId = 0;
  rehover();
}

void GamePane::finish() {
  frame.goto_serial = gotoSerial;
  frame.goto_line = gotoLine;
  frame.goto_column = gotoColumn;
  frame.goto_module = gotoModule.c_str();
}

void GamePane::requestGoto(const char* module, uint32_t line, uint32_t column) {
  gotoModule = module && *module ? module : kDefaultModule;
  gotoLine = line > 0 ? line - 1 : 0;
  gotoColumn = column > 0 ? column - 1 : 0;
  gotoSerial = ++requestSerial;
  dirty = 1;
}

const Target* GamePane::findTag(uint32_t tag, uint32_t index) const {
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (tagOf(t) == tag && indexOf(t) == index) return &t;
  }
  return nullptr;
}

void GamePane::openMore(const Target& target) {
  const TVUMenuItem rows[] = {
      {kMenuSplitRight, 0, 0, splitRight.text()},
      {kMenuSplitBelow, 0, 0, splitBelow.text()},
      {kMenuChangeView, 0, 0, changeView.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuClosePane, 0, 0, closePane.text()},
  };
  requestMenu(rows, static_cast<uint32_t>(std::size(rows)), target.x0, target.y1);
}

bool GamePane::activate(const Target& target, uint32_t) {
  const uint32_t tag = tagOf(target);
  if (tag != kTagKind && tag != kTagMore) return false;
  openMore(target);
  return true;
}

}  // namespace tvu
