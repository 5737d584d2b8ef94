// Painting a pane bar from the targets its layout added, and the key of the
// bar's retained layer: everything the bar shows, so an unchanged pane is never
// painted again.
#include <cmath>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/chrome/control_drawing.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/text_hash.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// The low byte that replaces the accent's own in the focused bar's wash; which one applies follows
// the dark flag.
constexpr uint32_t kFocusTintDark = 0x1A;
constexpr uint32_t kFocusTintLight = 0x14;
constexpr float kFocusLine = 2;
constexpr float kKindInset = 2;
constexpr float kRadius = 6;
constexpr float kSmallRadius = 4;
// The layout's narrowest kind button is the icon plus 12, which falls within this icon plus 14 and
// so shows no title.
constexpr float kKindIconOnly = 14;  // a kind button no wider than its icon and this shows the icon alone
constexpr float kTouchIconOnly = 44;
// Pairs with the layout's widths. A full button is icon + 12 + text + 6 + 15 wide and its title
// starts at icon + 12, so ending 21 before the right edge leaves exactly the measured text.
constexpr float kKindTitleEnd = 21;
constexpr float kChevronFromEnd = 11;
// Measured from the icon's end. An untitled button is icon + 27 wide, so this puts the chevron's
// centre 11 from the right edge, the same spot kChevronFromEnd gives a titled one.
constexpr float kChevronNoTitle = 16;
constexpr float kTabCloseGlyph = 10;
constexpr float kTouchTabCloseGlyph = 14;
constexpr float kTextInset = 8;
constexpr float kChipInset = 6;
constexpr float kUsesChevron = 8;
constexpr float kUsesChevronFromEnd = 9;
// Stops the text short of the chevron, whose 8-wide glyph is centred 9 from the edge and so begins
// 13 from it.
constexpr float kUsesTextEnd = 16;
// The changed-by note's fixed colours, dark then light.
constexpr uint32_t kNoteFill[2] = {0x7FA8FF24, 0x2F62D61F};
constexpr uint32_t kNoteEdge[2] = {0x7FA8FF66, 0x2F62D659};
constexpr uint32_t kNoteInk[2] = {0xA9C3FFFF, 0x1F4FB8FF};

// A number above kGlyphCount becomes 0, so a bad value in a kind's table doesn't reach the cast.
Glyph glyphOf(uint32_t number) { return static_cast<Glyph>(number <= kGlyphCount ? number : 0); }

// Repeats the layout's own test: a document kind with at least one tab that fits it. The two must
// agree, because the answer decides whether the kind button has a title and where the uprights go.
bool showsTabs(const Pane& pane, uint32_t kind) {
  if (!paneKindInfo(kind)->document) return false;
  for (uint32_t t = 0; t < pane.tabCount; ++t) {
    if (tabFits(kind, pane.tabName(t))) return true;
  }
  return false;
}

}  // namespace

// Backgrounds go down first, then one pass over the targets in the order layoutPaneBar added them.
// Positions come from those targets, so the layout must have run for this slot; an unknown slot or
// pane paints nothing.
void Chrome::drawPaneBar(CommandBuffer& cb, uint32_t slot) {
  if (slot >= slots.count) return;
  const PaneSlot& s = slots[slot];
  const Pane* pane = layout_.pane(s.id);
  if (!pane) return;
  const Theme& th = *theme;
  const kit::Density d = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(cb, th, platform, d);
  const PaneKindRow& row = *paneKindInfo(s.kind);
  const float x0 = s.bar[0];
  const float y0 = s.bar[1];
  const float x1 = s.bar[2];
  const float y1 = s.bar[3];
  const float cy = (y0 + y1) / 2;
  const float I = kit::sizes(d).iconSize;
  const uint32_t panes = layout_.paneCount();
  // With a single pane there is nothing to tell apart, so focus isn't marked.
  const bool focusedPane = s.id == layout_.focused && panes >= 2;
  const bool tabs = showsTabs(*pane, s.kind);
  const bool maximizedHere = layout_.maximized == s.id;
  // Index into the note colours, which are listed dark then light.
  const uint32_t tone = dark ? 0 : 1;

  cb.rect(s.content[0], s.content[1], s.content[2], s.content[3], 0, th.ground);
  cb.rect(x0, y0, x1, y1, 0, th.surface);
  if (focusedPane) {
    // Touch and high contrast get a solid accent line resting on the separator, from y1 - 3 to y1
    // - 1, in place of the faint wash.
    if (touch || isHighContrast(th)) {
      cb.rect(x0, y1 - 1 - kFocusLine, x1, y1 - 1, 0, th.accent);
    } else {
      // Keeps the accent's upper three bytes and swaps the lowest: 0x3366FFFF would become
      // 0x3366FF1A in the dark theme.
      cb.rect(x0, y0, x1, y1, 0, (th.accent & 0xFFFFFF00u) | (dark ? kFocusTintDark : kFocusTintLight));
    }
  }
  // Drawn after the focus wash so that the wash doesn't tint it.
  cb.rect(x0, y1 - 1, x1, y1, 0, th.separator);

  const kit::Type bold = kit::labelBold(d);
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  // The layout enlarges its chip type by the same step before measuring; if the two differ, chips
  // and notes are cut or sit loose in their rectangles.
  if (!touch) caption.size += 1;
  const float tabClose = touch ? kTouchTabCloseSide : kTabCloseSide;
  const uint32_t group = kGroupPaneBase + slot;
  // Carries a tab's state on to the close button that the layout adds straight after it.
  kit::State tabState{};
  // Negative means that no last action has been met, and then no upright is drawn after the loop.
  float lastActionEnd = -1;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // The target list is shared with other groups; the layer picks out this slot's own.
    if (t.layer != group) continue;
    const kit::State st = stateOf(t);
    const uint32_t part = t.data[0];
    const char* text = targets.text(t.label);
    switch (part) {
      case kPartKind: {
        if (st.hovered || st.pressed) {
          cb.rect(t.x0, t.y0 + kKindInset, t.x1, t.y1 - kKindInset, kRadius, st.pressed ? th.fillHover : th.fill);
        }
        const float w = t.x1 - t.x0;
        // Touch raises the limit to at least 44, so a button widened just to be easy to hit still
        // counts as icon only.
        const bool iconOnly = w <= (touch ? std::max(I + kKindIconOnly, kTouchIconOnly) : I + kKindIconOnly);
        const float gx = iconOnly ? (t.x0 + t.x1) / 2 : t.x0 + 6 + I / 2;
        drawGlyph(cb, row.glyph, gx, cy, I, focusedPane ? th.accentInk : th.textSecondary);
        if (!iconOnly) {
          const float titleX = t.x0 + I + 12;
          // A sprite or tilemap pane is named by its switch and a document by its tabs, so the
          // title is left out there. It also needs some width left before the chevron.
          const bool titled = s.kind != kPaneSprite && s.kind != kPaneTilemap && !tabs && t.x1 - kKindTitleEnd > titleX;
          if (titled) p.wordsTo(titleX, p.baseline(bold, t.y0, t.y1), bold, paneKindName(s.kind), t.x1 - kKindTitleEnd, th.text);
          drawGlyph(cb, Glyph::ChevronDown, titled ? t.x1 - kChevronFromEnd : t.x0 + I + kChevronNoTitle, cy, kChevronSize,
                    th.textSecondary);
        }
        if (st.focused) kit::focusRing(p, t.x0, t.y0 + kKindInset, t.x1, t.y1 - kKindInset, kRadius);
        // Stands in the 9-wide gap the layout leaves between the kind button and the tabs or the
        // switch.
        if (tabs || ((s.kind == kPaneSprite || s.kind == kPaneTilemap) && !iconOnly)) upright(p, t.x1 + 4, cy);
        break;
      }
      case kPartTab: {
        tabState = st;
        const bool shown = st.selected;
        if (shown) {
          cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, th.overlay);
          cb.stroke(t.x0, t.y0, t.x1, t.y1, kRadius, th.separator);
        } else if (st.hovered || st.pressed) {
          cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, th.fill);
        }
        // The layout adds 8 before the text and 4 on each side of the close, so ending at x1 - 8 -
        // tabClose gives the text its full measured width unless the tab was squeezed.
        p.wordsTo(t.x0 + kTextInset, p.baseline(label, t.y0, t.y1), label, text, t.x1 - kTextInset - tabClose,
                  shown ? th.text : th.textSecondary);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRadius);
        break;
      }
      case kPartTabClose:
        if (st.hovered || st.pressed) cb.rect(t.x0, t.y0, t.x1, t.y1, kSmallRadius, th.fillHover);
        // An idle, unselected tab hides its cross. Hovering the tab or the close itself brings it
        // up, which is why the tab's state has to be remembered.
        if (st.hovered || st.pressed || tabState.hovered || tabState.selected) {
          drawGlyph(cb, Glyph::Close, (t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2, touch ? kTouchTabCloseGlyph : kTabCloseGlyph,
                    th.textSecondary);
        }
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kSmallRadius);
        break;
      case kPartChip: {
        // The tint marks a picked object in the inspector. While this pane is maximized the chip
        // carries the count of the other panes instead, so it stays plain.
        const bool tinted = s.kind == kPaneInspector && session.pickedId != 0 && !maximizedHere;
        if (tinted) cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, th.accentTint);
        p.wordsTo(t.x0 + kChipInset, p.baseline(caption, t.y0, t.y1), caption, text, t.x1,
                  tinted ? th.accentInk : th.textSecondary);
        break;
      }
      case kPartAction: {
        // Undoes the packing of barValue in the layout; the result is checked against this kind's
        // action count before it indexes the row.
        const uint32_t a = barIndex(t.data[1]);
        if (a >= row.actionCount) break;
        // Same test as the layout's Resume label, so the picture and the name change together.
        const bool resumes = std::strcmp(row.actions[a].command, "run.pause") == 0 && session.runState == kRunPaused;
        glyphButton(p, t, st, resumes ? Glyph::Play : glyphOf(row.actions[a].glyph), I, th.textSecondary, kRadius);
        // Actions are added from the right, last first, so the final one of the row is the
        // rightmost and marks where the group ends.
        if (a + 1 == row.actionCount) lastActionEnd = t.x1;
        break;
      }
      case kPartPaneMore: glyphButton(p, t, st, Glyph::More, I - 2, th.textSecondary, kRadius); break;
      case kPartSplit: glyphButton(p, t, st, Glyph::Split, I - 2, th.textSecondary, kRadius); break;
      case kPartMaximize:
        glyphButton(p, t, st, maximizedHere ? Glyph::Collapse : Glyph::Expand, I - 2, th.textSecondary, kRadius);
        break;
      case kPartClose: glyphButton(p, t, st, Glyph::Close, I - 2, th.textSecondary, kRadius); break;
      case kPartReload: {
        // Which of the layout's three forms fitted: 0 the full text, 1 a short text with an icon,
        // anything else the icon alone.
        const uint32_t form = barIndex(t.data[1]);
        if (form == 0) {
          kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, text, kit::Icon::None, st, false);
        } else if (form == 1) {
          // The target keeps the long label in every form, so the short text is looked up here and
          // not taken from the target.
          kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, l10nLookup(l10nHash("Reload"), "Reload"),
                      kit::Icon::Restart, st, false);
        } else {
          // A touch target can be wider than the button drawn in it, so the button is centred.
          // With x from 100 to 144 and a side of 36, it starts at 104.
          const float side = std::max(t.y1 - t.y0, kit::sizes(d).buttonHeight);
          const float left = std::round((t.x0 + t.x1 - side) / 2);
          kit::button(p, left, t.y0, left + side, t.y1, kit::ButtonKind::IconOnly, "", kit::Icon::Restart, st, false);
        }
        break;
      }
      case kPartDebug:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, text, kit::Icon::None, st, false);
        break;
      case kPartLock:
        glyphButton(p, t, st, Glyph::Lock, I, (t.flags & kTargetChecked) ? th.accentInk : th.textSecondary, kRadius);
        break;
      case kPartKindSegment: {
        if (st.selected) {
          cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, th.overlay);
          cb.stroke(t.x0, t.y0, t.x1, t.y1, kRadius, th.separator);
        } else if (st.hovered || st.pressed) {
          cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, st.pressed ? th.fillHover : th.fill);
        }
        p.words((t.x0 + t.x1) / 2, p.baseline(bold, t.y0, t.y1), bold, TVU_TEXT_CENTER, text,
                st.selected ? th.text : th.textSecondary);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRadius);
        // Index 1 is the second half of the switch; the upright then parts the switch from the
        // tabs after it.
        if (barIndex(t.data[1]) == 1 && tabs) upright(p, t.x1 + 4, cy);
        break;
      }
      case kPartChangedBy:
        cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, kNoteFill[tone]);
        cb.stroke(t.x0, t.y0, t.x1, t.y1, kRadius, kNoteEdge[tone]);
        p.wordsTo(t.x0 + kChipInset, p.baseline(caption, t.y0, t.y1), caption, text, t.x1, kNoteInk[tone]);
        break;
      case kPartUsedInCode:
        if (st.hovered || st.pressed) cb.rect(t.x0, t.y0, t.x1, t.y1, kRadius, st.pressed ? th.fillHover : th.fill);
        p.wordsTo(t.x0 + kTextInset, p.baseline(caption, t.y0, t.y1), caption, text, t.x1 - kUsesTextEnd, th.accentInk);
        drawGlyph(cb, Glyph::ChevronDown, t.x1 - kUsesChevronFromEnd, cy, kUsesChevron, th.accentInk);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRadius);
        break;
      default:
        break;  // the pane's group and content targets
    }
  }
  // Falls in the gap the layout leaves between the last action and the pane's own buttons.
  if (lastActionEnd >= 0) upright(p, lastActionEnd + 4, cy);
}

// Folds into one hash what decides the bar's look. Whatever drawPaneBar newly comes to read must
// be added here too, or the retained layer keeps showing the old picture.
uint64_t Chrome::paneBarKey(uint32_t slot) const {
  uint64_t k = kFnvOffsetBasis;
  if (slot >= slots.count) return k;
  const PaneSlot& s = slots[slot];
  const Pane* pane = layout_.pane(s.id);
  const uint32_t panes = layout_.paneCount();
  // Flags are first copied into one-byte locals because hashBytes reads raw memory by address and
  // size.
  const uint8_t focusedPane = s.id == layout_.focused;
  const uint8_t several = panes >= 2;
  const uint32_t workspace = workspaces.workspace;
  const uint8_t docking = dockStarted && dockTarget == s.id;
  hashBytes(&k, s.bar, sizeof s.bar);
  hashBytes(&k, &s.kind, 1);
  hashBytes(&k, &focusedPane, 1);
  hashBytes(&k, &several, 1);
  // The id itself is hashed, so the key changes also when another pane is maximized.
  hashBytes(&k, &layout_.maximized, 4);
  hashBytes(&k, &session.runState, 4);
  hashBytes(&k, &session.codeChanged, 1);
  hashBytes(&k, &session.pauses, 4);
  hashBytes(&k, &session.pickGeneration, 4);
  hashBytes(&k, &workspace, 4);
  hashBytes(&k, &platformKind, 4);
  hashBytes(&k, &chromeKeys, 1);
  hashBytes(&k, &docking, 1);
  hashText(&k, s.chip);
  hashText(&k, s.changed);
  hashBytes(&k, &dark, 1);
  // Hover, press and focus for this group enter through this value.
  const uint64_t interaction = interactionKey(kGroupPaneBase + slot);
  hashBytes(&k, &interaction, 8);
  // Just the number of uses goes in, since the bar shows a count; entries of other panes and empty
  // ones are skipped.
  for (const UsesEntry& e : usesCache) {
    if (e.pane != s.id || e.rows.empty()) continue;
    const auto rows = static_cast<uint32_t>(e.rows.size());
    hashBytes(&k, &rows, 4);
  }
  const uint8_t usesOpen = 0;  // the used-in-code list opens with the bar menus
  hashBytes(&k, &usesOpen, 1);
  // Beyond what the bar shows directly: its controls as laid out, so a refused
  // action, a changed label or the compact form repaints the bar.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kGroupPaneBase + slot) continue;
    // Reads four floats starting at x0, so x0, y0, x1 and y1 must stay next to each other in
    // Target.
    hashBytes(&k, &t.x0, 4 * sizeof(float));
    hashBytes(&k, &t.flags, 4);
    hashText(&k, targets.text(t.label));
    hashText(&k, targets.text(t.value));
  }
  // Tested this late because the pane may be gone although the slot still exists; the key then
  // rests on the parts above.
  if (pane) {
    hashBytes(&k, &pane->tab, 4);
    hashBytes(&k, &pane->tabCount, 4);
    hashBytes(&k, &pane->main, 1);
    // The raw tab bytes catch a change that leaves both the shown tab and the tab count as they
    // were.
    hashBytes(&k, pane->tabs.data, pane->tabs.count);
    if (pane->lock.count > 0) hashText(&k, pane->lock.data);
  }
  return k;
}

}  // namespace tvu
