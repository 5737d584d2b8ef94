// The resize sheet's card: its arrangement (title, current size, the width and
// height fields with the lock, the square presets, Canvas or Scale with its
// help, the anchors in Canvas mode, Cancel and Resize) and its drawing over a
// scrim that covers the whole view.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/sheet_card.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Sizes, places and draws the modal card in which a new picture size is chosen. layoutResize runs
// one placing routine twice, first to learn the card's height and then to register each control as
// a target at its final place. drawResize reads those targets back together with the baselines and
// tops left in resizeSheet, so a layout has to come before a draw. Both wrap the same help text at
// the same width, which keeps the space reserved equal to the lines drawn. Pointer and mouse
// densities differ only through CardSizes and the kit's own sizes.
constexpr float kResizeCardWidth = 360;
constexpr float kResizeCardWidthTouch = 420;
constexpr float kResizeCardMargin = 32;  // the card is at most the view's width less this
constexpr float kResizeCardTopMin = 16;
constexpr float kResizeCardPadding = 20;
constexpr float kFieldWidth = 64;
constexpr float kFieldWidthTouch = 88;
// Floor for a field squeezed by a narrow card; below this the row may run past the card's padding
// instead.
constexpr float kFieldWidthMin = 44;
constexpr float kFieldWidthMinTouch = 56;
constexpr float kPresetHeight = 22;
constexpr float kPresetHeightTouch = 36;
constexpr float kAnchorCell = 24;
constexpr float kAnchorCellTouch = 44;
constexpr float kAnchorGap = 2;
constexpr float kAnchorRadius = 2;
constexpr float kLetterGap = 6;   // between a field's letter or unit and what follows
constexpr float kUnitGap = 4;     // from a field's right edge to its "px"
constexpr float kFieldGap = 16;   // from the width's unit to the height's letter
constexpr float kLockGap = 8;
constexpr float kResizeButtonGap = 8;
constexpr float kResizeTitleGap = 6;
constexpr float kSubtitleGap = 14;
constexpr float kResizeRowGap = 12;
constexpr float kDividerSpace = 14;  // above and below a divider
// Has to stay 2 * kDividerSpace + 1, because drawResize finds the one-unit divider by counting
// back from the Resize button's top.
constexpr float kButtonsBelow = 29;  // from the last content to the buttons, a divider in the middle
constexpr float kHelpLineGap = 4;
constexpr float kHelpBelow = 8;
constexpr float kModeBelow = 8;
// Also the length of the starts and lengths arrays handed to kit::wrap, in the layout and in the
// drawing alike.
constexpr uint32_t kHelpLinesMax = 8;

// Each value becomes a target's tag as it stands, and resizeActivate uses that tag for both sides,
// so an entry must lie within 1 to 1024 to be applied.
constexpr int32_t kPresets[] = {8, 16, 32, 64, 128, 256};

// The suffix completes the target's name and stays the same in every language, while the label
// goes through localised. The table's order is the meaning of ResizeSheet::anchor: index i sits in
// column i % 3 and row i / 3, so 5 is the right end of the middle row.
struct Anchor {
  const char* suffix;
  const char* label;
};
// tavlo-texts: texts at 2 (the anchors' spoken names, through a variable)
constexpr Anchor kAnchors[] = {{"top-left", "Top Left"},       {"top", "Top"},       {"top-right", "Top Right"},
                               {"left", "Left"},               {"centre", "Centre"}, {"right", "Right"},
                               {"bottom-left", "Bottom Left"}, {"bottom", "Bottom"}, {"bottom-right", "Bottom Right"}};

// Shared by the layout and the drawing so that both wrap the same words. Mode 0 is Canvas and
// anything else reads as Scale.
const char* helpText(uint8_t mode) {
  return mode == 0 ? localised("Place existing pixels at anchor position. New area is transparent.")
                   : localised("Scale pixel art using nearest-neighbor (no blending).");
}

// The sizes of one density.
struct CardSizes {
  float cardWidth;
  float fieldWidth;
  float fieldWidthMin;
  float presetHeight;
  float anchorCell;
};

// The braces fill CardSizes by position, so a field added or moved there must be added or moved in
// both lists here.
CardSizes cardSizes(bool touch) {
  return touch ? CardSizes{kResizeCardWidthTouch, kFieldWidthTouch, kFieldWidthMinTouch, kPresetHeightTouch, kAnchorCellTouch}
               : CardSizes{kResizeCardWidth, kFieldWidth, kFieldWidthMin, kPresetHeight, kAnchorCell};
}

}  // namespace

// Places the card for the current view size, mode and entered numbers. Nothing is drawn here; the
// result is the sheet's targets and the positions kept in resizeSheet.
void SpriteView::layoutResize() {
  // Takes the actions from the targets registered so far, which belong to what lies under the
  // card. It has to run before the card adds its own, or those would lose theirs too.
  for (uint32_t i = 0; i < targets.count; ++i) targets.targets[i].actions = 0;
  ResizeSheet& r = resizeSheet;
  // Measuring text needs a painter and a painter needs a buffer, so this one serves only for that
  // and is destroyed at the end. An early return added in between would have to destroy it as
  // well.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(density());
  const CardSizes z = cardSizes(touch);
  const float control = s.buttonHeight;
  const float fieldHeight = s.fieldHeight;
  // A view 300 wide gives a card of 268 with x0 at 16; from 392 up, the mouse card keeps its full
  // 360.
  const float cardWidth = std::min(z.cardWidth, width - kResizeCardMargin);
  const float x0 = std::floor((width - cardWidth) / 2);
  const float x1 = x0 + cardWidth;
  const float left = x0 + kResizeCardPadding;
  const float right = x1 - kResizeCardPadding;
  const kit::Type title = kit::type(kit::TypeRole::Title, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const TVUTextMetrics titleBox = p.measure(title, "Ag");
  const TVUTextMetrics captionBox = p.measure(caption, "Ag");
  const float captionLine = captionBox.ascent + captionBox.descent;
  const std::string current = filled("Current: {width} \u00D7 {height}",
                                     {numberArg("width", doc.image.width), numberArg("height", doc.image.height)});
  const char* modeLabels[] = {localised("Canvas"), localised("Scale")};
  uint32_t starts[kHelpLinesMax];
  uint32_t lengths[kHelpLinesMax];
  // The number of lines sets how far everything below the help moves down, so the width here must
  // match the one drawResize wraps to.
  const uint32_t helpLines = kit::wrap(p, caption, helpText(r.mode), right - left, starts, lengths, kHelpLinesMax);

  // One pass places everything from the card's top; the first only measures.
  auto place = [&](float top, bool add) -> float {
    // Index of the dialog target, the parent of the controls added after it. It stays -1 in the
    // measuring pass, where no target is added.
    int32_t sheet = -1;
    auto target = [&](int32_t parent, uint32_t role, const char* name, const char* text, float a, float b, float c,
                      float d, uint32_t actions, uint32_t tagKind, uint32_t tag) {
      return addTarget(parent, role, name, text, a, b, c, d, actions, kLayerResizeSheet, tagKind, tag);
    };
    if (add) {
      // Reads the card's top and bottom from resizeSheet, which is why they are stored between the
      // two passes.
      sheet = target(-1, kRoleDialog, "sprite.resize", localised("Resize Image"), x0, r.card[1], x1, r.card[3], 0, 0, 0);
      targets.targets[sheet].flags |= kTargetModal;
    }
    // From here y walks down the card. Only the adding of targets depends on add; every step of y
    // must happen in both passes, or the measured height would not fit the placed content.
    float y = top + kResizeCardPadding;
    r.titleBaseline = y + titleBox.ascent;
    if (add) {
      target(sheet, kRoleHeading, "sprite.resize.title", localised("Resize Image"), left, y, right,
             y + titleBox.ascent + titleBox.descent, 0, 0, 0);
    }
    y += titleBox.ascent + titleBox.descent + kResizeTitleGap;
    r.subtitleBaseline = y + captionBox.ascent;
    if (add) target(sheet, kRoleText, "sprite.resize.current", current.c_str(), left, y, right, y + captionLine, 0, 0, 0);
    y += captionLine + kSubtitleGap;
    r.fieldRowTop = y;

    const float lw = p.measure(label, "W").width + kLetterGap;
    const float uw = p.measure(caption, "px").width + kLetterGap;
    const float lh = p.measure(label, "H").width + kLetterGap;
    // Everything in the row except the two fields: both letters, both units, the gaps and the lock
    // button.
    const float fixed = lw + uw + kFieldGap + lh + uw + kLockGap + control;
    float fieldWidth = z.fieldWidth;
    // Shares what is left between the two fields when the full width does not fit. With 320
    // between the paddings and 200 fixed, two fields of 64 would need 328, so each becomes 60.
    if (left + fixed + 2 * fieldWidth > right) fieldWidth = std::max(z.fieldWidthMin, std::floor((right - left - fixed) / 2));
    const float widthX = left + lw;
    const float heightX = widthX + fieldWidth + uw + kFieldGap + lh;
    const float lockX = heightX + fieldWidth + uw + kLockGap;
    // Centres the lock on the fields' height, since the two controls may differ in height.
    const float lockY = y + (fieldHeight - control) / 2;
    if (add) {
      char text[16];
      const int32_t w = target(sheet, kRoleTextField, "sprite.resize.width", localised("Width"), widthX, y,
                               widthX + fieldWidth, y + fieldHeight, kActionPress | kActionFocus, kTagResizeWidth, 0);
      std::snprintf(text, sizeof text, "%d", r.width);
      targets.setValue(w, text);
      const int32_t h = target(sheet, kRoleTextField, "sprite.resize.height", localised("Height"), heightX, y,
                               heightX + fieldWidth, y + fieldHeight, kActionPress | kActionFocus, kTagResizeHeight, 0);
      std::snprintf(text, sizeof text, "%d", r.height);
      targets.setValue(h, text);
      const int32_t lock = target(sheet, kRoleCheckbox, "sprite.resize.lock", localised("Lock aspect ratio"), lockX,
                                  lockY, lockX + control, lockY + control, kActionToggle, kTagResizeLock, 0);
      targets.targets[lock].flags |= kTargetTogglePresses;
      if (r.keepRatio) targets.targets[lock].flags |= kTargetChecked;
    }
    y += fieldHeight + kResizeRowGap;

    float x = left;
    float lineTop = y;
    for (int32_t preset : kPresets) {
      char name[32];
      char text[8];
      std::snprintf(text, sizeof text, "%d", preset);
      const float w = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, text, kit::Icon::None, true));
      // Starts a new row when the next preset would pass the right edge. The test x > left keeps a
      // button wider than the whole row where it is, as moving it down would only leave an empty
      // row.
      if (x > left && x + w > right) {
        x = left;
        lineTop += z.presetHeight + kResizeButtonGap;
      }
      if (add) {
        std::snprintf(name, sizeof name, "sprite.resize.preset.%d", preset);
        // The preset's own number is the tag, so drawing and activating need no lookup in
        // kPresets.
        const int32_t t = target(sheet, kRoleButton, name, text, x, lineTop, x + w, lineTop + z.presetHeight,
                                 kActionPress, kTagResizePreset, static_cast<uint32_t>(preset));
        // Marked only when both sides match, so 32 by 32 marks the 32 button and 32 by 16 marks
        // none.
        if (r.width == preset && r.height == preset) targets.targets[t].flags |= kTargetSelected;
      }
      x += w + kResizeButtonGap;
    }
    // lineTop is the top of the last preset row, however many rows there were. The divider takes
    // the one unit between the two spaces.
    y = lineTop + z.presetHeight + kDividerSpace + 1 + kDividerSpace;

    r.segmentedX = left;
    r.segmentedY = y;
    // Four numbers for each of the two segments, in the order left, top, right, bottom.
    float segments[8] = {};
    kit::segmentedLayout(p, left, y, modeLabels, 2, segments, 0);
    if (add) {
      const char* names[] = {"sprite.resize.canvas", "sprite.resize.scale"};
      for (uint32_t m = 0; m < 2; ++m) {
        const float* g = segments + 4 * m;
        const int32_t t = target(sheet, kRoleRadio, names[m], modeLabels[m], g[0], g[1], g[2], g[3], kActionPress,
                                 kTagResizeMode, m);
        targets.targets[t].flags |= kTargetTogglePresses;
        if (r.mode == m) targets.targets[t].flags |= kTargetChecked | kTargetSelected;
      }
    }
    y += s.segmentedHeight + kModeBelow;
    r.helpTop = y;
    // Reserves the gap after the last line too. Two lines of 16 take 2 * (16 + 4) + 8 = 48.
    y += static_cast<float>(helpLines) * (captionLine + kHelpLineGap) + kHelpBelow;

    // Scale has no use for an anchor, so the grid takes no room there and the card becomes shorter
    // when the mode changes.
    if (r.mode == 0) {
      const float cell = z.anchorCell;
      // Three cells and the two gaps between them: 76 with a mouse, 136 with touch.
      const float side = 3 * cell + 2 * kAnchorGap;
      if (add) {
        const int32_t group =
            target(sheet, kRoleGroup, "sprite.resize.anchor", localised("Anchor"), left, y, left + side, y + side, 0, 0, 0);
        for (uint32_t i = 0; i < std::size(kAnchors); ++i) {
          const float ax = left + static_cast<float>(i % 3) * (cell + kAnchorGap);
          const float ay = y + static_cast<float>(i / 3) * (cell + kAnchorGap);
          const std::string name = std::string("sprite.resize.anchor.") + kAnchors[i].suffix;
          const int32_t t = target(group, kRoleRadio, name.c_str(), localised(kAnchors[i].label), ax, ay, ax + cell,
                                   ay + cell, kActionPress, kTagResizeAnchor, i);
          targets.targets[t].flags |= kTargetTogglePresses;
          if (r.anchor == i) targets.targets[t].flags |= kTargetChecked | kTargetSelected;
        }
      }
      y += side;
    }

    const float buttonsTop = y + kButtonsBelow;
    // Widths are rounded up so that the label is not cut by a fraction of a unit.
    const float applyWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, localised("Resize"), kit::Icon::None, false));
    const float cancelWidth =
        std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, false));
    const float applyLeft = right - applyWidth;
    float cancelRight = applyLeft - kResizeButtonGap;
    float cancelTop = buttonsTop;
    // When both buttons do not fit side by side, Cancel goes on a row of its own below Resize,
    // against the same right edge.
    if (cancelRight - cancelWidth < left) {
      cancelRight = right;
      cancelTop = buttonsTop + control + kResizeButtonGap;
    }
    if (add) {
      target(sheet, kRoleButton, "sprite.resize.cancel", localised("Cancel"), cancelRight - cancelWidth, cancelTop,
             cancelRight, cancelTop + control, kActionPress, kTagResizeCancel, 0);
      const int32_t apply = target(sheet, kRoleButton, "sprite.resize.apply", localised("Resize"), applyLeft,
                                   buttonsTop, right, buttonsTop + control, kActionPress, kTagResizeApply, 0);
      // Only marks the button. The Return key reaches applyResize without this target, so
      // applyResize asks canResize again.
      if (!canResize()) targets.targets[apply].flags |= kTargetDisabled;
    }
    // Measured from cancelTop because Cancel is on the lowest row in either arrangement;
    // subtracting top gives a height that does not depend on where the card starts.
    return cancelTop + control + kResizeCardPadding - top;
  };

  // The baselines and tops this pass writes into resizeSheet are relative to 0 and are all
  // overwritten by the second pass.
  const float cardHeight = place(0, false);
  // Centres the card, but never higher than 16: a card of 400 in a view of 600 starts at 100,
  // while one taller than the view starts at 16 and runs past the bottom, keeping the title in
  // sight.
  const float top = std::max(kResizeCardTopMin, std::floor((height - cardHeight) / 2));
  r.card[0] = x0;
  r.card[1] = top;
  r.card[2] = x1;
  r.card[3] = top + cardHeight;
  place(top, true);
  scratch.destroy();
}

// Records the scrim and the card into the layer's retained buffer, taking positions from the last
// layoutResize instead of working them out again.
void SpriteView::drawResize() {
  const ResizeSheet& r = resizeSheet;
  // The key gathers what the picture of the card depends on. Anything new that changes the drawing
  // must be mixed in, or the card keeps showing its old state.
  uint64_t key = interactionKey(kLayerResizeSheet);
  mix(&key, laidOutKey);
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  mix(&key, fieldKind);
  mix(&key, r.width);
  mix(&key, r.height);
  mix(&key, r.mode);
  mix(&key, r.anchor);
  mix(&key, r.keepRatio);
  mix(&key, doc.image.width);
  mix(&key, doc.image.height);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerResizeSheet, key, 0, nullptr, &fresh);
  // An unchanged key means the buffer already holds this drawing, so nothing is recorded again.
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Sizes& s = kit::sizes(density());
  const float left = r.card[0] + kResizeCardPadding;
  const float right = r.card[2] - kResizeCardPadding;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());

  // Comes first because later commands cover earlier ones: scrim, shadow, card, then the content.
  cb.rect(0, 0, width, height, 0, dark ? kScrimDarkAlpha : kScrimLightAlpha);
  kit::floatingShadow(p, r.card[0], r.card[1], r.card[2], r.card[3], kSheetRadius);
  cb.rect(r.card[0], r.card[1], r.card[2], r.card[3], kSheetRadius, theme->overlay);
  cb.stroke(r.card[0], r.card[1], r.card[2], r.card[3], kSheetRadius, theme->hairline);
  p.words(left, r.titleBaseline, kit::type(kit::TypeRole::Title, density()), 0, localised("Resize Image"), theme->text);
  const std::string current = filled("Current: {width} \u00D7 {height}",
                                     {numberArg("width", doc.image.width), numberArg("height", doc.image.height)});
  p.words(left, r.subtitleBaseline, caption, 0, current.c_str(), theme->textSecondary);

  // The two segments are drawn by one call, so their separate states are collected from their
  // targets first; -1 stands for no segment.
  int hovered = -1;
  int pressed = -1;
  int focused = -1;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerResizeSheet || t.data[0] != kTagResizeMode) continue;
    const kit::State st = stateOf(t);
    const int m = static_cast<int>(t.data[1]);
    if (st.hovered) hovered = m;
    if (st.pressed) pressed = m;
    if (st.focused) focused = m;
  }
  const char* modeLabels[] = {localised("Canvas"), localised("Scale")};
  kit::segmented(p, r.segmentedX, r.segmentedY, modeLabels, 2, r.mode, hovered, pressed, false, focused, 0);

  uint32_t starts[kHelpLinesMax];
  uint32_t lengths[kHelpLinesMax];
  const char* help = helpText(r.mode);
  const uint32_t lines = kit::wrap(p, caption, help, right - left, starts, lengths, kHelpLinesMax);
  const TVUTextMetrics captionBox = p.measure(caption, "Ag");
  for (uint32_t k = 0; k < lines; ++k) {
    // The step from line to line must equal the one layoutResize reserved, or the help would run
    // into what follows it.
    const float baseline =
        r.helpTop + captionBox.ascent + static_cast<float>(k) * (captionBox.ascent + captionBox.descent + kHelpLineGap);
    p.wordsTo(left, baseline, caption, help + starts[k], lengths[k], right, theme->textSecondary);
  }

  // Replaced once the Resize target is met in the loop. The lower divider hangs from it and is
  // therefore drawn after the loop.
  float applyTop = r.card[3];
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // Relies on the sheet's tag constants lying in one run from kTagResizeWidth to
    // kTagResizeApply. The mode segments have no case below since they are already drawn.
    if (t.layer != kLayerResizeSheet || t.data[0] < kTagResizeWidth || t.data[0] > kTagResizeApply) continue;
    kit::State st = stateOf(t);
    switch (t.data[0]) {
      case kTagResizeWidth:
      case kTagResizeHeight: {
        const bool isWidth = t.data[0] == kTagResizeWidth;
        const bool editing = fieldKind == (isWidth ? kFieldResizeWidth : kFieldResizeHeight);
        char value[16];
        std::snprintf(value, sizeof value, "%d", isWidth ? r.width : r.height);
        st.selected = editing ? 1 : 0;
        // While the field is being edited its number is left out here, so it does not show
        // together with the text being typed.
        kit::textField(p, t.x0, t.y0, t.x1, editing ? "" : value, "", nullptr, st);
        const char* letter = isWidth ? "W" : "H";
        // Sets the letter so that it ends kLetterGap before the field. The layout reserved just
        // this much, which brings the W to the card's left padding.
        const float letterX = t.x0 - kLetterGap - p.measure(label, letter).width;
        p.words(letterX, p.baseline(label, t.y0, t.y1), label, 0, letter, theme->textSecondary);
        p.words(t.x1 + kUnitGap, p.baseline(caption, t.y0, t.y1), caption, 0, "px", theme->textSecondary);
        break;
      }
      case kTagResizeLock: {
        // The button is drawn without an icon and the lock glyph is then set at its centre, as the
        // glyph comes from the pixel editor's own set.
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, st, false);
        const bool checked = (t.flags & kTargetChecked) != 0;
        drawGlyph(cb, checked ? kGlyphLocked : kGlyphUnlocked, (t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2, s.iconSize,
                  kit::faded(checked ? theme->accentInk : theme->text, st));
        break;
      }
      case kTagResizePreset: {
        char text[16];
        std::snprintf(text, sizeof text, "%u", t.data[1]);
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, text, kit::Icon::None, st, true);
        break;
      }
      case kTagResizeAnchor: {
        uint32_t fill = theme->fill;
        // The chosen anchor keeps the accent even while hovered or pressed.
        if (t.data[1] == r.anchor) fill = theme->accent;
        else if (st.pressed) fill = theme->fillPressed;
        else if (st.hovered) fill = theme->fillHover;
        cb.rect(t.x0, t.y0, t.x1, t.y1, kAnchorRadius, fill);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kAnchorRadius);
        break;
      }
      case kTagResizeCancel:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, st,
                    false);
        break;
      case kTagResizeApply:
        applyTop = t.y0;
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, localised("Resize"), kit::Icon::None, st,
                    false);
        break;
      default: break;
    }
  }
  // One unit high, kDividerSpace above the segmented control, in the space layoutResize left under
  // the presets.
  cb.rect(left, r.segmentedY - kDividerSpace - 1, right, r.segmentedY - kDividerSpace, 0, theme->separator);
  cb.rect(left, applyTop - kDividerSpace - 1, right, applyTop - kDividerSpace, 0, theme->separator);
}

}  // namespace tvu::pixel
