// What pressing one of the window's own controls does, by its part: the
// toolbar's buttons and the pane bars' controls. A bar control focuses its
// pane first. The split button reads the modifiers of the last event: it
// splits below with Option.
#include <algorithm>
#include <string>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/pane_kinds.h"

namespace tvu {
namespace {

// One step of a divider moved by keyboard or assistive software, as a share of the split: a ratio
// of 0.50 goes to 0.52 or 0.48.
constexpr double kDividerKeyStep = 0.02;
// The stepped ratio is clamped to these two bounds, so neither side of a split can be stepped down
// to nothing: from 0.94 an increment lands on 0.95, not 0.96.
constexpr double kDividerRatioLow = 0.05;
constexpr double kDividerRatioHigh = 0.95;

// A divider slider's value is the divider's index, not a slot.
bool isBarPart(uint32_t part) {
  return (part >= kPartKind && part <= kPartPaneContent && part != kPartDivider) || part == kPartKindSegment ||
         part == kPartUsedInCode;
}

}  // namespace

// For a bar part, data[1] packs a slot and an index within the bar, taken apart by barSlot and
// barIndex; for other parts it is used whole. False means the press was not taken, as with a value
// out of range. Many cases answer true even when nothing changed.
bool Chrome::activate(const Target& t, uint32_t how) {
  const uint32_t part = t.data[0];
  const uint32_t value = t.data[1];
  uint32_t paneId = 0;
  if (isBarPart(part)) {
    const uint32_t slot = barSlot(value);
    if (slot >= slots.count) return false;
    paneId = slots[slot].id;
    // perform gets a command name and no pane id, so the focus has to move before the switch for a
    // command like pane.close to mean this bar's pane.
    focusPane(paneId);
  }
  const uint32_t hi = barIndex(value);
  // A menu opened from here is keyboard-driven when pressed from the keyboard or by assistive software.
  const bool keyboard = how == kActionPress ? chromeKeys != 0 : true;
  switch (part) {
    case kPartHome: return perform("app.home");
    case kPartMenuTitle:
      // Pressing the title of the menu that is already open closes it; any other title goes on to
      // open its own menu.
      if (menuOpen && barMenu == static_cast<int32_t>(value)) {
        closeMenu();
        return true;
      }
      openBarMenu(static_cast<int32_t>(value), chromeKeys || keyboardNav);
      // Read back after the call, so a title whose menu did not open answers false.
      return menuOpen != 0;
    case kPartMenuRow: chooseRow(static_cast<int32_t>(value)); return true;
    case kPartKind:
      // Only a picker open for this same pane is toggled shut; one open for another pane is opened
      // anew here.
      if (picker.open && picker.pane == paneId) {
        closePicker();
      } else {
        openPicker(paneId, false);
      }
      return true;
    case kPartPickerTile:
      pick(value, (lastEventModifiers() & TVU_MOD_OPTION) != 0);
      return true;
    case kPartWorkspace:
      // The range is checked before value reaches workspaceKey.
      if (value >= kWorkspaceCount) return false;
      // The current workspace's button opens the workspace popup; another one's button switches
      // through its command.
      if (value == workspaces.workspace) {
        openPopup(2, 0, t.x0, t.y1 + 6, keyboard);
        return true;
      }
      return perform((std::string("workspace.") + workspaceKey(value)).c_str());
    case kPartWorkspaceMenu: openPopup(2, 0, t.x0, t.y1 + 6, keyboard); return true;
    case kPartMore: openPopup(0, 0, t.x1 - 220, t.y1 + 6, keyboard); return true;
    case kPartPaneMore: openPopup(1, paneId, t.x1 - 200, t.y1 + 4, keyboard); return true;
    case kPartTitle: openProjectMenu(t.x0, t.y1 + 6, keyboard); return true;
    case kPartUsedInCode: openUsedInCode(paneId, t.x0, t.y1 + 4, keyboard); return true;
    case kPartProjectSettings: return perform("file.project-settings");
    case kPartShare: return perform(shareCommand());
    // Any state but stopped sends run.stop.
    case kPartRun: return perform(session.runState == kRunStopped ? "run.run" : "run.stop");
    case kPartMinimize: queue(kActionMinimize, 0, 0, nullptr, nullptr); return true;
    case kPartWindowMaximize: queue(kActionZoom, 0, 0, nullptr, nullptr); return true;
    case kPartWindowClose: queue(kActionCloseWindow, 0, 0, nullptr, nullptr); return true;
    case kPartTab: {
      // A tab that could not be chosen still counts as pressed, but no file is announced.
      if (!layout_.chooseTab(paneId, hi)) return true;
      const Pane* pane = layout_.pane(paneId);
      // A copy of its own, so the name queued below does not depend on the pane once setKind has
      // run.
      const std::string name = pane->tabName(hi);
      const int fileKind = tabKind(name.c_str());
      const bool keepsSfx = pane->kind == kPaneSfx && fileKind == kPaneSoundBank;
      // The pane changes kind only between two document kinds, and a sound effects pane stays as
      // it is for a sound bank file. The test for a negative kind comes first because the cast
      // would turn -1 into 4294967295.
      if (fileKind >= 0 && paneKindIsDocument(static_cast<uint32_t>(fileKind)) && fileKind != pane->kind &&
          paneKindIsDocument(pane->kind) && !keepsSfx) {
        layout_.setKind(paneId, static_cast<uint32_t>(fileKind));
      }
      queue(kActionShowsFile, static_cast<int32_t>(paneId), static_cast<int32_t>(hi), nullptr, name.c_str());
      layoutChanged(true);
      return true;
    }
    case kPartTabClose:
      if (layout_.closeTab(paneId, hi)) layoutChanged(true);
      return true;
    case kPartAction: {
      const PaneKindRow& row = *paneKindInfo(slots[barSlot(value)].kind);
      // The index counts within the actions of this pane's kind, so the bound comes from that
      // kind's row. The result of perform is dropped: a refused command still counts as pressed.
      if (hi >= row.actionCount) return false;
      perform(row.actions[hi].command);
      return true;
    }
    case kPartSplit:
      perform(lastEventModifiers() & TVU_MOD_OPTION ? "pane.split-below" : "pane.split-right");
      return true;
    case kPartMaximize: perform("pane.maximize"); return true;
    case kPartClose: perform("pane.close"); return true;
    case kPartReload:
      // The running game is asked first; the restart is only the fallback.
      if (!gameCommand("run.reload")) perform("run.restart");
      return true;
    case kPartDebug: perform("workspace.debug"); return true;
    case kPartLock: {
      const Pane* pane = layout_.pane(paneId);
      // The lock text is stored with its terminator, so a count of 1 is an empty text and means
      // unlocked.
      const bool locked = pane && pane->lock.count > 1 && pane->lock.data[0];
      if (layout_.setLock(paneId, locked ? "" : session.pickedName)) layoutChanged(true);
      return true;
    }
    case kPartKindSegment:
      drawKind(paneId, hi == 0 ? kPaneSprite : kPaneTilemap);
      return true;
    case kPartAiStatus:
      queue(kActionCommand, static_cast<int32_t>(layout_.focused), 0, "ai.show-activity", nullptr);
      return true;
    case kPartAiStop:
      queue(kActionCommand, static_cast<int32_t>(layout_.focused), 0, "ai.stop", nullptr);
      return true;
    case kPartDivider: {
      // A plain press on a divider is not taken; only the two stepping actions move it.
      if ((how != kActionIncrement && how != kActionDecrement) || value >= dividers.count) return false;
      LayoutNode* split = dividers[value].split;
      const double step = how == kActionIncrement ? kDividerKeyStep : -kDividerKeyStep;
      split->ratio = std::clamp(split->ratio + step, kDividerRatioLow, kDividerRatioHigh);
      layoutChanged(true);
      return true;
    }
    case kPartCompactTab:
      // Here value is the slot itself, not a packed slot and index.
      if (value >= slots.count) return false;
      compactPane = slots[value].id;
      focusPane(compactPane);
      markLayout();
      return true;
    case kPartTrayHandle:
      // Mode 1 goes to 2, and any other mode, closed included, goes to 1.
      trayMode = trayMode == 1 ? 2 : 1;
      markLayout();
      return true;
    case kPartTrayTool:
      trayTool = value;
      // Choosing a tool opens a closed tray but leaves an open one in its mode.
      if (trayMode == 0) trayMode = 1;
      markLayout();
      return true;
    case kPartTrayClose:
      trayMode = 0;
      markLayout();
      return true;
    case kPartPeek:
      if (peekPane) focusPane(peekPane);
      return true;
    case kPartHint: return true;
    case kPartHintGotIt: hintDone(kActionHintClosed); return true;
    case kPartHintAction: hintAction(); return true;
    default:
      return newsActivate(t);
  }
}

}  // namespace tvu
