// The tilemap view's resize sheet: a modal card over the canvas area with the
// column and row counts, nine anchors and Cancel and Resize; applying is one
// anchored resize of the document, one undo step.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/l10n.h"
#include "editor/pixel/sheet_card.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Sizes of the card, mouse then touch.
struct SheetSizes {
  float width;
  float padding;
  // Width of the caption column: the fields and the anchors start this far right of the padding,
  // and drawResize puts each caption back at the control's left edge minus this.
  float label;
  float field;
  // From the left edge of the Columns field to that of the Rows field. It has to hold the first
  // field and the second caption: with the mouse 138 - 58 = 80, which leaves 16 after a field 64
  // wide.
  float rowsOffset;
  float anchor;
};
constexpr SheetSizes kMouseSheet{340, 16, 58, 64, 138, 26};
constexpr SheetSizes kTouchSheet{400, 20, 70, 84, 170, 40};
constexpr float kMapAnchorGap = 4;
constexpr float kTitleBand = 28;
constexpr float kSubtitleBand = 22;
constexpr float kBelowFields = 14;
// Equal to the two gaps of 4 between the three anchor rows, which the height sum leaves out by
// counting just 3 * anchor; change one and the other has to follow.
constexpr float kBelowAnchors = 8;
constexpr float kNoteBand = 12 + 34;  // the paragraph under the anchors
constexpr float kTopKeep = 8;
constexpr float kMapResizeButtonGap = 8;
constexpr float kDotShare = 0.44f;
constexpr float kDotRadius = 2;
constexpr float kMapResizeCellRadius = 4;

// An entry's index in the table is its meaning: it gives the cell's place in the grid, is kept in
// resize.anchor and goes to resizeAnchored, so the entries must stay in reading order.
struct MapAnchor {
  const char* suffix;
  const char* label;
};
// tavlo-texts: texts at 2 (the anchors' spoken names, through a variable)
constexpr MapAnchor kMapAnchors[9] = {
    {"topLeft", "Top Left"},       {"topCenter", "Top"},       {"topRight", "Top Right"},
    {"middleLeft", "Left"},        {"center", "Centre"},       {"middleRight", "Right"},
    {"bottomLeft", "Bottom Left"}, {"bottomCenter", "Bottom"}, {"bottomRight", "Bottom Right"},
};

// A typed count: leading blanks and a sign allowed, reading stops at the first
// non-digit; false when no digit was read.
bool readCount(const char* text, int32_t* value) {
  // This pointer only checks that digits follow; strtol reads again from the start. Without the
  // check, text with no digits would give 0 and be clamped to 1 as if it had been typed.
  const char* at = text;
  while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\v' || *at == '\f') ++at;
  if (*at == '+' || *at == '-') ++at;
  if (*at < '0' || *at > '9') return false;
  errno = 0;
  // A number too long for a long comes back as LONG_MAX or LONG_MIN, so the clamp covers overflow
  // too: "12ab" gives 12, "0" and "-5" give 1, and a huge count gives kMaxMapSide.
  const long n = std::strtol(text, nullptr, 10);
  *value = static_cast<int32_t>(std::clamp<long>(n, 1, kMaxMapSide));
  return true;
}

}  // namespace

// The sheet works on its own copies of the counts, so nothing typed reaches the document before
// Resize. Clearing the focus lets Return apply at once, since resizeKey leaves Return alone while
// something is focused.
void TilemapView::openResize() {
  resize.open = true;
  resize.columns = document.columns;
  resize.rows = document.rows;
  resize.anchor = 0;
  focusId = 0;
  edited();
}

bool TilemapView::resizeKey(const TVUEvent& e) {
  // While a text field is open its keys are not taken here; Return then arrives through fieldEnded
  // with kFieldReturn.
  if (fieldSerial != 0) return false;
  if (e.key == TVU_KEY_ESCAPE) {
    resize.open = false;
    edited();
    return true;
  }
  if (e.key != TVU_KEY_RETURN) return false;
  if (focusId != 0) return false;
  // Return with nothing to change still counts as handled, and the sheet stays open.
  if (!resizeChangesMap()) return true;
  // The apply case of resizeActivate reads nothing but data[0], so a target without a rectangle or
  // label is enough.
  Target apply{};
  apply.data[0] = tilemap::kTagResizeApply;
  activate(apply, 1);
  return true;
}

// layoutResize fills the two data slots: data[0] says which control it is, and data[1] is 0 for
// columns or 1 for rows on a field, or the index 0 to 8 on an anchor.
void TilemapView::resizeActivate(const Target& target) {
  const uint32_t tag = target.data[1];
  switch (target.data[0]) {
    case tilemap::kTagResizeField: {
      resize.field = tag;
      // Kept because resizeTyped overwrites the count with each change of the text; this is what a
      // cancelled or unreadable entry goes back to.
      resize.countBefore = tag == 0 ? resize.columns : resize.rows;
      resize.typedUnreadable = false;
      const float rect[4] = {target.x0, target.y0, target.x1, target.y1};
      const std::string text = std::to_string(tag == 0 ? resize.columns : resize.rows);
      requestField(rect, text.c_str(), targets.text(target.label), 0, false);
      break;
    }
    case tilemap::kTagResizeAnchor: resize.anchor = std::min<uint32_t>(tag, 8); break;
    case tilemap::kTagResizeCancel: resize.open = false; break;
    case tilemap::kTagResizeApply:
      resize.open = false;
      // Rows go before columns here, the reverse of the order of the fields on the sheet. The cell
      // size is passed on unchanged.
      document.resizeAnchored(resize.rows, resize.columns, document.cellWidth, document.cellHeight,
                              static_cast<int>(resize.anchor));
      dropTilePictures();
      break;
    default: return;
  }
  edited();
}

// One callback serves several fields, so the order of the tests decides whose text this is: the
// property field is asked first, then the kind card unless the resize sheet is open, then the
// sheet's counts.
void TilemapView::fieldEnded(const char* text, uint32_t how) {
  if (propFieldEnded(text, how)) return;
  if (kindCardOpen && !resize.open) {
    if (how != kFieldCancelled) {
      const std::string typed = text ? text : "";
      const size_t from = typed.find_first_not_of(" \t");
      // Trims blanks and tabs at both ends: for "  ab " from is 2 and the last kept index 3,
      // giving "ab". Text of blanks alone becomes an empty name, and a cancelled field leaves the
      // old name.
      kindCardName = from == std::string::npos ? std::string() : typed.substr(from, typed.find_last_not_of(" \t") - from + 1);
    }
    edited();
    return;
  }
  if (resize.open) {
    // A count given up, or one that does not read, leaves the count the field opened on.
    const bool taken = how != kFieldCancelled && text != nullptr && resizeTyped(text);
    if (!taken) (resize.field == 0 ? resize.columns : resize.rows) = resize.countBefore;
    // The count is a readable one again by now, either the typed or the restored one; a flag left
    // set would keep resizeChangesMap false.
    resize.typedUnreadable = false;
    // Return in a count's field resizes, as Return in the sheet does.
    if (taken && how == kFieldReturn && resizeChangesMap()) {
      Target apply{};
      apply.data[0] = tilemap::kTagResizeApply;
      activate(apply, 1);
      return;
    }
  }
  edited();
}

// Gates both the Resize button and Return. The anchor is not compared, so picking another anchor
// while both counts match the document still leaves nothing to apply.
bool TilemapView::resizeChangesMap() const {
  return !resize.typedUnreadable && (resize.columns != document.columns || resize.rows != document.rows);
}

// Runs on each change of the text and once more when the field ends. If the field opened on 20,
// emptying it puts 20 back and sets the flag, which holds Resize disabled until the text reads;
// "35" then sets 35.
bool TilemapView::resizeTyped(const char* text) {
  int32_t value = 0;
  resize.typedUnreadable = !readCount(text, &value);
  (resize.field == 0 ? resize.columns : resize.rows) = resize.typedUnreadable ? resize.countBefore : value;
  return !resize.typedUnreadable;
}

void TilemapView::fieldTyped(const char* text, uint32_t length) {
  if (!resize.open) return;
  // The text comes with a length, while readCount stops at a terminator, hence the copy. Null
  // becomes an empty string, which does not read.
  resizeTyped(std::string(text != nullptr ? text : "", text != nullptr ? length : 0).c_str());
  edited();
}

// Places the card and its controls as targets; drawResize takes its positions from these and from
// resize.rect, so a layout has to come before drawing.
void TilemapView::layoutResize() {
  const SheetSizes& s = touch ? kTouchSheet : kMouseSheet;
  const kit::Sizes& k = kit::sizes(density());
  const float field = k.fieldHeight;
  const float control = k.buttonHeight;
  const float d = s.anchor;
  // Holds the top padding but not the bottom one, which is added where the card is centred and
  // where its lower edge is set. With the mouse it is 212 plus the field and button heights.
  const float h = s.padding + kTitleBand + kSubtitleBand + field + kBelowFields + 3 * d + kBelowAnchors + kNoteBand +
                  control;
  const float cx0 = canvasArea[0];
  const float cy0 = canvasArea[1];
  const float x0 = std::floor((cx0 + canvasArea[2]) / 2 - s.width / 2);
  // Centred, but no closer than kTopKeep to the top of the canvas; a card too tall for the area
  // therefore runs over at the bottom and keeps its title in view.
  const float y0 = std::floor(std::max(cy0 + kTopKeep, (cy0 + canvasArea[3]) / 2 - (h + s.padding) / 2));
  resize.rect[0] = x0;
  resize.rect[1] = y0;
  resize.rect[2] = x0 + s.width;
  resize.rect[3] = y0 + h + s.padding;
  const int32_t card = addTarget(-1, kRoleDialog, "tilemap.resize", localised("Resize Map"), x0, y0, resize.rect[2],
                                 resize.rect[3], 0, tilemap::kLayerSheet, 0, 0);
  targets.targets[card].flags = kTargetModal;

  const float fy = y0 + s.padding + kTitleBand + kSubtitleBand;
  const float fx = x0 + s.padding + s.label;
  const char* fieldLabels[2] = {localised("Columns"), localised("Rows")};
  const char* fieldIds[2] = {"tilemap.resize.columns", "tilemap.resize.rows"};
  for (uint32_t i = 0; i < 2; ++i) {
    const float x = fx + (i == 0 ? 0 : s.rowsOffset);
    const int32_t t = addTarget(card, kRoleTextField, fieldIds[i], fieldLabels[i], x, fy, x + s.field, fy + field,
                                kActionPress | kActionFocus, tilemap::kLayerSheet, tilemap::kTagResizeField, i);
    targets.setValue(t, std::to_string(i == 0 ? resize.columns : resize.rows).c_str());
  }
  const float ay = fy + field + kBelowFields;
  for (uint32_t i = 0; i < 9; ++i) {
    // The index runs row by row: 5 is column 2 of row 1, the right middle cell, with the mouse at
    // fx + 60 and ay + 30.
    const float x = fx + static_cast<float>(i % 3) * (d + kMapAnchorGap);
    const float y = ay + static_cast<float>(i / 3) * (d + kMapAnchorGap);
    const std::string id = std::string("tilemap.resize.anchor.") + kMapAnchors[i].suffix;
    const int32_t t = addTarget(card, kRoleRadio, id.c_str(), localised(kMapAnchors[i].label), x, y, x + d, y + d,
                                kActionPress, tilemap::kLayerSheet, tilemap::kTagResizeAnchor, i);
    targets.targets[t].flags = i == resize.anchor ? (kTargetSelected | kTargetChecked | kTargetTogglePresses)
                                                  : kTargetTogglePresses;
  }
  // Adds up the same bands as h, so the buttons end exactly one padding above the card's lower
  // edge.
  const float by = ay + 3 * d + kBelowAnchors + kNoteBand;
  // Measuring a button takes a painter, and a painter takes a command buffer; this one serves the
  // two widths alone and is destroyed without being drawn.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float applyWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, localised("Resize"),
                                                      kit::Icon::None, false));
  const float cancelWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Plain, localised("Cancel"),
                                                       kit::Icon::None, false));
  scratch.destroy();
  const float applyRight = resize.rect[2] - s.padding;
  const int32_t apply = addTarget(card, kRoleButton, "tilemap.resize.apply", localised("Resize"),
                                  applyRight - applyWidth, by, applyRight, by + control, kActionPress, tilemap::kLayerSheet,
                                  tilemap::kTagResizeApply, 0);
  if (!resizeChangesMap()) targets.targets[apply].flags = kTargetDisabled;
  // The buttons are laid out from the right edge inwards, so a longer translation of Resize pushes
  // Cancel to the left.
  const float cancelRight = applyRight - applyWidth - kMapResizeButtonGap;
  addTarget(card, kRoleButton, "tilemap.resize.cancel", localised("Cancel"), cancelRight - cancelWidth, by,
            cancelRight, by + control, kActionPress, tilemap::kLayerSheet, tilemap::kTagResizeCancel, 0);
}

void TilemapView::drawResize(CommandBuffer& cb) {
  const SheetSizes& s = touch ? kTouchSheet : kMouseSheet;
  const kit::Painter p = painterFor(cb);
  const kit::Density dn = density();
  const float* r = resize.rect;
  const uint32_t scrim = dark ? kScrimDarkAlpha : kScrimLightAlpha;
  cb.rect(canvasArea[0], canvasArea[1], canvasArea[2], canvasArea[3], 0, scrim);
  kit::floatingShadow(p, r[0], r[1], r[2], r[3], kSheetRadius);
  cb.rect(r[0], r[1], r[2], r[3], kSheetRadius, theme->overlay);
  cb.stroke(r[0], r[1], r[2], r[3], kSheetRadius, theme->hairline);
  const float x = r[0] + s.padding;
  const float y = r[1] + s.padding;
  const kit::Type title = kit::type(kit::TypeRole::Headline, dn);
  p.words(x, p.baseline(title, y, y + 24), title, 0, localised("Resize Map"), theme->text);
  // Shows the document's present size, not the counts being typed, so it holds still while the
  // fields change.
  const std::string subtitle =
      filled("Now {columns} \u00D7 {rows} cells of {size} px",
             {numberArg("columns", document.columns), numberArg("rows", document.rows),
              numberArg("size", document.cellWidth)});
  const kit::Type caption = kit::type(kit::TypeRole::Caption, dn);
  p.words(x, p.baseline(caption, y + 26, y + 44), caption, 0, subtitle.c_str(), theme->textSecondary);
  const kit::Type body = kit::type(kit::TypeRole::Body, dn);
  const bool fieldOpen = fieldSerial != 0;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != tilemap::kLayerSheet) continue;
    kit::State st = stateOf(t);
    switch (t.data[0]) {
      case tilemap::kTagResizeField: {
        p.words(t.x0 - s.label, p.baseline(body, t.y0, t.y1), body, 0, targets.text(t.label), theme->textSecondary);
        const bool editing = fieldOpen && resize.field == t.data[1];
        if (editing) st.selected = 1;
        // The count under edit is painted as an empty box, so the stored value does not show
        // beneath the open field.
        kit::textField(p, t.x0, t.y0, t.x1, editing ? "" : targets.text(t.value), "", nullptr, st);
        break;
      }
      case tilemap::kTagResizeAnchor: {
        const float d = t.x1 - t.x0;
        // The caption for the whole grid is drawn once, beside the first cell.
        if (t.data[1] == 0) {
          p.words(t.x0 - s.label, p.baseline(body, t.y0, t.y1), body, 0, localised("Anchor"), theme->textSecondary);
        }
        uint32_t dot = theme->textTertiary;
        if (t.flags & kTargetChecked) {
          kit::selected(p, t.x0, t.y0, t.x1, t.y1, kMapResizeCellRadius, false, st);
          dot = theme->accentInk;
        } else {
          cb.rect(t.x0, t.y0, t.x1, t.y1, kMapResizeCellRadius,
                  st.pressed ? theme->fillPressed : st.hovered ? theme->fillHover : theme->fill);
        }
        // Half the side of the centre mark: for a cell of 26 it is 0.44 * 26 / 2 = 5.72, a mark
        // about 11.4 wide.
        const float half = kDotShare * d / 2;
        const float cx = (t.x0 + t.x1) / 2;
        const float cy = (t.y0 + t.y1) / 2;
        cb.rect(cx - half, cy - half, cx + half, cy + half, kDotRadius, dot);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kMapResizeCellRadius);
        // The last cell's lower edge is the bottom of the grid, so the note hangs from it,
        // starting at the card's left padding instead of the anchors' column.
        if (t.data[1] == 8) {
          paragraph(cb, x, t.y1 + 8, s.width - 2 * s.padding, kit::TypeRole::Caption,
                    localised("Existing cells are placed at the anchor position. Cells outside the new bounds are "
                              "dropped."),
                    theme->textTertiary, 0);
        }
        break;
      }
      case tilemap::kTagResizeCancel:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, localised("Cancel"), kit::Icon::None, st,
                    false);
        break;
      case tilemap::kTagResizeApply:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, localised("Resize"), kit::Icon::None, st,
                    false);
        break;
      default: break;
    }
  }
}

}  // namespace tvu::pixel
