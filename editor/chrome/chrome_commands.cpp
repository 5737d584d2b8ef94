// Commands asked of the window root: whether each may run now (and why not),
// carrying out the window's own (workspaces, panes, tools, text size, help, time
// travel, run) and handing the rest to the game session and the host.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/chrome/chrome_game.h"
#include "editor/project/game_handle.h"
#include "editor/window/command_table.h"
#include "editor/window/pane_kinds.h"
#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// The text size stays within these two bounds: refusal turns the command away at a bound, and
// performRow clamps what it stores.
constexpr int32_t kCodeFontMin = 10;
constexpr int32_t kCodeFontMax = 32;
// These shares are the part of the whole layout that ensurePane gives a newly docked pane; a pane
// that already exists keeps its size.
constexpr double kFilesShare = 0.17;
constexpr double kConsoleShare = 0.3;
constexpr double kPreviewShare = 0.38;
// The find pane asks for this share of the window but never less than the minimum, so in a window
// narrower than about 1059 the minimum of 180 decides.
constexpr float kFindWidthShare = 0.17f;
constexpr float kFindWidthMin = 180;
// Bounds for the find pane's part of the main pane's own width, so neither of the two is squeezed
// away; the fallback serves when no width is known.
constexpr double kBesideMainMin = 0.05;
constexpr double kBesideMainMax = 0.45;
constexpr double kBesideMainFallback = 0.3;
// Text after this prefix is a free search, so such a name has no fixed row in the command table
// and perform takes it before the lookup.
constexpr const char* kHelpSearch = "help.search:";

L10nLiteral onlyOnePane = l10nLiteral("There is only one pane");
L10nLiteral noRoom = l10nLiteral("No room for another pane");
L10nLiteral onlyEditorMain = l10nLiteral("Only an editor pane can be the main one");
L10nLiteral alreadyMain = l10nLiteral("This pane is the main one");
L10nLiteral noTab = l10nLiteral("No tab to close");
L10nLiteral workspaceOwn = l10nLiteral("The layout is the workspace's own");
L10nLiteral notRunning = l10nLiteral("The game isn't running");
L10nLiteral pickValue = l10nLiteral("Pick a value in the Inspector's Values tab");
L10nLiteral isLive = l10nLiteral("The game is live");
L10nLiteral largest = l10nLiteral("The code is as large as it gets");
L10nLiteral smallest = l10nLiteral("The code is as small as it gets");
L10nLiteral notSaved = l10nLiteral("Not saved yet");
L10nLiteral noReadMe = l10nLiteral("This project has no Read Me");
L10nLiteral openImage = l10nLiteral("Open an image to export it");
L10nLiteral notHere = l10nLiteral("Not here");
L10nLiteral consoleEmpty = l10nLiteral("The console is empty");

bool startsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }
bool isAny(const char* name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [name](const char* n) { return is(name, n); });
}

// Runs that printed nothing do not count, so a console holding only empty runs is still empty.
bool consoleHasLine(game::Session& g) {
  return std::any_of(g.consoleRuns.begin(), g.consoleRuns.end(), [](const game::ConsoleRun& r) { return !r.lines.empty(); });
}

}  // namespace

// Null means the command may run. Anything else is a refusal, and an empty string is a refusal
// without words, so callers must test the pointer and not the text. The rules run from the special
// to the general, and the first that applies decides.
const char* Chrome::refusal(int32_t row) const {
  if (row < 0 || static_cast<uint32_t>(row) >= commandCount() || !commandHere(static_cast<uint32_t>(row), platformKind)) {
    return "";
  }
  // This comes before all the other rules, so an undo offered by the host is allowed even where
  // the focused view would refuse it.
  if (hostUndoes(row)) return nullptr;
  const CommandRow& c = commandAt(static_cast<uint32_t>(row));
  const char* name = c.name;
  const uint32_t panes = layout_.paneCount();
  const Pane* focusedPane = layout_.pane(layout_.focused);
  if (isAny(name, {"pane.close", "pane.maximize", "pane.focus-next", "pane.move-to"}) && panes < 2) {
    return onlyOnePane.text();
  }
  // At the limit a split is refused here, before any new leaf is made.
  if (isAny(name, {"pane.split-right", "pane.split-below", "pane.split-right-with"}) && panes >= kLayoutPanesMax) {
    return noRoom.text();
  }
  if (is(name, "pane.make-main")) {
    if (!focusedPane || !paneKindIsDocument(focusedPane->kind)) return onlyEditorMain.text();
    if (focusedPane->main) return alreadyMain.text();
  }
  if (is(name, "pane.close-tab") && (!focusedPane || focusedPane->tabCount == 0)) return noTab.text();
  // With no change against the workspace's layout there is nothing to store and nothing to put
  // back.
  if (isAny(name, {"workspace.update", "workspace.reset"}) && !workspaces.changed(layout_)) return workspaceOwn.text();
  if (isAny(name, {"run.stop", "run.pause", "run.restart"}) && session.runState == kRunStopped) {
    // A game an error stopped can be started again: the first wish after an error.
    const bool failed = game && sessionOf(game)->state == game::kFailed;
    // After an error only the restart gets past this rule; stop and pause are still refused, since
    // nothing is running.
    if (!failed || !is(name, "run.restart")) return notRunning.text();
  }
  // An empty name means that no value is picked, so there are no changes to step between. With no
  // game this rule does not apply and the later ones decide.
  if (isAny(name, {"time.previous-change", "time.next-change"}) && game && gamePickedValue(game)[0] == 0) {
    return pickValue.text();
  }
  if (is(name, "time.live") && game && !gameShowsPast(game)) return isLive.text();
  // The comparisons include the bound and go beyond it, so a stored size outside the range also
  // refuses a further step outwards.
  if (is(name, "view.text-bigger") && prefs::codeFontSize(touch) >= kCodeFontMax) return largest.text();
  if (is(name, "view.text-smaller") && prefs::codeFontSize(touch) <= kCodeFontMin) return smallest.text();
  if (is(name, "file.show-in-finder") && projectKind == 0) return notSaved.text();
  // Refused without a reason, as is the install command below.
  if (is(name, "app.check-updates") && !canCheckUpdates) return "";
  if (is(name, "app.install") && !canInstall) return "";
  if (is(name, "help.read-me") && paneServices().readMeName(game ? sessionOf(game) : nullptr, l10nLocaleCode()).empty()) {
    return noReadMe.text();
  }
  if (is(name, "file.export-sprite")) {
    const int32_t f = focusedSlot();
    // The focused slot must exist, be placed and hold a view of kind 7 before its view is asked;
    // performRow looks for the same kind when it carries the command out.
    if (f < 0 || !slots[static_cast<uint32_t>(f)].placed || slots[static_cast<uint32_t>(f)].viewKind != 7) {
      return openImage.text();
    }
    // The reason is filled in beforehand, so a view that refuses without naming one still leaves a
    // text to show.
    const char* reason = notHere.text();
    return slots[static_cast<uint32_t>(f)].view->commandState(name, &reason) ? nullptr : reason;
  }
  // From here on only commands carried out by a pane remain; the window's and the others have
  // passed all their rules.
  if (c.handler != kHandlerPane) return nullptr;

  const bool console = startsWith(name, "console.");
  const bool preview = startsWith(name, "preview.");
  // Console commands are decided by a console pane and preview commands by a preview pane,
  // wherever the focus is; other commands are decided by the focused pane. The loop does not stop
  // at a match, so the last placed one decides.
  const PaneSlot* decider = nullptr;
  for (uint32_t i = 0; i < slots.count; ++i) {
    const PaneSlot& s = slots[i];
    if (!s.placed) continue;
    if (console ? s.kind == kPaneConsole : preview ? s.kind == kPanePreview : s.id == layout_.focused) decider = &s;
  }
  // A placeholder knows no commands, so it leaves the decision to the rules below.
  if (decider && decider->viewKind != kPlaceholderSlotKind) {
    const char* reason = notHere.text();
    return decider->view->commandState(name, &reason) ? nullptr : reason;
  }
  // Without a view to ask, a console command needs a game with at least one printed line, a
  // preview command is refused, and the rest are allowed.
  if (console && (!game || !consoleHasLine(*sessionOf(game)))) return consoleEmpty.text();
  if (preview) return notHere.text();
  return nullptr;
}

// A non-empty title from the host is the sign that it has something to undo; only the undo row is
// affected.
bool Chrome::hostUndoes(int32_t row) const {
  if (hostUndoTitle[0] == 0 || row < 0 || static_cast<uint32_t>(row) >= commandCount()) return false;
  return is(commandAt(static_cast<uint32_t>(row)).name, "edit.undo");
}

bool Chrome::commandChecked(int32_t row) const {
  if (row < 0 || static_cast<uint32_t>(row) >= commandCount()) return false;
  const char* name = commandAt(static_cast<uint32_t>(row)).name;
  if (startsWith(name, "workspace.")) {
    const int w = workspaceByKey(name + std::strlen("workspace."));
    // The ending of a name that is no workspace key gives a negative index, so that row is never
    // checked.
    return w >= 0 && static_cast<uint32_t>(w) == workspaces.workspace;
  }
  // Checked while any pane is maximized, not just the focused one, because performing the command
  // then restores the layout.
  if (is(name, "pane.maximize")) return layout_.maximized != 0;
  return false;
}

bool Chrome::perform(const char* name) {
  if (name && startsWith(name, kHelpSearch)) {
    // For example "help.search:sprite" becomes the help target "search:sprite".
    const std::string target = std::string("search:") + (name + std::strlen(kHelpSearch));
    showHelp(target.c_str(), true);
    return true;
  }
  return performRow(commandFind(name));
}

// Returns whether the command was carried out. The refusal is asked again here, so a caller need
// not have asked first, and the code below may rely on its rules. A refused command leaves its
// reason in lastReason.
bool Chrome::performRow(int32_t row) {
  closeMenu();
  const char* reason = refusal(row);
  if (reason) {
    lastReason = reason;
    return false;
  }
  lastReason = "";
  const CommandRow& c = commandAt(static_cast<uint32_t>(row));
  const char* name = c.name;
  // Taken once up front, since several branches below move the focus or change the layout.
  const uint32_t g = layout_.focused;
  // Commands that are not the window's own go to the game session and are then queued for the
  // host, whether or not the session knew them.
  if (c.handler != kHandlerWindow) {
    if (is(name, "run.restart")) {
      // The restart runs the current code, so the note of changed code is dropped before the game
      // starts.
      session.codeChanged = 0;
      markLayout();
    }
    if (is(name, "file.export-sprite")) {
      for (uint32_t i = 0; i < slots.count; ++i) {
        if (slots[i].placed && slots[i].id == g && slots[i].viewKind == 7) paneServices().spritePerform(*slots[i].view, name);
      }
    }
    gameCommand(name);
    queue(kActionCommand, static_cast<int32_t>(g), 0, name, nullptr);
    return true;
  }

  if (startsWith(name, "workspace.")) {
    const int w = workspaceByKey(name + std::strlen("workspace."));
    // Update and reset share the prefix with the workspace keys, so they are told apart by name
    // only when no key matches.
    if (w >= 0) {
      applyWorkspace(static_cast<uint32_t>(w));
    } else if (is(name, "workspace.update")) {
      workspaces.update(layout_);
      queue(kActionWorkspacesChanged, 0, 0, nullptr, nullptr);
      markLayout();
    } else if (is(name, "workspace.reset")) {
      workspaces.reset(layout_);
      // False goes with layouts that come from a workspace, as in applyWorkspace; edits made by
      // hand pass true.
      layoutChanged(false);
    }
  } else if (is(name, "run.run")) {
    run();
  } else if (is(name, "pane.split-right") || is(name, "pane.split-below")) {
    const Pane* p = layout_.pane(g);
    // The new pane starts with the same kind as the one being split.
    if (p && layout_.split(g, is(name, "pane.split-right") ? kSplitSideBySide : kSplitStacked, p->kind)) {
      layoutChanged(true);
    }
  } else if (is(name, "pane.maximize")) {
    // A toggle: with any pane maximized the command clears that, otherwise it maximizes the
    // focused one.
    if (layout_.setMaximized(layout_.maximized ? 0 : g)) layoutChanged(true);
  } else if (is(name, "pane.close")) {
    if (layout_.close(g)) layoutChanged(true);
  } else if (is(name, "pane.focus-next")) {
    const int i = layout_.indexOf(g);
    const uint32_t n = layout_.paneCount();
    // The remainder wraps from the last pane to the first: with three panes, index 2 gives 3 % 3 =
    // 0. It cannot divide by zero, as refusal demands two panes.
    focusPane(layout_.paneAt(static_cast<uint32_t>(i + 1) % n)->id);
  } else if (is(name, "pane.make-main")) {
    if (layout_.makeMain(g)) layoutChanged(true);
  } else if (is(name, "pane.close-tab")) {
    const Pane* p = layout_.pane(g);
    if (p && p->tabCount > 0 && layout_.closeTab(g, p->tab)) layoutChanged(true);
  } else if (is(name, "view.show-files") || is(name, "edit.find-in-project") || is(name, "view.show-console")) {
    // The count before and after tells whether a pane was added; merely moving the focus to an
    // existing one is no change of layout.
    const uint32_t before = layout_.paneCount();
    uint32_t id = 0;
    if (is(name, "view.show-files")) {
      id = ensurePane(kPaneFiles, kDockLeft, kFilesShare);
    } else if (is(name, "edit.find-in-project")) {
      id = ensureBesideMain(kPaneFind, std::max(kFindWidthShare * width, kFindWidthMin));
    } else {
      id = ensurePane(kPaneConsole, kDockBottom, kConsoleShare);
    }
    if (layout_.paneCount() != before) layoutChanged(true);
    // The id is 0 when the layout is full and has no pane of that kind; the focus then stays where
    // it was.
    if (id) {
      layout_.setFocused(id);
      // The compact window has to switch to the pane as well, or the focus would go to one that is
      // not in view.
      if (compact) compactPane = id;
      markLayout();
      // Whatever the person types next is the search.
      View* view = is(name, "edit.find-in-project") ? paneView(id) : nullptr;
      if (view) view->openAt("", "find.query");
    }
  } else if (is(name, "view.text-bigger") || is(name, "view.text-smaller")) {
    const int32_t size = prefs::codeFontSize(touch) + (is(name, "view.text-bigger") ? 1 : -1);
    // The clamp matters for a stored size outside the range: from 40, one step smaller gives 39,
    // which is stored as 32.
    prefs::set(prefs::kRowCodeFontSize, std::clamp(size, kCodeFontMin, kCodeFontMax));
    dirty = 1;
  } else if (is(name, "help.read-me")) {
    showReadMe(true, nullptr);
  } else if (is(name, "help.whats-new")) {
    showWhatsNew();
  } else if (is(name, "help.tavlo-help")) {
    showHelp("", true);
  } else if (is(name, "help.reference")) {
    showHelp("reference/tavlo", true);
  } else if (startsWith(name, "time.")) {
    // Time commands of the window end at the session; unlike those in the branch above, they are
    // not queued for the host.
    gameCommand(name);
  } else if (is(name, "pane.change-view") || is(name, "pane.split-right-with")) {
    openPicker(layout_.focused, is(name, "pane.split-right-with"));
  } else if (is(name, "pane.move-to")) {
    const int32_t s = slotOf(g);
    const PaneSlot* slot = s >= 0 ? &slots[static_cast<uint32_t>(s)] : nullptr;
    // The menu opens at the lower left corner of the pane's bar, or at the origin when the pane
    // has no slot.
    openMoveTo(g, slot ? slot->bar[0] : 0, slot ? slot->bar[3] : 0);
  } else if (!startsWith(name, "pane.")) {
    // Other window commands go to the host, while an unmatched pane command ends here without
    // effect.
    queue(kActionCommand, static_cast<int32_t>(g), 0, name, nullptr);
  }
  return true;
}

// Returns false without a game or for a name the session does not handle. Each command it does
// handle ends in syncGame, so the window catches up with the session at once.
bool Chrome::gameCommand(const char* name) {
  if (!game || !name) return false;
  game::Session& g = *sessionOf(game);
  if (is(name, "run.run") || is(name, "run.restart")) {
    g.run(-1);
    // Runs and restarts both count as a run.
    session.runs += 1;
  } else if (is(name, "run.stop")) {
    g.stop();
  } else if (is(name, "run.pause")) {
    // One command pauses and resumes: a paused game is set running, any other state is asked to
    // pause.
    g.setPaused(g.state != game::kPaused);
  } else if (is(name, "run.reload")) {
    g.reload();
  } else if (is(name, "time.live")) {
    // A frame of -1 stands for the live game, as a negative shown frame does below.
    gameShowFrame(game, -1);
  } else if (is(name, "console.clear")) {
    g.clearConsole();
  } else if (is(name, "preview.view-settings") || is(name, "preview.screenshot")) {
    const PaneSlot* target = nullptr;
    // A focused preview is preferred, and only when there is none does the second pass take the
    // first placed one.
    for (uint32_t i = 0; i < slots.count && !target; ++i) {
      if (slots[i].viewKind == 2 && slots[i].id == layout_.focused) target = &slots[i];
    }
    for (uint32_t i = 0; i < slots.count && !target; ++i) {
      if (slots[i].viewKind == 2 && slots[i].placed) target = &slots[i];
    }
    if (target) paneServices().previewPerform(*target->view, name);
  } else if (is(name, "time.previous-change") || is(name, "time.next-change")) {
    gameShowValueChange(game, is(name, "time.previous-change") ? -1 : 1);
  } else if (is(name, "time.previous") || is(name, "time.next")) {
    uint32_t first = 0;
    uint32_t last = 0;
    gameHistory(game, &first, &last);
    const int shown = gameShownFrame(game);
    // While live, stepping starts from the newest frame: with history 100 to 400, the previous
    // frame is 399. At either end of the history the step stays on that frame.
    const uint32_t f = shown < 0 ? last : static_cast<uint32_t>(shown);
    uint32_t to = f;
    if (is(name, "time.previous") && f > first) to = f - 1;
    if (is(name, "time.next") && f < last) to = f + 1;
    gameShowFrame(game, static_cast<int>(to));
  } else {
    // Leaves before syncGame, as nothing in the session has changed.
    return false;
  }
  syncGame();
  return true;
}

// Makes room for a preview first, then starts the game, then moves the focus, and tells the host
// last.
void Chrome::run() {
  bool added = false;
  // Here the flag means that a preview is already there. If there is none and the layout is full,
  // the game starts without one.
  for (uint32_t i = 0; i < layout_.paneCount(); ++i) added |= layout_.paneAt(i)->kind == kPanePreview;
  if (!added && layout_.paneCount() < kLayoutPanesMax) {
    const uint32_t focusedBefore = layout_.focused;
    ensurePane(kPanePreview, kDockRight, kPreviewShare);
    // The focus is put back for now; the loop after the start decides whether the preview gets it.
    layout_.setFocused(focusedBefore);
    layoutChanged(true);
  }
  runHint();
  if (!hasRun) {
    hasRun = 1;
    markLayout();
  }
  gameCommand("run.run");
  // The game takes the keys, as the first-run tip promises, when its preview is in view;
  // a click in another pane takes them back.
  for (uint32_t i = 0; i < layout_.paneCount(); ++i) {
    const Pane* pane = layout_.paneAt(i);
    const bool hidden = layout_.maximized != 0 && layout_.maximized != pane->id;
    if (pane->kind == kPanePreview && !hidden) focusPane(pane->id);
  }
  // Queued after the focus has moved, so the host receives the id of the pane that is focused now.
  queue(kActionCommand, static_cast<int32_t>(layout_.focused), 0, "run.run", nullptr);
}

void Chrome::applyWorkspace(uint32_t index) {
  if (index >= kWorkspaceCount) return;
  // The old layout must be kept while the workspace index still names the old workspace; changing
  // the index first would file it under the new one.
  workspaces.keep(layout_);
  workspaces.workspace = index;
  workspaces.layoutFor(index, layout_);
  dropTabsWithoutFiles();
  compactPane = layout_.focused;
  layoutChanged(false);
}

// An unknown pane or one already focused changes nothing, so callers need not check.
void Chrome::focusPane(uint32_t id) {
  if (!layout_.pane(id) || layout_.focused == id) return;
  layout_.setFocused(id);
  const int32_t s = slotOf(id);
  // In a compact window, a preview focused while the game is not stopped takes the focus without
  // becoming the compact pane, so the pane chosen there stays.
  const bool dockedPreview = compact && s >= 0 && slots[static_cast<uint32_t>(s)].kind == kPanePreview &&
                             id != compactPane && session.runState != kRunStopped;
  if (compact && !dockedPreview) compactPane = id;
  // All views are told, so the one losing the focus hears of it too.
  for (uint32_t i = 0; i < slots.count; ++i) slots[i].view->setFocused(slots[i].id == id);
  markLayout();
}

// Returns the first pane of this kind, or docks a new one along a side of the whole layout, or
// gives 0 when there is no room. It neither focuses the pane nor calls layoutChanged; both are
// left to the caller.
uint32_t Chrome::ensurePane(uint32_t kind, uint32_t side, double share) {
  for (uint32_t i = 0; i < layout_.paneCount(); ++i) {
    if (layout_.paneAt(i)->kind == kind) return layout_.paneAt(i)->id;
  }
  if (layout_.paneCount() > kLayoutPanesMax - 1) return 0;
  LayoutNode* leaf = layout_.newLeaf(static_cast<uint8_t>(kind));
  LayoutNode* old = layout_.root;
  const bool first = side == kDockLeft || side == kDockTop;
  const uint8_t direction = side == kDockTop || side == kDockBottom ? kSplitStacked : kSplitSideBySide;
  // The ratio belongs to the first child, so a pane docked right or below takes the rest: the
  // preview's share of 0.38 gives a ratio of 0.62.
  const double ratio = std::clamp(first ? share : 1 - share, kRatioMin, kRatioMax);
  // The whole old tree becomes one child of the new root, so the panes inside it keep their ratios
  // to each other.
  layout_.root = first ? layout_.newSplit(direction, ratio, leaf, old) : layout_.newSplit(direction, ratio, old, leaf);
  // A maximized pane would hide the one just added.
  layout_.maximized = 0;
  return leaf->pane.id;
}

// Like ensurePane, but splits only the main pane and puts the new one on its left, so the other
// panes keep their space.
uint32_t Chrome::ensureBesideMain(uint32_t kind, float paneWidth) {
  for (uint32_t i = 0; i < layout_.paneCount(); ++i) {
    if (layout_.paneAt(i)->kind == kind) return layout_.paneAt(i)->id;
  }
  Pane* mainPane = layout_.mainPane();
  if (!mainPane || layout_.paneCount() >= kLayoutPanesMax) {
    // Also taken when the layout is full, where ensurePane then returns 0. The width is tested to
    // avoid dividing by zero.
    return ensurePane(kind, kDockLeft, width > 0 ? paneWidth / width : kFilesShare);
  }
  const int32_t s = slotOf(mainPane->id);
  // The main pane's own width is wanted; the window's stands in while that pane is not placed or
  // has no width.
  float w = width;
  if (s >= 0 && slots[static_cast<uint32_t>(s)].placed) {
    const PaneSlot& slot = slots[static_cast<uint32_t>(s)];
    if (slot.bar[2] - slot.bar[0] > 0) w = slot.bar[2] - slot.bar[0];
  }
  // For example, 180 wanted beside a main pane of 600 gives 0.3, while beside one of 300 the 0.6
  // is held to 0.45.
  const double ratio = w > 0 ? std::clamp(static_cast<double>(paneWidth) / w, kBesideMainMin, kBesideMainMax)
                             : kBesideMainFallback;
  LayoutNode* mainLeaf = layout_.leaf(mainPane->id);
  // Found before the tree is rewired, since the main leaf hangs from the new split afterwards.
  // Null means the main pane is the root itself.
  LayoutNode* parent = layout_.parentOf(mainLeaf);
  LayoutNode* leaf = layout_.newLeaf(static_cast<uint8_t>(kind));
  LayoutNode* split = layout_.newSplit(kSplitSideBySide, ratio, leaf, mainLeaf);
  if (!parent) {
    layout_.root = split;
  } else if (parent->a == mainLeaf) {
    parent->a = split;
  } else {
    parent->b = split;
  }
  layout_.maximized = 0;
  return leaf->pane.id;
}

}  // namespace tvu
