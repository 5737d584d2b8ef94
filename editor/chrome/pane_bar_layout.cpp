// The controls of one pane bar at its width: the close, maximise, split and more
// buttons from the right; the kind button, the kind's actions, the sprite and
// tilemap switch, the tabs with their chips, or the reload, chip, lock and debug
// hint from the left. What does not fit is left out, never overlapped.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "engine/utf8_cut.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Below this width the bar drops the title, actions, switch, tabs, reload, chip, lock and debug
// hint, leaving the kind button and the pane's own buttons.
constexpr float kNarrowBarBelow = 180;
// The least width at which maximise and split are considered at all; they must still pass the room
// test in layoutPaneBar.
constexpr float kPaneButtonsFrom = 280;
constexpr float kTouchPaneButtonsFrom = 420;
constexpr float kTouchMinHit = 44;
constexpr float kEdgeInset = 4;
constexpr float kCloseGap = 10;
// This, kKindChevron and kKindLabelExtra fix where the painter finds the title and chevron, so
// they change together with its kind constants.
constexpr float kKindPadding = 12;  // around the kind glyph
constexpr float kKindChevron = 15;  // the chevron after the kind title
constexpr float kShortestKindTitle = 30;  // a kind title cut shorter than this is dropped
constexpr float kKindLabelExtra = 6;
// Also the space in which the painter draws its uprights, 4 past the control before the gap.
constexpr float kActionGap = 9;
constexpr float kAfterActions = 6;
constexpr float kSegmentHeight = 24;
constexpr float kTouchSegmentHeight = 36;
constexpr float kSegmentPadding = 16;
constexpr float kTouchSegmentPadding = 24;
constexpr float kSegmentGap = 2;
constexpr float kTabTextInset = 8;
constexpr float kTabCloseGap = 4;
constexpr float kTabLeast = 40;      // a squeezed tab keeps this beside its close
// Holds the "+n" chip, which is just as wide.
constexpr float kTabOverflow = 30;   // kept free at the end of the tab area
constexpr float kTabAreaLeast = 140;  // tabs before the used-in-code button
constexpr float kTabGap = 2;
constexpr float kMoreTabsWidth = 30;
constexpr float kChipHeight = 22;
constexpr float kTouchChipHeight = 32;
constexpr float kChipPadding = 12;
constexpr float kUsesExtra = 10;
constexpr float kDebugPadding = 16;
constexpr float kReloadGap = 4;

L10nLiteral changeView = l10nLiteral("Change View");
L10nLiteral closeNamed = l10nLiteral("Close {name}");
L10nLiteral menuFor = l10nLiteral("Menu for {pane}");
L10nLiteral splitRight = l10nLiteral("Split Right");
L10nLiteral restorePanes = l10nLiteral("Restore Panes");
L10nLiteral maximizePane = l10nLiteral("Maximize Pane");
L10nLiteral resume = l10nLiteral("Resume");
L10nLiteral codeChangedReload = l10nLiteral("Code changed \u00b7 Reload");
L10nLiteral reload = l10nLiteral("Reload");
L10nLiteral debugKeys = l10nLiteral("Debug {keys}");
L10nLiteral lockInspector = l10nLiteral("Lock Inspector");
L10nLiteral unlockInspector = l10nLiteral("Unlock Inspector");
L10nLiteral usedInCode = l10nLiteral("Used in Code \u00b7 {count}");
// Kept as a pair because the plural lookup needs both forms; the first also supplies the hash.
constexpr const char* kMaximizedOne = "Maximized \u00b7 {count} more pane";
constexpr const char* kMaximizedMany = "Maximized \u00b7 {count} more panes";

template <uint32_t N>
void formatArg(char (&out)[N], const char* pattern, const char* name, const char* text) {
  const L10nArg arg{name, 0, text, 0};
  l10nFormat(out, N, pattern, &arg, 1);
}

template <uint32_t N>
void formatCount(char (&out)[N], const char* pattern, int64_t count) {
  const L10nArg arg{"count", 1, nullptr, count};
  l10nFormat(out, N, pattern, &arg, 1);
}

// An id of the bar's pattern with the pane id and at most one more word or number.
template <typename... Args>
void makeId(char (&out)[kControlIdBytes], const char* pattern, Args... args) {
  // Formatting into twice the room leaves the shortening to tvCopyUtf8Cut, which cuts between
  // characters, where snprintf would cut at a byte.
  char full[kControlIdBytes * 2];
  std::snprintf(full, sizeof full, pattern, args...);
  tvCopyUtf8Cut(out, full);
}

}  // namespace

// Two cursors close in on each other: R moves left past the pane's buttons and the actions, L
// moves right past everything else. A control that doesn't fit between them is skipped, so the
// order of the steps is the order of priority. The painter relies on that order too, for a tab and
// its close. Nothing is added for an unknown slot or pane.
void Chrome::layoutPaneBar(const kit::Painter& p, uint32_t slot, int32_t parent) {
  if (slot >= slots.count) return;
  PaneSlot& s = slots[slot];
  const Pane* pane = layout_.pane(s.id);
  if (!pane) return;
  const PaneKindRow& row = *paneKindInfo(s.kind);
  const uint32_t group = kGroupPaneBase + slot;
  const kit::Density d = p.density;
  const float x0 = s.bar[0];
  const float x1 = s.bar[2];
  const float barWidth = x1 - x0;
  const float cy = (s.bar[1] + s.bar[3]) / 2;
  const float B = touch ? kTouchPaneBarHeight : kit::sizes(d).buttonHeight;
  const float I = kit::sizes(d).iconSize;
  // The least width of a touch target; zero leaves the later max without effect for a pointer.
  const float M = touch ? kTouchMinHit : 0;
  const float chipHeight = touch ? kTouchChipHeight : kChipHeight;
  const float top = nearest(cy - B / 2);
  const float bottom = top + B;
  const float chipTop = nearest(cy - chipHeight / 2);
  const bool narrow = barWidth < kNarrowBarBelow;
  const bool paneButtons = barWidth >= (touch ? kTouchPaneButtonsFrom : kPaneButtonsFrom);
  const bool kindSwitch = (s.kind == kPaneSprite || s.kind == kPaneTilemap) && !narrow;
  const uint32_t panes = layout_.paneCount();
  const kit::Type bold = kit::labelBold(d);
  const kit::Type tabType = kit::type(kit::TypeRole::Label, d);
  kit::Type chipType = kit::type(kit::TypeRole::Caption, d);
  // Must match the painter's caption size, since the widths measured here are what it draws into.
  if (!touch) chipType.size += 1;
  const char* kindTitle = paneKindName(s.kind);
  const float tabClose = touch ? kTouchTabCloseSide : kTabCloseSide;
  // Rounded up so that a fraction of a pixel doesn't cut the last letter.
  auto width = [&p](kit::Type t, const char* text) { return std::ceil(p.measure(t, text).width); };

  uint32_t fitting = 0;
  // Stays at tabCount when no tab fits this kind, which is no valid index; it is read just when
  // showsTabs is true.
  uint32_t firstFitting = pane->tabCount;
  for (uint32_t t = 0; t < pane->tabCount; ++t) {
    if (!tabFits(s.kind, pane->tabName(t))) continue;
    if (fitting++ == 0) firstFitting = t;
  }
  const bool showsTabs = row.document && fitting > 0;
  auto tabText = [pane](uint32_t t, char (&out)[kControlLabelBytes]) {
    const std::string_view label = tabLabel(pane->tabName(t));
    tvCopyUtf8Cut(out, label);
  };
  // Text, 8 before it, and the close with 4 on either side: a text of 50 and a close of 16 make
  // 82.
  auto tabWidth = [&](uint32_t t) {
    char label[kControlLabelBytes];
    tabText(t, label);
    return width(tabType, label) + kTabTextInset + kTabCloseGap + tabClose + kTabCloseGap;
  };

  // The widths the left side needs.
  float K = !narrow && !kindSwitch && !showsTabs ? width(bold, kindTitle) + kKindLabelExtra : 0;
  // The kind button at its smallest, the glyph with its padding; on touch it is no narrower than a
  // button.
  const float Kmin = touch ? std::max(B, I + kKindPadding) : I + kKindPadding;
  // The wanted width. K is zero when a switch or tabs name the content, leaving the glyph and
  // chevron.
  float J = narrow ? Kmin : I + kKindPadding + K + kKindChevron;
  const uint32_t n = row.actionCount;
  // Room for the whole row of actions: three of 24 need 81 with the gap. They are placed together
  // or not at all.
  const float A = n > 0 && !narrow ? static_cast<float>(n) * B + kActionGap : 0;
  // Room the switch and the first tab would like. It serves just to decide whether maximise and
  // split may stay.
  float S = 0;
  const float segmentPadding = touch ? kTouchSegmentPadding : kSegmentPadding;
  if (kindSwitch) {
    S = kActionGap;
    for (uint32_t k : {uint32_t{kPaneSprite}, uint32_t{kPaneTilemap}}) S += width(bold, paneKindName(k)) + segmentPadding + kSegmentGap;
  }
  // One tab is enough to count here; further ones can give way to the "+n" chip.
  if (showsTabs && !narrow) S += tabWidth(firstFitting) + kActionGap - kSegmentGap + kTabCloseGap + kSegmentGap;

  char id[kControlIdBytes];
  char label[kControlLabelBytes];

  // Close, then maximise and split, from the right.
  float R = x1 - kEdgeInset;
  // The last pane can't be closed, and maximising it would change nothing, so both buttons share
  // this state.
  const uint32_t closeState = panes < 2 ? uint32_t{kTargetDisabled} : 0u;
  makeId(id, "pane.%u.close", s.id);
  formatArg(label, closeNamed.text(), "name", kindTitle);
  const float closeRect[4] = {R - B, top, R, bottom};
  control(parent, group, kRoleButton, kPartClose, slot, id, label, closeRect, closeState, kActionPress);
  R -= B + kCloseGap;
  // With neither actions, switch nor tabs to compete, the width limit alone decides. Otherwise
  // three buttons (these two and the menu) must leave room for the rest. Bar from 0 to 400,
  // buttons 24, J 103, A 57, S 0: R is 362, and 362 - 72 - 57 = 233 is at least 115, so they stay.
  if (paneButtons && ((A == 0 && S == 0) || R - 3 * B - A - S >= x0 + kEdgeInset + J + 8)) {
    makeId(id, "pane.%u.maximize", s.id);
    const float maxRect[4] = {R - B, top, R, bottom};
    const char* maxLabel = layout_.maximized == s.id ? restorePanes.text() : maximizePane.text();
    control(parent, group, kRoleButton, kPartMaximize, slot, id, maxLabel, maxRect, closeState, kActionPress);
    makeId(id, "pane.%u.split", s.id);
    const float splitRect[4] = {R - 2 * B, top, R - B, bottom};
    // A split adds a pane, so it is refused once the layout holds its maximum.
    const uint32_t splitState = panes >= kLayoutPanesMax ? uint32_t{kTargetDisabled} : 0u;
    control(parent, group, kRoleButton, kPartSplit, slot, id, splitRight.text(), splitRect, splitState, kActionPress);
    R -= 2 * B;
  }

  float L = x0 + kEdgeInset;
  // The menu button gives way when the kind button could not keep even its glyph and a gap of 4.
  if (R - B >= L + Kmin + 4) {
    makeId(id, "pane.%u.more", s.id);
    formatArg(label, menuFor.text(), "pane", kindTitle);
    const float moreRect[4] = {R - B, top, R, bottom};
    const bool open = menuOpen && !menuHosted && menuSource == 1 && menuPane == s.id;
    control(parent, group, kRoleButton, kPartPaneMore, slot, id, label, moreRect,
            kTargetOpensMenu | (open ? kTargetMenuOpen : 0u), kActionPress | kActionShowMenu);
    R -= B;
  }

  // The kind button's width with its title cut to end by `edge`: its glyph
  // alone where too little of the title would show.
  const auto kindEndingBy = [&](float edge) {
    // What is left for the title. With L 4 and Kmin 28, an edge at 150 gives 103 and a button 146
    // wide that ends right at the edge; an edge at 70 gives 23, under the least 30, so the glyph
    // stands alone.
    const float room = std::floor(edge - L - (Kmin + kKindChevron));
    return K > 0 && room >= kShortestKindTitle ? Kmin + room + kKindChevron : Kmin;
  };
  // The kind button shortens its title to the room the actions leave, and
  // gives it up only where too little of it would show, before the actions go.
  if (A > 0 && K > 0 && L + J + 8 > R - A && R - A >= L + Kmin + 8) J = kindEndingBy(R - A - 8);
  // After a code change the reload button matters more than the title, so the title goes if even
  // the smallest reload would not fit beside it.
  if (s.kind == kPanePreview && !narrow && session.codeChanged) {
    const float reloadLeast = std::max(M, touch ? kTouchChipHeight : kChipHeight) + 4;
    // R - A - 6 is where R will stand once the actions are placed, the 6 being kAfterActions.
    if (R - A - 6 - (L + J) < reloadLeast) {
      // Cleared so that the shortening below can't bring the title back.
      K = 0;
      J = std::max(B, Kmin);
    }
  }
  // Last resort, whatever was decided above: the button ends 4 before the controls on the right,
  // down to its smallest width.
  if (J > R - 4 - L && J > Kmin) J = kindEndingBy(R - 4);
  makeId(id, "pane.%u.kind", s.id);
  const float kindRect[4] = {L, top, L + J, bottom};
  const int32_t kindTarget = control(parent, group, kRoleButton, kPartKind, slot, id,
                                     compact ? changeView.text() : kindTitle, kindRect, kTargetOpensMenu,
                                     kActionPress | kActionShowMenu);
  // In the compact form the label tells what the button does, so the kind's name moves to the
  // value.
  if (compact) targets.setValue(kindTarget, kindTitle);
  L += J;

  // The kind's actions, last first from the right.
  if (n > 0 && !narrow && R - (static_cast<float>(n) * B + kActionGap) >= L + 8) {
    // The gap comes first, between the rightmost action and the pane's buttons.
    R -= kActionGap;
    // Counting down while R moves left makes the actions read in table order from left to right.
    for (uint32_t a = n; a-- > 0;) {
      const PaneAction& action = row.actions[a];
      // Null means the command can run. A reason disables the button, and a reason with text is
      // also set as its value.
      const char* reason = refusal(commandFind(action.command));
      const bool resumes = std::strcmp(action.command, "run.pause") == 0 && session.runState == kRunPaused;
      const char* actionLabel = resumes ? resume.text() : l10nLookup(l10nHash(action.label), action.label);
      makeId(id, "pane.%u.%s", s.id, action.command);
      const float rect[4] = {R - B, top, R, bottom};
      // barValue packs the action's index with the slot; the painter unpacks it to find the glyph.
      const int32_t t = control(parent, group, kRoleButton, kPartAction, barValue(slot, a), id, actionLabel, rect,
                                reason ? uint32_t{kTargetDisabled} : 0u, kActionPress);
      if (reason && reason[0]) targets.setValue(t, reason);
      R -= B;
    }
    R -= kAfterActions;
  }

  // The sprite and tilemap switch.
  if (kindSwitch) {
    const float h = touch ? kTouchSegmentHeight : kSegmentHeight;
    const float segmentTop = std::round(cy - h / 2);
    L += kActionGap;
    const uint32_t kinds[2] = {kPaneSprite, kPaneTilemap};
    for (uint32_t i = 0; i < 2; ++i) {
      const char* title = paneKindName(kinds[i]);
      const float w = width(bold, title) + segmentPadding;
      // The first half is placed without a test; the second is dropped if it would run into R.
      if (i == 1 && L + w > R) break;
      makeId(id, "pane.%u.kind.%s", s.id, paneKindInfo(kinds[i])->key);
      const float rect[4] = {L, segmentTop, L + w, segmentTop + h};
      control(parent, group, kRoleTab, kPartKindSegment, barValue(slot, i), id, title, rect,
              s.kind == kinds[i] ? uint32_t{kTargetSelected} : 0u, kActionPress);
      L += w + kSegmentGap;
    }
  }

  if (showsTabs) {
    const std::vector<AssetUse>* uses = usesFor(slot);
    const bool hasUses = uses && !uses->empty();
    // Starts as hidden whenever there are uses, so the early return below leaves it right; it is
    // cleared once the button is placed.
    s.usesHidden = hasUses;
    // A narrow bar keeps its room for the kind button and the pane's own buttons.
    if (narrow) return;
    char usesLabel[kBarNoteBytes] = {};
    float U = 0;
    if (!narrow && hasUses) {
      formatCount(usesLabel, usedInCode.text(), static_cast<int64_t>(uses->size()));
      U = kit::buttonWidth(p, kit::ButtonKind::Plain, usesLabel, kit::Icon::None, false) + kUsesExtra;
    }
    // Tabs end before the used-in-code button if they keep at least 140, otherwise they may run to
    // R. With L 100 and R 400, U 120 leaves 174 and T is 274; U 160 leaves 134 and T is 400.
    const float T = U > 0 && R - U - 6 - L >= kTabAreaLeast ? R - U - 6 : R;

    const float h = touch ? kTouchSegmentHeight : kSegmentHeight;
    const float tabTop = nearest(cy - h / 2);
    L += kActionGap;
    const float limit = T - kTabOverflow;
    const uint32_t shown = pane->shownTab();
    uint32_t placed = 0;
    for (uint32_t t = 0; t < pane->tabCount; ++t) {
      if (!tabFits(s.kind, pane->tabName(t))) continue;
      float w = tabWidth(t);
      // Tabs after the first must leave the overflow room free, even when no more follow.
      if (L + w > limit && placed > 0) break;
      // The first tab may use the overflow room and is then squeezed to what is left. If that is
      // less than its close plus 40, no tab is placed.
      if (placed == 0 && L + w > T) {
        w = std::floor(T - L);
        if (w < tabClose + kTabLeast) break;
      }
      char tabName[kControlLabelBytes];
      tabText(t, tabName);
      makeId(id, "pane.%u.tab.%u", s.id, t);
      const float rect[4] = {L, tabTop, L + w, tabTop + h};
      // The value holds the tab's index in the pane, not its place in the bar, because tabs that
      // don't fit the kind are skipped.
      control(parent, group, kRoleTab, kPartTab, barValue(slot, t), id, tabName, rect,
              t == shown ? uint32_t{kTargetSelected} : 0u, kActionPress);
      // Must follow its tab directly: the painter shows the cross by the state of the tab it met
      // last.
      makeId(id, "pane.%u.tab.%u.close", s.id, t);
      formatArg(label, closeNamed.text(), "name", tabName);
      const float closeX1 = L + w - kTabCloseGap;
      const float closeBox[4] = {closeX1 - tabClose, cy - tabClose / 2, closeX1, cy + tabClose / 2};
      control(parent, group, kRoleButton, kPartTabClose, barValue(slot, t), id, label, closeBox, 0, kActionPress);
      L += w + kTabGap;
      ++placed;
    }
    // Counts just the tabs of this kind that were left out: five fitting and three placed give
    // "+2".
    if (placed < fitting && T >= L + kMoreTabsWidth) {
      makeId(id, "pane.%u.more-tabs", s.id);
      char more[16];
      std::snprintf(more, sizeof more, "+%u", fitting - placed);
      const float rect[4] = {L, top, L + kMoreTabsWidth, bottom};
      control(parent, group, kRoleText, kPartChip, slot, id, more, rect, 0, 0);
      L += kMoreTabsWidth + kTabGap;
    }
    // Tested against the real room, so the button can still appear when the tabs turned out short,
    // though nothing was reserved for it.
    if (U > 0 && L + 4 + U <= R) {
      makeId(id, "pane.%u.used-in-code", s.id);
      const float rect[4] = {L + 4, chipTop, L + 4 + U, chipTop + chipHeight};
      const bool open = menuOpen && !menuHosted && menuSource == kMenuSourceUsed && menuPane == s.id;
      control(parent, group, kRoleButton, kPartUsedInCode, slot, id, usesLabel, rect,
              kTargetOpensMenu | (open ? kTargetMenuOpen : 0u), kActionPress | kActionShowMenu);
      L += U + 6;
      s.usesHidden = 0;
    }
    // Comes last, so the note is the first thing to go when room runs out.
    if (s.changed[0]) {
      const float w = width(chipType, s.changed) + kChipPadding;
      if (L + 2 + w <= R) {
        makeId(id, "pane.%u.changed-by", s.id);
        const float rect[4] = {L + 2, chipTop, L + 2 + w, chipTop + chipHeight};
        control(parent, group, kRoleText, kPartChangedBy, slot, id, s.changed, rect, 0, 0);
        L += 2 + w;
      }
    }
    // A document with tabs is finished here; what follows is for bars without them.
    return;
  }

  s.usesHidden = 0;
  if (s.kind == kPanePreview && !narrow && session.codeChanged) {
    struct Form {
      const char* label;
      kit::ButtonKind kind;
      kit::Icon icon;
    };
    const Form forms[3] = {{codeChangedReload.text(), kit::ButtonKind::Plain, kit::Icon::None},
                           {reload.text(), kit::ButtonKind::Plain, kit::Icon::Restart},
                           {"", kit::ButtonKind::IconOnly, kit::Icon::Restart}};
    // Tries the forms from widest to smallest and keeps the first that fits. With 80 free and
    // widths of 150, 90 and 28, the icon alone is placed.
    for (uint32_t f = 0; f < 3; ++f) {
      float w = kit::buttonWidth(p, forms[f].kind, forms[f].label, forms[f].icon, false);
      if (f == 2) w = std::max(w, chipHeight);
      w = std::max(w, M);
      if (L + w > R) continue;
      makeId(id, "pane.%u.reload", s.id);
      const float rect[4] = {L, chipTop, L + w, chipTop + chipHeight};
      // The label stays the full sentence even for the icon alone, and the form's index tells the
      // painter which one to draw.
      control(parent, group, kRoleButton, kPartReload, barValue(slot, f), id, codeChangedReload.text(), rect, 0,
              kActionPress);
      L += w + kReloadGap;
      break;
    }
  }

  char chip[kControlLabelBytes] = {};
  const bool inspector = s.kind == kPaneInspector;
  // While maximized, the chip counts the panes out of sight, which goes before the lock and the
  // picked name.
  if (layout_.maximized == s.id) {
    const int64_t others = static_cast<int64_t>(panes) - 1;
    formatCount(chip, l10nLookupPlural(l10nHash(kMaximizedOne), kMaximizedOne, kMaximizedMany, others), others);
  } else if (inspector) {
    const char* lock = pane->lock.count > 0 ? pane->lock.data : "";
    // A lock wins over the picked object, and the slot's own chip is the fallback; an empty result
    // places no chip.
    tvCopyUtf8Cut(chip, lock[0] ? lock : session.pickedName[0] ? session.pickedName : s.chip);
  } else {
    tvCopyUtf8Cut(chip, s.chip);
  }
  if (!narrow && chip[0]) {
    const float w = width(chipType, chip) + kChipPadding;
    // The inspector's chip must leave a button's width, so that the lock isn't pushed out by a
    // long name.
    if (L + w + (inspector ? B : 0) <= R) {
      makeId(id, "pane.%u.chip", s.id);
      const float rect[4] = {L, chipTop, L + w, chipTop + chipHeight};
      control(parent, group, kRoleText, kPartChip, slot, id, chip, rect, 0, 0);
      L += w + 2;
    }
  }
  if (inspector && !narrow && L + B <= R) {
    // The stored name ends in a zero byte, so a count of 1 is an empty name and means unlocked.
    const bool locked = pane->lock.count > 1;
    makeId(id, "pane.%u.lock", s.id);
    const float rect[4] = {L, top, L + B, bottom};
    control(parent, group, kRoleButton, kPartLock, slot, id, locked ? unlockInspector.text() : lockInspector.text(),
            rect, kTargetTogglePresses | (locked ? uint32_t{kTargetChecked} : 0u), kActionPress);
    L += B + 2;
  }
  // The hint appears while the run is paused, up to the third pause, and not in the workspace it
  // points to.
  if (s.kind == kPanePreview && !narrow && session.runState == kRunPaused && session.pauses <= 3 &&
      workspaces.workspace != kWorkspaceDebug) {
    Array<char> keys;
    keys.init(allocator);
    const int debugRow = commandFind("workspace.debug");
    // An unknown platform falls back to the first entry and so stays within the command's table.
    const uint32_t platformIndex = platformKind < kPlatformCount ? platformKind : 0;
    // A negative row means there is no such command; the hint is then formatted with empty keys.
    if (debugRow >= 0) {
      commandKeysText(commandAt(static_cast<uint32_t>(debugRow)).platforms[platformIndex].keys, platformKind, false,
                      keys);
    }
    char debug[kBarNoteBytes];
    formatArg(debug, debugKeys.text(), "keys", keys.count ? keys.data : "");
    // The text has been formatted into debug by now, so the array can go before the width test.
    keys.destroy();
    const float w = width(tabType, debug) + kDebugPadding;
    if (L + w <= R) {
      makeId(id, "pane.%u.debug", s.id);
      const float rect[4] = {L, chipTop, L + w, chipTop + chipHeight};
      control(parent, group, kRoleButton, kPartDebug, slot, id, debug, rect, 0, kActionPress);
    }
  }
}

}  // namespace tvu
