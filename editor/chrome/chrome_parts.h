// What each of the window root's own controls is: the part number a target
// carries (activation dispatches on it), the target groups that are also the
// numbers of the layers the controls are drawn in, and the state bits a control
// shows besides the foundation's own.
#pragma once

#include <cstdint>

namespace tvu {

// Target groups; a pane bar's group is kGroupPaneBase + its slot index.
inline constexpr uint32_t kGroupPanes = 1;
inline constexpr uint32_t kGroupToolbar = 2;
inline constexpr uint32_t kGroupDividers = 3;
inline constexpr uint32_t kGroupCompact = 4;
inline constexpr uint32_t kGroupPaneBase = 100;
inline constexpr uint32_t kGroupMenu = 1000;
inline constexpr uint32_t kGroupPicker = 1001;
inline constexpr uint32_t kGroupHint = 1003;
inline constexpr uint32_t kGroupNews = 1004;      // the note, the panel and its frame's controls
inline constexpr uint32_t kGroupNewsBody = 1005;  // the panel's scrolling controls
inline constexpr uint32_t kGroupNewsFrame = 1006;

enum ChromePart : uint32_t {
  kPartNone = 0,  // groups and the panes' own targets
  kPartHome = 1,
  kPartWorkspace = 2,
  kPartWorkspaceMenu = 3,
  kPartProjectSettings = 5,
  kPartShare = 6,
  kPartMore = 7,
  kPartRun = 8,
  kPartMinimize = 9,
  kPartWindowMaximize = 10,
  kPartWindowClose = 11,
  kPartMenuTitle = 12,
  kPartKind = 13,
  kPartTab = 14,
  kPartTabClose = 15,
  kPartChip = 16,
  kPartAction = 17,
  kPartPaneMore = 18,
  kPartSplit = 19,
  kPartMaximize = 20,
  kPartClose = 21,
  kPartReload = 22,
  kPartDebug = 23,
  kPartLock = 24,
  kPartDivider = 25,
  kPartPaneContent = 26,
  kPartCompactTab = 27,
  kPartTrayHandle = 28,
  kPartTrayTool = 29,
  kPartTrayClose = 30,
  kPartMenuRow = 31,
  kPartPickerTile = 32,
  kPartHintGotIt = 33,
  kPartHint = 34,
  kPartKindSegment = 35,
  kPartPeek = 36,
  kPartHintAction = 37,
  kPartAiStatus = 38,
  kPartAiStop = 39,
  kPartChangedBy = 40,
  kPartTitle = 41,
  kPartUsedInCode = 42,
  kPartNote = 43,
  kPartNoteOpen = 44,
  kPartNoteClose = 45,
  kPartPanel = 46,
  kPartPanelHit = 47,
};

// State bits of a control that opens a menu, beside the foundation's target flags.
inline constexpr uint32_t kTargetOpensMenu = 8;
inline constexpr uint32_t kTargetMenuOpen = 16;
// The text field that takes the typed keys.
inline constexpr uint32_t kTargetKeyFocus = 32;

// The value of a bar control: the slot index low, an index (tab, action, form) high.
constexpr uint32_t barValue(uint32_t slot, uint32_t index) { return slot | index << 16; }
constexpr uint32_t barSlot(uint32_t value) { return value & 0xFFFF; }
constexpr uint32_t barIndex(uint32_t value) { return value >> 16; }

}  // namespace tvu
