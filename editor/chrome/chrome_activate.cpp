// What pressing one of the window's own controls does, by its part: the
// toolbar's buttons and the pane bars' controls. A bar control focuses its
// pane first. The controls that open a menu answer "not used" until the menus
// are drawn by the window root. The modifiers of the last
// event are remembered for the split button, which splits below with Option.
#include <string>

#include "editor/chrome/chrome.h"
#include "editor/chrome/model/command_table.h"
#include "editor/chrome/model/pane_kinds.h"

namespace tvu {
namespace {

// Written by every window root's event handling, read when a control is pressed.
uint32_t gLastModifiers = 0;

bool isBarPart(uint32_t part) {
  return (part >= kPartKind && part <= kPartPaneContent) || part == kPartKindSegment || part == kPartUsedInCode;
}

}  // namespace

uint32_t lastEventModifiers() { return gLastModifiers; }

bool Chrome::event(const TVUEvent& e) {
  gLastModifiers = e.modifiers;
  if (menuKey(e)) return true;
  if (picker.open) {
    if (pickerKey(e)) return true;
    // A press outside the picker closes it, except on its pane's kind button,
    // whose pressing closes it in turn.
    if (e.kind == TVU_EVENT_PRESS || e.kind == TVU_EVENT_SECONDARY_PRESS) {
      const bool inside = e.x >= picker.anchor[0] && e.x < picker.anchor[0] + picker.size[0] &&
                          e.y >= picker.anchor[1] && e.y < picker.anchor[1] + picker.size[1];
      const int32_t hit = targets.hitAt(e.x, e.y, 0, 0);
      const bool ownKind = hit >= 0 && targets.targets[hit].data[0] == kPartKind &&
                           barSlot(targets.targets[hit].data[1]) < slots.count &&
                           slots[barSlot(targets.targets[hit].data[1])].id == picker.pane;
      if (!inside && !ownKind) closePicker();
    }
  }
  return View::event(e);
}

bool Chrome::activate(const Target& t, uint32_t) {
  const uint32_t part = t.data[0];
  const uint32_t value = t.data[1];
  uint32_t paneId = 0;
  if (isBarPart(part)) {
    const uint32_t slot = barSlot(value);
    if (slot >= slots.count) return false;
    paneId = slots[slot].id;
    focusPane(paneId);
  }
  const uint32_t hi = barIndex(value);
  switch (part) {
    case kPartHome: return perform("app.home");
    case kPartMenuTitle: openBarMenu(static_cast<int32_t>(value), false); return menuOpen != 0;
    case kPartMenuRow: chooseRow(static_cast<int32_t>(value)); return true;
    case kPartKind:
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
      // The active workspace's segment opens the workspace menu, which comes with the bar menus.
      if (value >= kWorkspaceCount || value == workspaces.workspace) return false;
      return perform((std::string("workspace.") + workspaceKey(value)).c_str());
    case kPartProjectSettings: return perform("file.project-settings");
    case kPartShare: return perform(shareCommand());
    case kPartRun: return perform(session.runState == kRunStopped ? "run.run" : "run.stop");
    case kPartMinimize: queue(kActionMinimize, 0, 0, nullptr, nullptr); return true;
    case kPartWindowMaximize: queue(kActionZoom, 0, 0, nullptr, nullptr); return true;
    case kPartWindowClose: queue(kActionCloseWindow, 0, 0, nullptr, nullptr); return true;
    case kPartTab: {
      if (!layout_.chooseTab(paneId, hi)) return true;
      const Pane* pane = layout_.pane(paneId);
      const std::string name = pane->tabName(hi);
      const int fileKind = tabKind(name.c_str());
      const bool keepsSfx = pane->kind == kPaneSfx && fileKind == kPaneSoundBank;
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
      if (!gameCommand("run.reload")) perform("run.restart");
      return true;
    case kPartDebug: perform("workspace.debug"); return true;
    case kPartLock: {
      const Pane* pane = layout_.pane(paneId);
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
    default:
      return false;
  }
}

}  // namespace tvu
