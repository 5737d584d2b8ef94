// The properties panel's rows (key, type, value and remove targets), the new
// key field, its notes and buttons, their drawing in the things side panel,
// and the reference arrows drawn on the map.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {
namespace {

// Mouse then touch.
constexpr float kBaseRow[2] = {26, 44};
constexpr float kHeader[2] = {22, 28};
constexpr float kNoteLine[2] = {15, 18};
constexpr float kLinePitch[2] = {16, 20};
constexpr float kTypeWidth[2] = {22, 44};
constexpr float kRemoveWidth[2] = {16, 32};
// Measured from the top of the row, not its middle, so the remove target stays level with the
// first line when a text value makes the row taller. Mouse gives 5 to 21, a square of 16; touch
// gives 6 to 38, a square of 32.
constexpr float kRemoveTop[2] = {5, 6};
constexpr float kRemoveBottom[2] = {21, 38};
constexpr float kNewKeyNote[2] = {2, 4};
constexpr float kPropsMargin[2] = {12, 14};
// Caps both the height layoutProps gives a text value and the lines drawProps paints into it. The
// two must agree, or the text would leave its box.
constexpr int32_t kMaxTextLines = 6;
// Lower and upper limits of the key column, as shares of the panel width. Between them the widest
// key plus kKeyPad decides.
constexpr float kKeyShareMin = 0.22f;
constexpr float kKeyShareMax = 0.36f;
constexpr float kKeyPad = 10;
constexpr size_t kHaveBytes = 64;
constexpr size_t kWhereBytes = 48;
constexpr uint32_t kLinkAlpha = 0xCC;
constexpr uint32_t kIntoSelectionAlpha = 0x99;
constexpr float kArrowWidth = 1.5f;
constexpr float kArrowHead = 7;
// Cosine and sine of about 30 degrees, the angle between the shaft and each stroke of the head.
constexpr float kArrowCos = 0.87f;
constexpr float kArrowSin = 0.5f;
// A dash of 4 starts every 7 units, which leaves gaps of 3.
constexpr float kArrowDash = 4;
constexpr float kArrowDashPitch = 7;

// tavlo-texts: every text (shown as the property's type, through a variable)
constexpr const char* kTypeLabels[] = {"Text", "Number", "Yes / No", "Thing or Cell", ""};
// Parallel to kTypeLabels and indexed by the property's type. Both tables have five entries, so
// callers clamp the type to 4 before indexing.
constexpr const char* kTypeBadges[] = {"Aa", "#", "y/n", "@", "\u2026"};

// The message of a key problem or of a number that does not read.
const char* problemWords(uint8_t problem) {
  // Both callers check that the problem is not 0 first, because the default branch would word a 0
  // as a badly formed key.
  switch (problem) {
    case 4: return localised("A key is 32 characters at most.");
    case 5: return localised("name, row and column are the thing's own: pick another key.");
    case 6: return localised("This thing already has this key.");
    case tilemap::kProblemNumber: return localised("Type a number.");
    default: return localised("A key starts with a letter: letters, digits and _ after it.");
  }
}

// Counts breaks plus one, so an empty text is one line and "a\n" is two. The drawing loop in
// drawProps follows the same count and shows a trailing break as an empty last line.
int32_t lineCount(const std::string& text) {
  return 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
}

uint32_t roleOf(uint8_t type) {
  switch (type) {
    case TileProp::kText:
    case TileProp::kNumber: return kRoleTextField;
    case TileProp::kYesNo: return kRoleCheckbox;
    case TileProp::kCell: return kRoleButton;
    default: return kRoleText;
  }
}

// Draws from the centre of one cell towards the centre of another, stopping at the target cell's
// edge so the head does not cover what is in it. cw and ch are the cell's width and height in the
// same units as the points.
void arrow(CommandBuffer& cb, float x0, float y0, float x1, float y1, float cw, float ch, bool dashed, uint32_t colour) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  // A property that points at its own cell has no direction. Leaving here also keeps the divisions
  // by length below from dividing by zero.
  if (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f) return;
  // t is the share of the way back from the target's centre to its cell edge, and the nearer of
  // the two edges wins. With 16 by 16 cells, dx = 32 and dy = 16, the shares are 0.25 and 0.5, so
  // t = 0.25 and the tip lies 8 left of and 4 above the centre, on the left edge.
  float t = 1e9f;
  if (dx != 0) t = std::min(t, 0.5f * cw / std::fabs(dx));
  if (dy != 0) t = std::min(t, 0.5f * ch / std::fabs(dy));
  const float ex = x1 - t * dx;
  const float ey = y1 - t * dy;
  if (dashed) {
    const float length = std::hypot(ex - x0, ey - y0);
    const float ux = (ex - x0) / length;
    const float uy = (ey - y0) / length;
    for (float at = 0; at < length; at += kArrowDashPitch) {
      // The last dash is cut at the tip, so it never runs into the target cell.
      const float to = std::min(at + kArrowDash, length);
      cb.line(x0 + ux * at, y0 + uy * at, x0 + ux * to, y0 + uy * to, kArrowWidth, colour);
    }
  } else {
    cb.line(x0, y0, ex, ey, kArrowWidth, colour);
  }
  const float length = std::hypot(dx, dy);
  // The unit vector pointing back along the shaft. Turning it by plus and minus the head angle
  // gives the two strokes, both starting at the tip.
  const float bx = -dx / length;
  const float by = -dy / length;
  for (const float s : {kArrowSin, -kArrowSin}) {
    const float hx = bx * kArrowCos - by * s;
    const float hy = bx * s + by * kArrowCos;
    cb.line(ex, ey, ex + hx * kArrowHead, ey + hy * kArrowHead, kArrowWidth, colour);
  }
}

}  // namespace

// Registers the targets for the selected things' properties from y downwards and returns the y
// where the next block can start. drawProps later paints from these targets, so their order, tags
// and heights are a contract between the two.
float TilemapView::layoutProps(float x0, float x1, float y) {
  const TilemapDoc& d = document;
  const int t = touch ? 1 : 0;
  const float ctl = kit::sizes(density()).buttonHeight;
  propKeys.clear();
  // An equal top and bottom marks the section as empty, which makes drawProps return at once.
  propsTop = propsBottom = y;
  // With nothing selected there is no row for a waiting field to open on, so the request is
  // dropped rather than kept for a later selection. An unfinished new key is abandoned too.
  if (d.thingSelection.empty()) {
    pendingField.clear();
    if (editMode == tilemap::kEditNewKey) editMode = tilemap::kEditNone;
    return y;
  }
  const float w = x1 - x0;
  // The group starts only as tall as its header. Its bottom is set near the end, once the rows and
  // notes have been placed.
  const int32_t area = addTarget(-1, kRoleGroup, "tilemap.props", localised("Properties"), x0, y, x1, y + kHeader[t],
                                 0, tilemap::kLayerSide, 0, 0);
  y += kHeader[t];
  const std::vector<PropRow> rows = propRows(d, d.thingSelection);
  // Measuring needs a painter and paragraph needs a buffer to write into, so layout uses a
  // throwaway one. What lands in it is never shown; the heights and widths are what count.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter painter = painterFor(scratch);
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  float widest = 0;
  for (const PropRow& row : rows) widest = std::max(widest, std::ceil(painter.measure(label, row.key.c_str()).width));
  // One key column for all rows, rounded down to a whole unit. For a panel 200 wide the limits are
  // 44 and 72: a widest key of 40 gives 50, one of 90 would need 100 and gets 72, and its text is
  // then fitted when drawn.
  const float kx = x0 + std::floor(std::min(kKeyShareMax * w, std::max(kKeyShareMin * w, widest + kKeyPad)));
  const float typeWidth = kTypeWidth[t];
  const float removeWidth = kRemoveWidth[t];
  for (size_t i = 0; i < rows.size(); ++i) {
    const PropRow& row = rows[i];
    const auto tag = static_cast<uint32_t>(i);
    const std::string& k = row.key;
    const bool single = row.values.size() == 1;
    // The first value's type stands for the whole row. A row without values is treated as text,
    // and as it is not single either, it reads as mixed.
    const uint8_t type = row.values.empty() ? uint8_t{TileProp::kText} : row.values[0]->type;
    float h = kBaseRow[t];
    if (single && type == TileProp::kText) {
      const int32_t n = lineCount(row.values[0]->text);
      // A text of several lines grows the row up to the cap. With the mouse, 3 lines give 3 * 16 +
      // 8 = 56, and 6 or more give 104. The max keeps the row from getting lower than a plain one.
      if (n > 1) h = std::max(h, static_cast<float>(std::min(n, kMaxTextLines)) * kLinePitch[t] + 8);
    }
    // The row's four targets must be added in the order key, type, value, remove, with nothing
    // between them. drawProps steps back from the value to the key, and from the remove target to
    // the other three. The tag is the row's index in the list from propRows.
    const int32_t key = addTarget(area, kRoleButton, ("tilemap.prop." + k + ".key").c_str(), k.c_str(), x0, y, kx,
                                  y + kBaseRow[t], kActionPress | kActionShowMenu, tilemap::kLayerSide, tilemap::kTagPropKey, tag);
    targets.targets[key].flags = 8;
    if (row.have < row.total) {
      // Set when some of the selected things lack this key, for example "2 of 3". drawProps reads
      // this text back from the key target for the note under the row.
      const std::string have =
          tilemap::fitted(filled("{have} of {count}", {numberArg("have", row.have), numberArg("count", row.total)}), kHaveBytes);
      targets.setValue(key, have.c_str());
    }
    // The mouse layout insets the type target by 1 above and below; touch keeps the full row
    // height as the area to hit.
    const float ty0 = t == 0 ? y + 1 : y;
    const float ty1 = t == 0 ? y + kBaseRow[t] - 1 : y + kBaseRow[t];
    const int32_t typeTarget = addTarget(area, kRoleButton, ("tilemap.prop." + k + ".type").c_str(),
                                         propTypeLabel(k).c_str(), kx + 4, ty0, kx + 4 + typeWidth, ty1,
                                         kActionPress | kActionShowMenu, tilemap::kLayerSide, tilemap::kTagPropType, tag);
    targets.setValue(typeTarget, localised(kTypeLabels[std::min<uint8_t>(type, 4)]));
    targets.targets[typeTarget].flags = 8 | (type == TileProp::kOther ? uint32_t{kTargetDisabled} : 0u);
    // Takes the width left between the type and remove targets and the full height h, unlike the
    // key and type, which stay one base row tall. A value of type kOther gets no action, so it can
    // be read but not pressed.
    const int32_t value =
        addTarget(area, roleOf(type), ("tilemap.prop." + k + ".value").c_str(), k.c_str(), kx + 4 + typeWidth + 2, y,
                  x1 - removeWidth - 2, y + h, type == TileProp::kOther ? 0u : uint32_t{kActionPress}, tilemap::kLayerSide, tilemap::kTagPropValue, tag);
    const std::string shown = single ? tilemap::fitted(propText(*row.values[0]), tilemap::kTextBytes) : std::string(localised("mixed"));
    targets.setValue(value, shown.c_str());
    uint32_t flags = 0;
    // A mixed yes/no row gets the same flags as a plain no, so the word "mixed" in its value is
    // what tells them apart.
    if (type == TileProp::kYesNo) flags = single && row.values[0]->yes ? 6 : 2;
    if (type == TileProp::kCell) flags = 8;
    if (editMode == tilemap::kEditValue && editKey == k && fieldSerial != 0) flags |= 32;
    targets.targets[value].flags = flags;
    addTarget(area, kRoleButton, ("tilemap.prop." + k + ".remove").c_str(),
              propRemoveLabel(k, row.total, row.have).c_str(), x1 - removeWidth, y + kRemoveTop[t], x1,
              y + kRemoveBottom[t], kActionPress, tilemap::kLayerSide, tilemap::kTagPropRemove, tag);
    // Keeps propKeys in step with the tags: entry i is the key of the row tagged i.
    propKeys.push_back(k);
    y += h + 2;
    if (row.have < row.total || !single || (problem != 0 && problemKey == k)) y += kNoteLine[t];
  }
  if (editMode == tilemap::kEditNewKey) {
    // Shares kTagPropKey with the rows' keys and is told apart by kNewKeyTag in place of a row
    // index. Code that handles key targets must test for that tag before using it as an index.
    const int32_t field = addTarget(area, kRoleTextField, "tilemap.prop.new", localised("New Property\u2019s Key"), x0, y,
                                    x1 - removeWidth - 2, y + kBaseRow[t], kActionPress, tilemap::kLayerSide, tilemap::kTagPropKey,
                                    tilemap::kNewKeyTag);
    targets.setValue(field, newKeyText.c_str());
    y += kBaseRow[t] + 2;
    // An empty problemKey means the problem belongs to the new key field, not to an existing row.
    // Room for its message is added only then.
    if (problem != 0 && problemKey.empty()) y += kNoteLine[t] + kNewKeyNote[t];
  }
  if (rows.empty() && editMode != tilemap::kEditNewKey) {
    const char* words = localised("No properties. Add one and your code reads it: a chest's content, a sign's text.");
    // Laid out with the same width, style and words that drawProps uses later, so the height
    // reserved here matches the painted text. Tag 2 marks this note, 1 the code hint and 0 the add
    // button.
    const float h = paragraph(scratch, x0, y, w, kit::TypeRole::Caption, words, theme->textSecondary, 0).height;
    addTarget(area, kRoleText, "tilemap.props.empty", words, x0, y, x1, y + h, 0, tilemap::kLayerSide, tilemap::kTagPropsNote, 2);
    y += h + 6;
  }
  y += 2;
  const float addWidth = std::min(
      w, std::ceil(kit::buttonWidth(painter, kit::ButtonKind::Secondary, localised("Add Property"), kit::Icon::None, false)));
  addTarget(area, kRoleButton, "tilemap.prop.add", localised("Add Property"), x0, y, x0 + addWidth, y + ctl,
            kActionPress, tilemap::kLayerSide, tilemap::kTagPropsNote, 0);
  y += ctl + 6;
  // The hint names one row and column, so it appears only when exactly one thing is selected.
  if (d.thingSelection.size() == 1) {
    const std::string code = tilemap::fitted(filled("Code reads them: map.props({row}, {column})",
                                           {numberArg("row", d.thingSelection[0].first),
                                            numberArg("column", d.thingSelection[0].second)}),
                                    tilemap::kTextBytes);
    const float h = paragraph(scratch, x0, y, w, kit::TypeRole::Caption, code.c_str(), theme->textTertiary, 0).height;
    addTarget(area, kRoleText, "tilemap.props.code", code.c_str(), x0, y, x1, y + h, 0, tilemap::kLayerSide, tilemap::kTagPropsNote, 1);
    y += h + 4;
  }
  // The painter writes into this buffer, so no measuring may follow this point.
  scratch.destroy();
  propsBottom = y;
  targets.targets[area].y1 = y;
  // A field asked for earlier can open only now, because it is placed on a target's rectangle and
  // the targets have just been laid out. The first byte picks the case: 3 starts adding, 1 opens
  // the new key field, 2 renames the key that follows it, and anything else is itself the key
  // whose value to edit.
  if (!pendingField.empty()) {
    const std::string pending = pendingField;
    // Cleared before the request is carried out, so the next layout does not repeat it.
    pendingField.clear();
    if (pending[0] == '\x03') {
      startAddProp();
    } else if (pending[0] == '\x01') {
      if (const Target* field = findTag(tilemap::kTagPropKey, tilemap::kNewKeyTag)) {
        requestField(&field->x0, newKeyText.c_str(), localised("New Property\u2019s Key"), 0, false);
      }
    } else if (pending[0] == '\x02') {
      const std::string key = pending.substr(1);
      if (const Target* target = propTarget(key, tilemap::kTagPropKey)) {
        // Text already typed for the rename is kept; otherwise the field starts from the current
        // key.
        requestField(&target->x0, newKeyText.empty() ? key.c_str() : newKeyText.c_str(), localised("Rename\u2026"), 0,
                     false);
      }
    } else {
      openPropValue(pending);
    }
  }
  return y;
}

// Paints what layoutProps registered, walking all targets and picking out this section's by layer
// and tag. Geometry comes from the targets and values from a fresh propRows, matched by row index,
// so layout has to run first for the same document and selection.
void TilemapView::drawProps(CommandBuffer& cb) {
  const TilemapDoc& d = document;
  if (d.thingSelection.empty() || propsBottom <= propsTop) return;
  const int t = touch ? 1 : 0;
  const kit::Density dn = density();
  const kit::Painter p = painterFor(cb);
  const kit::Type bold = kit::labelBold(dn);
  const kit::Type label = kit::type(kit::TypeRole::Label, dn);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, dn);
  const uint32_t danger = kit::statusColor(*theme, kit::Status::Danger);
  const float margin = sideRect[0] + kPropsMargin[t];
  const float rightMargin = sideRect[2] - kPropsMargin[t];
  p.words(margin, p.baseline(bold, propsTop, propsTop + kHeader[t]), bold, 0, localised("Properties"),
          theme->textSecondary);
  const std::vector<PropRow> rows = propRows(d, d.thingSelection);
  const bool fieldOpen = fieldSerial != 0;
  for (uint32_t k = 0; k < targets.count; ++k) {
    const Target& tg = targets.targets[k];
    // A range test on the tags, which relies on the property tags being consecutive from
    // kTagPropKey to kTagPropsNote.
    if (tg.layer != tilemap::kLayerSide || tg.data[0] < tilemap::kTagPropKey || tg.data[0] > tilemap::kTagPropsNote) continue;
    const kit::State st = stateOf(tg);
    const uint32_t tag = tg.data[1];
    if (tg.data[0] == tilemap::kTagPropsNote) {
      if (tag == 0) {
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Secondary, localised("Add Property"),
                    kit::Icon::None, st, false);
      } else {
        paragraph(cb, tg.x0, tg.y0, tg.x1 - tg.x0, kit::TypeRole::Caption, targets.text(tg.label),
                  tag == 1 ? theme->textTertiary : theme->textSecondary, 0);
      }
      continue;
    }
    // Must come before the row lookup, since kNewKeyTag is not a row index. While a field is open
    // the box is painted without text.
    if (tg.data[0] == tilemap::kTagPropKey && tag == tilemap::kNewKeyTag) {
      const bool mine = problem != 0 && problemKey.empty();
      kit::textField(p, tg.x0, tg.y0, tg.x1, fieldOpen ? "" : newKeyText.c_str(), localised("key"),
                     mine ? problemWords(problem) : nullptr, st);
      continue;
    }
    // Guards the lookup in case the list has fewer rows than when the targets were laid out.
    if (tag >= rows.size()) continue;
    const PropRow& row = rows[tag];
    const bool single = row.values.size() == 1;
    const uint8_t type = row.values.empty() ? uint8_t{TileProp::kText} : row.values[0]->type;
    switch (tg.data[0]) {
      case tilemap::kTagPropKey: {
        if (editMode == tilemap::kEditRename && editKey == row.key && fieldOpen) {
          kit::textField(p, tg.x0, tg.y0 + 1, tg.x1, "", row.key.c_str(), nullptr, st);
        } else {
          if (st.pressed || st.hovered) {
            cb.rect(tg.x0 - 4, tg.y0 + 1, tg.x1, tg.y1 - 1, 4, st.pressed ? theme->fillPressed : theme->fillHover);
          }
          p.wordsTo(tg.x0, p.baseline(label, tg.y0, tg.y1), label, row.key.c_str(), tg.x1 - 2, theme->text);
          if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, 4);
        }
        break;
      }
      case tilemap::kTagPropType:
        if (st.pressed || st.hovered) cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, 4, st.pressed ? theme->fillPressed : theme->fillHover);
        p.words((tg.x0 + tg.x1) / 2, p.baseline(caption, tg.y0, tg.y1), caption, TVU_TEXT_CENTER,
                kTypeBadges[std::min<uint8_t>(type, 4)],
                (tg.flags & kTargetDisabled) ? theme->textTertiary : theme->textSecondary);
        if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, 4);
        break;
      case tilemap::kTagPropValue: {
        const bool editing = editMode == tilemap::kEditValue && editKey == row.key && fieldOpen;
        // While the value is being edited this branch is skipped, and the plain text field below
        // is drawn empty in its place.
        if (type == TileProp::kText && single && lineCount(row.values[0]->text) > 1 && !editing) {
          cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, 8, theme->fieldGround);
          cb.stroke(tg.x0, tg.y0, tg.x1, tg.y1, 8, st.hovered ? theme->accentOutline : theme->fieldEdge);
          const std::string& text = row.values[0]->text;
          size_t from = 0;
          float baseline = tg.y0 + 4 + kLinePitch[t] - 4;
          // Comparing with <= lets a text ending in a break show its empty last line. For "a\n"
          // the starts are 0 and 2, then 3 ends the loop: two lines, as lineCount says. Lines past
          // the cap are not drawn.
          for (int32_t n = 0; n < kMaxTextLines && from <= text.size(); ++n) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            p.wordsTo(tg.x0 + 8, baseline, label, line.c_str(), tg.x1 - 6, theme->text);
            baseline += kLinePitch[t];
            from = end + 1;
          }
          if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, 8);
        } else if (type == TileProp::kText || type == TileProp::kNumber) {
          const std::string value = single && !editing ? tilemap::spaced(row.values[0]->text) : std::string();
          kit::textField(p, tg.x0, tg.y0, tg.x1, value.c_str(), single ? "" : localised("mixed"), nullptr, st);
        } else if (type == TileProp::kYesNo) {
          float sw = 0;
          float sh = 0;
          form::switchSize(dn, &sw, &sh);
          const bool on = single && row.values[0]->yes;
          form::drawSwitch(p, tg.x0, (tg.y0 + tg.y1 - sh) / 2, on, st);
          const char* words = single ? localised(on ? "yes" : "no") : localised("mixed");
          p.words(tg.x0 + sw + 8, p.baseline(label, tg.y0, tg.y1), label, 0, words, theme->textSecondary);
        } else if (type == TileProp::kCell) {
          const TileProp& ref = *row.values[0];
          // The bounds test comes first, so thingAt is asked only about cells on the map. A
          // reference off the map and one to an empty cell both end as null and are drawn in the
          // danger colour.
          const TileThing* there = single && d.inside(ref.row, ref.column) ? d.thingAt(ref.row, ref.column) : nullptr;
          const bool empty = single && there == nullptr;
          if (empty) {
            cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, 8, theme->dangerTint);
            cb.stroke(tg.x0, tg.y0, tg.x1, tg.y1, 8, danger);
          } else {
            cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, 8, st.pressed ? theme->fillPressed : st.hovered ? theme->fillHover : theme->fill);
          }
          float nameRight = tg.x1 - 8;
          if (single) {
            const std::string where = tilemap::fitted(std::to_string(ref.row) + " \u00B7 " + std::to_string(ref.column), kWhereBytes);
            p.words(tg.x1 - 8, p.baseline(caption, tg.y0, tg.y1), caption, TVU_TEXT_END, where.c_str(),
                    empty ? danger : theme->textSecondary);
            // The position is placed first at the right edge, and the name gets what is left less
            // a gap of 6, so a long name is fitted before it reaches the numbers.
            nameRight -= p.measure(caption, where.c_str()).width + 6;
          }
          const char* name = !single ? localised("mixed") : there ? there->name.c_str() : localised("nothing");
          p.wordsTo(tg.x0 + 8, p.baseline(label, tg.y0, tg.y1), label, name, nameRight, empty ? danger : theme->text);
          if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, 8);
        } else {
          const std::string json = tilemap::spaced(row.values[0]->json);
          p.wordsTo(tg.x0, p.baseline(label, tg.y0, tg.y1), label, json.c_str(), tg.x1, theme->textTertiary);
        }
        // The note line under the row.
        const float noteTop = tg.y1 + 1;
        const float noteBaseline = p.baseline(caption, noteTop, noteTop + kNoteLine[t]);
        if (problem != 0 && problemKey == row.key) {
          p.words(margin, noteBaseline, caption, 0, problemWords(problem), danger);
        } else if (!single) {
          std::string joined;
          // The box only says "mixed", so the note lists the row's values, for example "3, 5", cut
          // to the byte limit after joining.
          for (const TileProp* value : row.values) {
            if (!joined.empty()) joined += ", ";
            joined += tilemap::spaced(propText(*value));
          }
          joined = tilemap::fitted(joined, tilemap::kTextBytes);
          p.wordsTo(tg.x0, noteBaseline, caption, joined.c_str(), rightMargin, theme->textSecondary);
        }
        if (row.have < row.total) {
          // Two targets before the value is the row's key, which carries the "2 of 3" text. Layout
          // sets it under the same condition as this one.
          const std::string have = targets.text(targets.targets[k - 2].value);
          p.words(margin, noteBaseline + (((problem != 0 && problemKey == row.key) || !single) ? kNoteLine[t] : 0), caption,
                  0, have.c_str(), theme->textSecondary);
        }
        break;
      }
      case tilemap::kTagPropRemove: {
        bool rowHovered = st.hovered;
        // Looks back over the row's key, type and value, so pointing anywhere in the row reveals
        // its minus sign. The tag comparison keeps out targets of another row, and the start is
        // held at 0 so the unsigned index cannot wrap.
        for (uint32_t j = k >= 3 ? k - 3 : 0; j < k; ++j) {
          if (targets.targets[j].data[0] >= tilemap::kTagPropKey && targets.targets[j].data[0] <= tilemap::kTagPropValue &&
              targets.targets[j].data[1] == tag && stateOf(targets.targets[j]).hovered) {
            rowHovered = true;
          }
        }
        // Touch has no hover to reveal the sign, so there it is always drawn.
        if (!touch && !rowHovered) break;
        if (st.pressed || st.hovered) cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, 4, st.pressed ? theme->fillPressed : theme->fillHover);
        p.words((tg.x0 + tg.x1) / 2, p.baseline(label, tg.y0, tg.y1), label, TVU_TEXT_CENTER, "\u2212",
                theme->textSecondary);
        if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, 4);
        break;
      }
      default: break;
    }
  }
}

// Draws an arrow from each thing to the cells its properties refer to, with cw and ch as the cell
// size. The cases are tried in order: links of selected things solid in the accent colour, then
// others solid if names are shown, otherwise just those that lead into the selection, dashed.
void TilemapView::drawLinks(CommandBuffer& cb, float cw, float ch) {
  const TilemapDoc& d = document;
  const uint32_t danger = kit::statusColor(*theme, kit::Status::Danger);
  for (const PlacedThing& placed : d.things) {
    if (!d.inside(placed.row, placed.column)) continue;
    const bool selected = d.thingSelected(placed.row, placed.column);
    // Centre of the cell: column 3 at a width of 16 gives 56.
    const float x0 = (static_cast<float>(placed.column) + 0.5f) * cw;
    const float y0 = (static_cast<float>(placed.row) + 0.5f) * ch;
    for (const TileProp& prop : placed.thing.props) {
      if (prop.type != TileProp::kCell) continue;
      const bool inside = d.inside(prop.row, prop.column);
      // False for a target off the map as well as for an empty cell, so the first two cases draw
      // both in the danger colour.
      const bool held = inside && d.thingAt(prop.row, prop.column) != nullptr;
      const float x1 = (static_cast<float>(prop.column) + 0.5f) * cw;
      const float y1 = (static_cast<float>(prop.row) + 0.5f) * ch;
      if (selected) {
        arrow(cb, x0, y0, x1, y1, cw, ch, false, held ? theme->accent : danger);
        // An empty target cell is also outlined. Off the map there is no cell to outline, and the
        // arrow alone points past the edge.
        if (!held && inside) {
          const float cx = static_cast<float>(prop.column) * cw;
          const float cy = static_cast<float>(prop.row) * ch;
          cb.stroke(cx, cy, cx + cw, cy + ch, 0, danger);
        }
      } else if (d.showNames) {
        arrow(cb, x0, y0, x1, y1, cw, ch, false, held ? withAlpha(theme->textSecondary, kLinkAlpha) : danger);
      } else if (held && d.thingSelected(prop.row, prop.column)) {
        arrow(cb, x0, y0, x1, y1, cw, ch, true, withAlpha(theme->accent, kIntoSelectionAlpha));
      }
    }
  }
}

}  // namespace tvu::pixel
