// The window root's frames and its game sync: the toolbar band, the pane bars
// and the dividers as retained layers keyed by what they show; the game's run
// state, shown frame, pick, own writes and file changes mirrored into the shared
// project session; and the open requests of pane views turned into actions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/chrome/chrome.h"
#include "editor/chrome/chrome_game.h"
#include "editor/project/game_handle.h"
#include "editor/window/command_table.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

// Each frame is drawn in two passes: build handles the toolbar, pane bars, dividers and compact
// strip, and buildTop handles what lies above them, such as the tray, menu, hint card and picker.
// A retained layer is redrawn only when its key changes, so any state a draw method reads must
// also be hashed into that layer's key. syncGame works by comparison: it holds the game's values
// against copies kept from the last sync and updates the project session, queues an action or
// marks the layout only where they differ. setGame primes those copies before it syncs.
constexpr uint32_t kToolbarLayer = kGroupToolbar;
constexpr uint32_t kDividerLayer = 3;
constexpr uint32_t kCompactLayer = 4;
constexpr uint32_t kTrayLayer = 998;
constexpr uint32_t kDockLayer = 1002;
constexpr const char* kWorkspacePrefix = "workspace:";
constexpr const char* kReadMeCommand = "help.read-me";

}  // namespace

// A slot whose stored generation lags behind the session's asks for a frame; build then stores the
// new generation, so the same change does not keep asking.
bool Chrome::wantsFrame() {
  // The card moves off controls that a pane's view added, removed or scrolled under it.
  if (hintKind != 0 && !needsLayout && paneViewsKey() != hintPanesKey) markLayout();
  if (top->needsFrame() || peekLive()) return true;
  if (compact && trayHiddenChanged()) return true;
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (slots[i].generation != session.generationFor(paneKindInfo(slots[i].kind)->follows)) return true;
  }
  return false;
}

// Generations, tray and peek are brought up to date before the first layer key is computed, so the
// keys already reflect those changes.
void Chrome::build(double now) {
  if (hintKind != 0 && paneViewsKey() != hintPanesKey) markLayout();
  for (uint32_t i = 0; i < slots.count; ++i) {
    const uint32_t g = session.generationFor(paneKindInfo(slots[i].kind)->follows);
    if (g != slots[i].generation) {
      slots[i].generation = g;
      slots[i].view->dirty = 1;
    }
  }
  // A modal of the compact pane's view hides the tray; the tray's own layout follows it.
  if (compact && ((trayTools() != nullptr) != (trayRect[3] > trayRect[1]) || trayHiddenChanged())) {
    // Reached when the tray's rectangle disagrees with trayTools(), either tools without a height
    // or a height without tools, or when its hidden state changed.
    dirty = 1;
    markLayout();
  }
  // The peek shows the game live: it advances with the window's frames while its preview is folded.
  if (peekPane != 0 && game) tvu_game_tick(game, now);
  // The peek follows the caret while the person types; its target moves with it.
  if (keyboardMode() == 2 && keyboardFolds()) {
    // layoutPeek works on peekPane and peek in place, so the old values are kept here and the
    // layout is marked only if the pane or the rectangle really moved. Marking it without the
    // comparison would ask for a new layout on every frame while typing.
    const uint32_t oldPane = peekPane;
    float old[4];
    std::copy(peek, peek + 4, old);
    layoutPeek(-1);
    if (peekPane != oldPane || std::memcmp(old, peek, sizeof peek) != 0) markLayout();
  }
  const float toolbarClip[4] = {0, 0, width, toolbarHeight};
  bool fresh = false;
  // The one `fresh` flag is reused for the layers below, which relies on retained() setting it on
  // each call.
  CommandBuffer& toolbarLayer = retained(kToolbarLayer, toolbarKey(), 0, toolbarClip, &fresh);
  if (fresh) drawToolbar(toolbarLayer);

  for (uint32_t i = 0; i < slots.count; ++i) {
    const PaneSlot& s = slots[i];
    if (!s.placed) continue;
    // Pane rectangles hold left, top, right, bottom, while a clip holds x, y, width, height. A bar
    // from 40 to 68 over content ending at 500 gives a clip 460 high, covering bar and content
    // together.
    const float clip[4] = {s.bar[0], s.bar[1], s.bar[2] - s.bar[0], s.content[3] - s.bar[1]};
    CommandBuffer& bar = retained(kGroupPaneBase + i, paneBarKey(i), 0, clip, &fresh);
    if (fresh) drawPaneBar(bar, i);
  }

  if (dividers.count > 0) {
    uint64_t k = kFnvOffsetBasis;
    for (uint32_t i = 0; i < dividers.count; ++i) {
      // Only the line and the fixed flag of a divider count here; a change to another of its
      // fields does not redraw the layer by itself.
      hashBytes(&k, dividers[i].line, sizeof dividers[i].line);
      hashBytes(&k, &dividers[i].fixed, 1);
    }
    hashBytes(&k, &dark, 1);
    hashBytes(&k, &touch, 1);
    // The dividers share one layer, so a change of drag, hover or focus on one of them redraws
    // them all.
    hashBytes(&k, &dividerDrag, sizeof dividerDrag);
    hashBytes(&k, &dividerHover, sizeof dividerHover);
    hashBytes(&k, &focusId, sizeof focusId);
    CommandBuffer& lines = retained(kDividerLayer, k, 0, nullptr, &fresh);
    if (fresh) drawDividers(lines);
  }
  if (compact) {
    uint64_t k = kFnvOffsetBasis;
    hashBytes(&k, tabsRect, sizeof tabsRect);
    hashBytes(&k, &compactPane, sizeof compactPane);
    hashBytes(&k, &dark, 1);
    const uint64_t interaction = interactionKey(kCompactLayer);
    hashBytes(&k, &interaction, sizeof interaction);
    // The kinds are hashed in slot order, so two panes trading places also changes the key.
    for (uint32_t i = 0; i < slots.count; ++i) hashBytes(&k, &slots[i].kind, 1);
    CommandBuffer& strip = retained(kCompactLayer, k, 0, nullptr, &fresh);
    if (fresh) drawCompact(strip);
  }
}

// A part whose condition is false asks for no layer in this pass. A menu handed to the host is
// skipped too, since the host shows it.
void Chrome::buildTop(ChromeTop& overlay) {
  if (trayRect[3] > trayRect[1]) {
    uint64_t k = kFnvOffsetBasis;
    hashBytes(&k, trayRect, sizeof trayRect);
    hashBytes(&k, &trayMode, sizeof trayMode);
    hashBytes(&k, &trayTool, sizeof trayTool);
    hashBytes(&k, &trayIsHidden, 1);
    hashBytes(&k, &menuOpen, 1);
    hashBytes(&k, &picker.open, 1);
    hashBytes(&k, &dark, 1);
    // The tray borrows the compact strip's interaction key, so a change in that key redraws the
    // strip and the tray alike.
    const uint64_t interaction = interactionKey(kCompactLayer);
    hashBytes(&k, &interaction, sizeof interaction);
    bool fresh = false;
    CommandBuffer& layer = overlay.retained(kTrayLayer, k, 0, nullptr, &fresh);
    if (fresh) drawTray(layer);
  }
  drawPeek(overlay);
  if (menuOpen && !menuHosted) {
    uint64_t k = kFnvOffsetBasis;
    hashBytes(&k, &menuHighlight, sizeof menuHighlight);
    hashBytes(&k, &subRow, sizeof subRow);
    hashBytes(&k, &subHighlight, sizeof subHighlight);
    hashBytes(&k, menuBox, sizeof menuBox);
    hashBytes(&k, subBox, sizeof subBox);
    hashBytes(&k, &barMenu, sizeof barMenu);
    hashBytes(&k, &menuSource, sizeof menuSource);
    hashBytes(&k, &hoveredId, sizeof hoveredId);
    hashBytes(&k, &focusId, sizeof focusId);
    hashBytes(&k, &dark, 1);
    // The whole title buffer is hashed, not just its text. That works because addMenuRow starts
    // from a zeroed row, which keeps leftover bytes out of the key.
    for (uint32_t i = 0; i < menuRowList.count; ++i) hashBytes(&k, menuRowList[i].title, sizeof menuRowList[i].title);
    bool fresh = false;
    CommandBuffer& layer = overlay.retained(kGroupMenu, k, 0, nullptr, &fresh);
    if (fresh) drawMenu(layer);
  }
  if (hintKind != 0) {
    bool fresh = false;
    CommandBuffer& layer = overlay.retained(kGroupHint, hintKey(), 0, nullptr, &fresh);
    if (fresh) drawHint(layer);
  }
  drawNews(overlay);
  if (picker.open) {
    uint64_t k = kFnvOffsetBasis;
    hashBytes(&k, &picker.splitMode, 1);
    hashBytes(&k, &picker.pane, sizeof picker.pane);
    hashBytes(&k, picker.anchor, sizeof picker.anchor);
    hashBytes(&k, picker.size, sizeof picker.size);
    hashBytes(&k, picker.query, sizeof picker.query);
    hashBytes(&k, &picker.highlight, sizeof picker.highlight);
    hashBytes(&k, &picker.wide, 1);
    hashBytes(&k, &picker.headerHeight, sizeof picker.headerHeight);
    hashBytes(&k, &hoveredId, sizeof hoveredId);
    hashBytes(&k, &pressedId, sizeof pressedId);
    hashBytes(&k, &focusId, sizeof focusId);
    hashBytes(&k, &dark, 1);
    hashBytes(&k, &platformKind, sizeof platformKind);
    bool fresh = false;
    CommandBuffer& layer = overlay.retained(kGroupPicker, k, 0, nullptr, &fresh);
    if (fresh) drawPicker(layer);
  }
  // The dock mark has no key: it is drawn again on each pass while a drag is under way.
  if (dockSlot >= 0 && dockStarted) drawDock(overlay.volatileLayer(kDockLayer, 0, nullptr));
}

void Chrome::setGame(TVUGame* handle) {
  game = handle;
  if (game && touch) sessionOf(game)->touchScreen = 1;
  // The cursors and counters start at the new game's present values, so the sync below treats only
  // later operations and saves as news. A null game resets them to zero.
  fileOpCursor = game ? sessionOf(game)->projectFiles().journalEnd() : 0;
  derivedRenameCursor = game ? sessionOf(game)->derivedRenameCount : 0;
  sessionWrites = game ? sessionOf(game)->storageSaves : 0;
  game::Session* g = game ? sessionOf(game) : nullptr;
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (showsGame(slots[i].viewKind)) slots[i].view->attachGame(g);
  }
  // Parked views are attached as well, or they would return to a slot still holding the previous
  // session. With no game, both groups receive null.
  for (uint32_t i = 0; i < parked.count; ++i) {
    if (showsGame(parked[i].viewKind)) parked[i].view->attachGame(g);
  }
  if (dropTabsWithoutFiles()) layoutChanged(false);
  syncGame();
  markLayout();
}

void Chrome::syncGame() {
  // Requests are taken before the game check, so panes can open help or files with no game
  // attached.
  for (uint32_t i = 0; i < slots.count; ++i) takeRequests(i);
  if (!game) return;
  game::Session& g = *sessionOf(game);
  syncFiles();
  // Any number of saves since the last sync queues one action: a counter going from 5 to 8 is
  // reported once.
  if (g.storageSaves != sessionWrites) {
    sessionWrites = g.storageSaves;
    queue(kActionFilesChanged, 0, 0, nullptr, nullptr);
  }
  if (g.windowed != windowed) {
    windowed = g.windowed;
    markLayout();
  }
  // States other than running and paused are folded into stopped, so moving between two of those
  // does not count as a change.
  const uint32_t state = g.state == game::kRunning || g.state == game::kPaused ? g.state : kRunStopped;
  const uint8_t codeChanged = g.flags() & 1;
  if (state != session.runState || codeChanged != session.codeChanged) {
    session.setRunState(state);
    session.codeChanged = codeChanged;
    // hasRun latches here; a later stop does not clear it.
    if (state != kRunStopped) hasRun = 1;
    markLayout();
  }
  const int shown = gameShownFrame(game);
  // While live, shown is -1 and the session gets the game's own frame. With the game at frame 300
  // and frame 120 shown, it gets 120.
  session.setFrame(shown < 0 ? g.frame : static_cast<uint32_t>(shown));

  uint64_t mask = 0;
  uint32_t bit = 0;
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (!slots[i].placed) continue;
    const PaneKindRow* row = paneKindInfo(slots[i].kind);
    // Bits are numbered on through the placed panes: if the first has three actions they use bits
    // 0 to 2, and the second pane starts at bit 3. Actions past the 64th are not tracked, so their
    // refusal alone does not mark the layout.
    for (uint32_t a = 0; a < row->actionCount && bit < 64; ++a, ++bit) {
      if (refusal(commandFind(row->actions[a].command)) != nullptr) mask |= uint64_t{1} << bit;
    }
  }
  if (mask != barRefusals) {
    barRefusals = mask;
    markLayout();
  }
  if (g.filesGeneration != fileGeneration) {
    fileGeneration = g.filesGeneration;
    for (uint32_t i = 0; i < slots.count; ++i) {
      if (!slots[i].placed) continue;
      // The cached row count must be read before usesFor runs, since that call may refresh the
      // cache. Only the counts are compared, so a change that leaves the number of uses equal does
      // not mark the layout.
      size_t held = 0;
      for (const UsesEntry& e : usesCache) {
        if (e.pane == slots[i].id) held = e.rows.size();
      }
      const std::vector<AssetUse>* now = usesFor(i);
      if ((now ? now->size() : 0) != held) markLayout();
    }
  }
  const uint64_t picked = gamePicked(game);
  if (picked != session.pickedId) {
    session.pick(static_cast<uint32_t>(picked), "");
    markLayout();
  }
}

// Carries out at most one pending request of the slot's view. A handled request is cleared before
// its action runs; an unknown kind is left pending.
void Chrome::takeRequests(uint32_t slotIndex) {
  PaneSlot& s = slots[slotIndex];
  View& v = *s.view;
  // The count includes the closing zero, so a count of 1 is an empty name.
  if (v.openSerial == 0 || v.openName.count <= 1) return;
  char name[kRequestNameBytes];
  char target[kRequestTargetBytes];
  // The texts are copied to the stack because the actions below may replace the slots and, with
  // them, the view that owns the strings.
  std::snprintf(name, sizeof name, "%s", v.openName.data);
  std::snprintf(target, sizeof target, "%s", v.openTarget.count ? v.openTarget.data : "");
  const uint32_t kind = v.openKind;
  const int32_t pane = static_cast<int32_t>(s.id);
  const int32_t viewKind = s.viewKind;
  const auto take = [&v] {
    v.openSerial = 0;
    v.openKind = 0;
  };
  // Everything below may change the slots; `s` and `v` are not used after it.
  switch (kind) {
    case kRequestHelp:
      if (std::strncmp(name, kWorkspacePrefix, std::strlen(kWorkspacePrefix)) == 0) {
        take();
        // "workspace:code" looks up the key "code". An unknown key gives a negative index, and the
        // request is used up without effect.
        const int w = workspaceByKey(name + std::strlen(kWorkspacePrefix));
        if (w >= 0) applyWorkspace(static_cast<uint32_t>(w));
      } else if (viewKind != 70) {
        // For view kind 70 this branch is skipped and take() is not called, so its help request
        // stays in the view.
        take();
        showHelp(name, false);
      }
      break;
    case kRequestFile:
      take();
      openFile(name, target);
      break;
    case kRequestNewAsset:
      take();
      queue(kActionCommand, pane, 0, "file.new-asset", name);
      break;
    case kRequestSoundEffect:
      take();
      showSoundEffect(name, target, static_cast<uint32_t>(pane));
      break;
    case kRequestGameWindow:
      take();
      queue(kActionCommand, pane, 0, "run.open-game-window", nullptr);
      break;
    case kRequestMechanics:
      take();
      if (!commandFlag("file.mechanics")) queue(kActionCommand, pane, 0, "file.mechanics", name);
      break;
    case kRequestCommand: {
      take();
      const size_t n = std::strlen(kReadMeCommand);
      // "help.read-me" passes null and "help.read-me:intro" passes "intro". A longer name such as
      // "help.read-me2" fails the check on the next character and is queued as an ordinary
      // command.
      if (std::strncmp(name, kReadMeCommand, n) == 0 && (name[n] == 0 || name[n] == ':')) {
        showReadMe(true, name[n] == ':' ? name + n + 1 : nullptr);
      } else if (std::strcmp(name, "guide.close") == 0) {
        closeGuide(static_cast<uint32_t>(pane));
      } else {
        queue(kActionCommand, pane, 0, name, nullptr);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tvu
