// The Values tab's layout, drawing, actions and value menu: the filter field and
// caption above rows that scroll under them, hit targets only for the rows in
// sight, and the menu that follows, copies or shows a value's assignment.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/window/command_table.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/panes/inspector_view.h"
#include "editor/panes/inspector_words.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Rows have one fixed height per input mode, so a row's position follows from its index alone.
constexpr float kValueRowRegular = 24, kValueRowTouch = 40;
constexpr float kHeadGap = 6;
constexpr float kFieldSide = 8;
constexpr float kCaptionSide = 12;
// Keeps the caption's wrapping width positive in a very narrow pane.
constexpr float kCaptionLeast = 24;
constexpr float kBelowRows = 12;
constexpr float kRowSide = 4;
constexpr float kContentLeft = 8;
// The name column takes this share of the width right of the indent, up to kNameMost. In a pane
// 300 wide at depth 0 that is (300 - 8) * 0.36, about 105; at 400 wide it would be 141 and is held
// to 118.
constexpr float kNameShare = 0.36f;
constexpr float kNameMost = 118;
constexpr float kOpenLeft = 4, kOpenRight = 14;
constexpr float kChipGap = 16;
constexpr float kChipPadding = 26;
constexpr float kChipInset = 3;
constexpr float kChipSide = 8;
constexpr float kLinkLeft = 86;
constexpr float kValuesRightEdge = 12;
constexpr float kChangeGap = 8;
// Width kept free at the right end of a tune's row for the link to its mechanic.
constexpr float kTuneReserve = 82;
constexpr float kDetailGap = 6;
constexpr float kDetailLeast = 20;
constexpr float kSelectedRadius = 8;
constexpr float kEmptyBelow = 40;
constexpr uint32_t kValueNameCapacity = 512;
// Copying prints far more items than a row does, as the clipboard has no column to fit.
constexpr uint32_t kCopyItems = 200;
constexpr const char* kPreviousCommand = "time.previous-change";
constexpr const char* kNextCommand = "time.next-change";

float rowHeight(bool touch) { return touch ? kValueRowTouch : kValueRowRegular; }

// Layout registers a row's target under this name and drawing finds it again by the same name, so
// both must call it with the same row and index. The index stands in only for rows without a key.
std::string targetNameOf(const InspectorView::ValueRow& row, size_t index) {
  return "inspector.value." + (row.key.empty() ? std::to_string(index) : row.key);
}

// The first line, 0-based, that assigns `name` at its very first column; 0 when none.
uint32_t assignmentLine(std::string_view text, std::string_view name) {
  uint32_t line = 0;
  size_t start = 0;
  // The comparison admits start == size, so the text after a final line break is looked at as an
  // empty last line; start then passes the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view l = text.substr(start, end - start);
    if (l.starts_with(name)) {
      size_t i = name.size();
      while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
      if (i < l.size() && (l[i] == ':' || (l[i] == '=' && (i + 1 >= l.size() || l[i + 1] != '=')))) return line;
    }
    ++line;
    start = end + 1;
  }
  return 0;
}

}  // namespace

// A row whose top has slid under the head is dropped whole, while one cut off by the lower edge
// still shows. The half unit absorbs rounding in the scroll position. Layout and drawing share
// this test, so a row is drawn exactly when it was considered for targets.
bool InspectorView::rowShows(float y) const { return y - scrollY >= valuesTop - 0.5f && y - scrollY < height; }

// Places the filter field, the caption and then the rows. scrollTop is read as the upper edge of
// the tab and afterwards moved to the top of the rows, so it has to be set anew before each call,
// or the head would start lower each time.
void InspectorView::layoutValues() {
  const kit::Painter p = measurer();
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  float y = scrollTop + kHeadGap;
  const int32_t field = addTarget(-1, kRoleTextField, "inspector.values.filter", inspector::filterLabel.text(),
                                  kFieldSide, y, width - kFieldSide, y + s.fieldHeight, kActionPress | kActionFocus,
                                  kGroupTabs, kTagFilter, 0);
  targets.setValue(field, valueFilter.c_str());
  y += s.fieldHeight + kHeadGap;
  valuesCaptionLines = kit::dotLines(p, caption, valuesCaption.c_str(), std::max(width - 2 * kCaptionSide, kCaptionLeast));
  const TVUTextMetrics box = p.measure(caption, "Ag");
  const float line = box.ascent + box.descent;
  valuesCaptionTop = y + box.ascent;
  // At least one line is reserved even when the caption is empty, so the rows do not jump up when
  // it has no text.
  const float captionBottom = y + line * static_cast<float>(std::max<size_t>(valuesCaptionLines.size(), 1));
  addTarget(-1, kRoleText, "inspector.values.caption", valuesCaption.c_str(), kCaptionSide, y, width - kCaptionSide,
            captionBottom, 0, kGroupTabs, 0, 0);
  // Must be set before the row loop, because rowShows compares against it.
  valuesTop = captionBottom + kHeadGap;
  scrollTop = valuesTop;
  const float h = rowHeight(touch);
  // Counts all rows, including those out of sight, since the scroll range depends on the whole
  // list.
  contentHeight = static_cast<float>(valueRows.size()) * h + valuesTop + kBelowRows;

  if (valueRows.empty()) {
    addTarget(-1, kRoleText, "inspector.values.empty", inspector::noValue.text(), kRowSide, valuesTop,
              width - kRowSide, valuesTop + h, 0, kGroupContent, 0, 0);
    return;
  }
  const kit::Type small = kit::type(kit::TypeRole::Caption, density());
  // Index of the latest module header that is in sight, used as the parent of the rows after it.
  // It stays -1 while the header is scrolled away, and those rows then have no parent.
  int32_t header = -1;
  for (size_t i = 0; i < valueRows.size(); ++i) {
    ValueRow& row = valueRows[i];
    // Stored before the visibility test because buildValues reads it for every row. It is a
    // position in the unscrolled content; rowShows subtracts the scroll.
    row.y = valuesTop + static_cast<float>(i) * h;
    if (!rowShows(row.y)) continue;
    const std::string name = targetNameOf(row, i);
    const auto index = static_cast<uint32_t>(i);
    const float y0 = row.y, y1 = row.y + h;
    // Headers and folders are toggles: the whole row is one button, and its checked flag tells
    // whether it is open.
    if (row.kind == 0 || row.kind == 2) {
      const int32_t t = addTarget(row.kind == 0 ? -1 : header, kRoleButton, name.c_str(), row.name.c_str(), kRowSide,
                                  y0, width - kRowSide, y1, kActionPress, kGroupContent, kTagOpen, index);
      targets.targets[t].flags |= kTargetTogglePresses | (row.open ? kTargetChecked : 0u);
      targets.setValue(t, row.summary.c_str());
      if (row.kind == 0) header = t;
      continue;
    }
    const float x = static_cast<float>(row.depth) * kIndent + kContentLeft;
    if (row.kind == 3) {
      addTarget(header, kRoleText, name.c_str(), row.name.c_str(), x, y0, width - kRowSide, y1, 0, kGroupContent, 0,
                index);
      continue;
    }
    // Elements have a key the session cannot pick, and dim rows are functions or entities that are
    // not alive. Both remain in the list for reading but take no press.
    const bool pressable = row.pickable && !row.dim;
    const int32_t t = addTarget(header, kRoleListItem, name.c_str(), row.name.c_str(), kRowSide, y0, width - kRowSide,
                                y1, pressable ? kActionPress : 0u, kGroupContent, kTagValue, index);
    if (session && !row.key.empty() && row.key == session->pickedValue) targets.targets[t].flags |= kTargetSelected;
    // The accessible value joins the value, its change and the detail, so what the columns show
    // side by side is available as one text.
    std::string access = inspector::fieldValue(row.valueText, row.changeText);
    if (!row.detail.empty()) access += " \u00B7 " + row.detail;
    targets.setValue(t, access.c_str());
    const float w = std::min((width - x) * kNameShare, kNameMost);
    // The arrow is a target of its own inside the row, so that pressing it unfolds the container
    // while pressing elsewhere picks the value.
    if (row.expandable) {
      const int32_t o = addTarget(t, kRoleButton, (name + ".open").c_str(),
                                  row.open ? inspector::closeLabel.text() : inspector::openLabel.text(),
                                  x - kOpenLeft, y0, x + kOpenRight, y1, kActionPress, kGroupContent, kTagOpen, index);
      targets.targets[o].leading = 1;
    }
    if (row.entity != 0 && row.entityAlive) {
      // The chip's edges are computed again in buildValues from the same constants and text style,
      // and both places have to change together or the press area leaves the drawn chip. At width
      // 300 and depth 0 the left edge is 8 + 16 + 105.12 = 129.12.
      const float cx0 = x + kChipGap + w;
      const float cx1 = std::min(cx0 + p.measure(small, row.valueText.c_str()).width + kChipPadding, width - kChipSide);
      addTarget(t, kRoleButton, (name + ".entity").c_str(), row.valueText.c_str(), cx0, y0 + kChipInset, cx1,
                y1 - kChipInset, kActionPress, kGroupContent, kTagEntity, index);
    }
    if (row.tune) {
      addTarget(t, kRoleLink, (name + ".mechanics").c_str(), inspector::mechanicsLinkLabel.text(),
                width - kLinkLeft, y0, width - kLinkRight, y1, kActionPress, kGroupContent, kTagMechanicsLink, index);
    }
  }
}

// Draws the part that stays in place while the rows scroll. It relies on layoutValues having run:
// the field's box comes from its target, and the caption's lines and first baseline from the
// stored members.
void InspectorView::buildValuesHead(const kit::Painter& p) {
  const Theme& th = *theme;
  const int32_t f = targets.find(targetId("inspector.values.filter"));
  if (f >= 0) {
    const Target& t = targets.targets[f];
    kit::textField(p, t.x0, t.y0, t.x1, valueFilter.c_str(), inspector::filterLabel.text(), nullptr, stateOf(t));
  }
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const TVUTextMetrics box = p.measure(caption, "Ag");
  for (size_t i = 0; i < valuesCaptionLines.size(); ++i) {
    p.words(kCaptionSide, valuesCaptionTop + static_cast<float>(i) * (box.ascent + box.descent), caption, 0,
            valuesCaptionLines[i].c_str(), th.textSecondary);
  }
}

// Draws the rows in sight from the positions layoutValues stored. It makes no targets itself and
// only looks them up for the hover state.
void InspectorView::buildValues(const kit::Painter& p, CommandBuffer& b) {
  const Theme& th = *theme;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const kit::Type small = kit::type(kit::TypeRole::MonoSmall, density());
  const kit::Type bold = kit::labelBold(density());
  const float h = rowHeight(touch);
  const float right = width - kValuesRightEdge;
  if (valueRows.empty()) {
    p.words(width / 2, valuesTop + kEmptyBelow, caption, TVU_TEXT_CENTER, inspector::noValue.text(), th.textTertiary);
    return;
  }
  for (size_t i = 0; i < valueRows.size(); ++i) {
    const ValueRow& row = valueRows[i];
    if (!rowShows(row.y)) continue;
    const float y0 = row.y, y1 = row.y + h;
    const int32_t ti = targets.find(targetId(targetNameOf(row, i).c_str()));
    const Target* t = ti >= 0 ? &targets.targets[ti] : nullptr;
    // The picked row is tested first, so it keeps its selected look under the pointer. A row
    // without a key is excluded because it would equal the empty pickedValue of a session with
    // nothing picked.
    if (row.kind == 1 && session && row.key == session->pickedValue && !row.key.empty()) {
      kit::selected(p, kRowSide, y0 + 1, width - kRowSide, y1 - 1, kSelectedRadius, false, kit::State{0, 0, 1, 0, 0});
    } else if (t && t->actions != 0 && t->id == hoveredId) {
      b.rect(kRowSide, y0, width - kRowSide, y1, kSelectedRadius, th.fill);
    }
    if (row.kind == 0) {
      const float mid = (y0 + y1) / 2;
      kit::drawIcon(b, row.open ? kit::Icon::ShowMenu : kit::Icon::Expand, 14, mid, 10, th.textSecondary);
      // A header is dim exactly when its module belongs to a mechanic, and that chooses the icon.
      kit::drawIcon(b, row.dim ? kit::Icon::Settings : kit::Icon::File, 30, mid, 12, th.textSecondary);
      const float base = p.baseline(bold, y0, y1);
      p.words(40, base, bold, 0, row.name.c_str(), th.text);
      const float after = 40 + p.measure(bold, row.name.c_str()).width + 4;
      p.words(after, base, caption, 0, row.detail.c_str(), th.textTertiary);
      p.words(right, base, caption, TVU_TEXT_END, row.summary.c_str(), th.textTertiary);
      continue;
    }
    const float x = static_cast<float>(row.depth) * kIndent + kContentLeft;
    if (row.kind == 2) {
      const float mid = (y0 + y1) / 2;
      // The mark on a folder tells that at least one member changed, which would otherwise be
      // invisible while it is closed.
      if (row.changedHere) b.rect(4, mid - 2, 4 + kMarkSize, mid + 2, 2, th.accent);
      kit::drawIcon(b, row.open ? kit::Icon::ShowMenu : kit::Icon::Expand, x + 6, mid, 9, th.textTertiary);
      const float base = p.baseline(caption, y0, y1);
      p.words(x + 16, base, caption, 0, row.name.c_str(), th.textSecondary);
      p.words(right, base, small, TVU_TEXT_END, row.summary.c_str(), th.textTertiary);
      continue;
    }
    if (row.kind == 3) {
      p.words(x + 16, p.baseline(caption, y0, y1), caption, 0, row.name.c_str(), th.textTertiary);
      continue;
    }
    const float mid = (y0 + y1) / 2;
    const float w = std::min((width - x) * kNameShare, kNameMost);
    if (row.changedHere) b.rect(3, mid - 2, 3 + kMarkSize, mid + 2, 2, th.accent);
    if (row.expandable) kit::drawIcon(b, row.open ? kit::Icon::ShowMenu : kit::Icon::Expand, x + 5, mid, 9, th.textTertiary);
    const bool picked = session && !row.key.empty() && row.key == session->pickedValue;
    const uint32_t nameColour = picked ? th.accentInk : row.dim ? th.textTertiary : th.textSecondary;
    // The name ends 6 before the value column, which begins at x + 16 + w.
    p.wordsTo(x + 16, p.baseline(small, y0, y1), small, row.name.c_str(), x + 16 + w - 6, nameColour);
    // Space taken from the value column for the text at the right edge. With a change text 30 wide
    // the reserve is 38, and in a pane 300 wide the column ends at 300 - 12 - 38 = 250.
    float reserve = row.changeText.empty() ? 0 : p.measure(caption, row.changeText.c_str()).width + kChangeGap;
    if (row.tune) reserve = std::max(reserve, kTuneReserve);
    const float column = x + kChipGap + w;
    const float columnEnd = width - kValuesRightEdge - reserve;
    float textEnd = column;
    // The chip has three looks: tinted when this entity is picked, filled when it is alive, and
    // only outlined when it is not. The last has no press target in layoutValues.
    if (row.entity != 0) {
      const float cw = p.measure(caption, row.valueText.c_str()).width + kChipPadding;
      const float cx1 = std::min(column + cw, width - kChipSide);
      const bool chipPicked = session && session->pickedEntity == row.entity;
      if (chipPicked) b.rect(column, y0 + kChipInset, cx1, y1 - kChipInset, 5, th.accentTint);
      else if (row.entityAlive) b.rect(column, y0 + kChipInset, cx1, y1 - kChipInset, 5, th.fill);
      else b.stroke(column, y0 + kChipInset, cx1, y1 - kChipInset, 5, th.separator);
      kit::drawIcon(b, kit::Icon::Rectangle, column + 10, mid, 10, row.entityAlive ? th.textSecondary : th.textTertiary);
      p.words(column + 19, p.baseline(caption, y0, y1), caption, 0, row.valueText.c_str(),
              chipPicked ? th.accentInk : row.entityAlive ? th.text : th.textTertiary);
      textEnd = cx1;
    } else if (row.tooLarge) {
      p.wordsTo(column, p.baseline(caption, y0, y1), caption, row.valueText.c_str(), columnEnd, th.warning);
      // wordsTo stops at the column's end, so the text's own width is capped there to find where
      // the detail may begin.
      textEnd = std::min(columnEnd, column + p.measure(caption, row.valueText.c_str()).width);
    } else {
      p.wordsTo(column, p.baseline(small, y0, y1), small, row.valueText.c_str(), columnEnd,
                row.dim ? th.textTertiary : th.text);
      textEnd = std::min(columnEnd, column + p.measure(small, row.valueText.c_str()).width);
    }
    // A detail is left out when fewer than 20 units remain for it. With the column ending at 250
    // and the value at 225, 250 - 231 = 19 is too little.
    if (!row.detail.empty() && columnEnd - (textEnd + kDetailGap) >= kDetailLeast) {
      p.wordsTo(textEnd + kDetailGap, p.baseline(caption, y0, y1), caption, row.detail.c_str(), columnEnd,
                row.entity != 0 ? th.textTertiary : th.info);
    }
    // For a tune the link takes the place of the change text, as both would be drawn at the same
    // right edge. The accent mark at the left still tells that it changed.
    if (row.tune) {
      p.words(right, p.baseline(caption, y0, y1), caption, TVU_TEXT_END, inspector::mechanicsLink.text(), th.info);
    } else if (!row.changeText.empty()) {
      p.words(right, p.baseline(caption, y0, y1), caption, TVU_TEXT_END, row.changeText.c_str(), th.accentInk);
    }
  }
}

// Acts on a press and returns false when there is nothing to act on. The index was stored in the
// target at layout time, so it is checked against the present rows, which may have become fewer.
bool InspectorView::activateValue(const Target& target) {
  const uint32_t tag = tagOf(target);
  const uint32_t index = indexOf(target);
  if (!session || index >= valueRows.size()) return false;
  const ValueRow& row = valueRows[index];
  if (tag == kTagValue) {
    if (!row.pickable || row.dim) return false;
    // Pressing the value that is already picked clears the choice, by passing an empty name.
    session->pickValue(row.key == session->pickedValue ? std::string_view() : std::string_view(row.key));
    valuesGeneration = 0;
  } else if (tag == kTagOpen) {
    // Only header rows have "group:" keys, so the kind supplies the flag that toggle needs to
    // choose the right list.
    toggle(row.key, row.kind == 0);
  } else if (tag == kTagEntity) {
    session->pick(row.entity);
    valuesGeneration = 0;
  } else if (tag == kTagMechanicsLink) {
    tab = kTabMechanics;
    setScroll(0);
  }
  return true;
}

// Remembers the row for menuChosen and asks for the menu. The entries that follow a value or go to
// its assignment need a whole global by name, so they are disabled for elements and dim rows,
// while copying stays available.
void InspectorView::valueMenu(int32_t row, float x, float y) {
  if (!session || row < 0 || static_cast<size_t>(row) >= valueRows.size()) return;
  menuRow = row;
  const ValueRow& r = valueRows[static_cast<size_t>(row)];
  const uint16_t d = r.pickable && !r.dim ? TVU_MENU_ENABLED : 0;
  // Kept in named strings because the menu items hold bare pointers, which must stay valid until
  // requestMenu has been called. The tab separates the label from its key chord.
  const std::string previous = std::string(inspector::previousChange.text()) + "\t" + commandChordText(kPreviousCommand, hostPlatform);
  const std::string next = std::string(inspector::nextChange.text()) + "\t" + commandChordText(kNextCommand, hostPlatform);
  const TVUMenuItem rows[] = {
      {kMenuPrevious, 0, d, previous.c_str()},
      {kMenuNext, 0, d, next.c_str()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuCopyValue, 0, TVU_MENU_ENABLED, inspector::copyValue.text()},
      {kMenuCopyName, 0, TVU_MENU_ENABLED, inspector::copyName.text()},
      {kMenuShowInCode, 0, d, inspector::showInCode.text()},
  };
  requestMenu(rows, static_cast<uint32_t>(std::size(rows)), x, y);
}

// Needs a session and the key of a whole global. "main.hp" splits into the module "main" and the
// name "hp"; a key without a dot is looked for in the main module.
void InspectorView::showInCode(const ValueRow& row) {
  const size_t dot = row.key.rfind('.');
  const std::string module = dot == std::string::npos ? std::string(kMainModule) : row.key.substr(0, dot);
  const std::string own = dot == std::string::npos ? row.key : row.key.substr(dot + 1);
  uint32_t line = 0;
  if (const std::vector<uint8_t>* bytes = session->file(module + ".py")) {
    line = assignmentLine(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), own);
  }
  // The found line counts from 0 and the request from 1. If the file is absent or holds no such
  // assignment, line is 0 and the module opens at its first line.
  requestGoto(module.c_str(), line + 1, 1);
}

void InspectorView::menuChosen(uint32_t id) {
  const int32_t index = menuRow;
  // Cleared before anything else, so one opened menu leads to one action at most. The index is
  // then checked again, as the rows may have been rebuilt while the menu was open.
  menuRow = -1;
  if (!session || index < 0 || static_cast<size_t>(index) >= valueRows.size()) return;
  const ValueRow& row = valueRows[static_cast<size_t>(index)];
  switch (id) {
    case kMenuPrevious:
    case kMenuNext:
      // The value has to be picked first, because showValueChange is given only a direction and no
      // name.
      session->pickValue(row.key);
      session->showValueChange(id == kMenuPrevious ? -1 : +1);
      break;
    case kMenuCopyValue: {
      std::string text = row.valueText;
      const size_t bracket = row.key.find('[');
      game::VSlot slot;
      // A whole global is printed again from the history with the larger item limit, so a copy is
      // not held to the row's shortened text. Elements cannot be looked up by name and entities
      // read better by theirs, so both copy what the row shows, as does a failed lookup.
      if (bracket == std::string::npos && row.entity == 0 &&
          session->valueHistory.valueAt(row.key, shownFrame(), &slot)) {
        text = session->valueHistory.repr(slot, kCopyItems);
      }
      requestOpen(kOpenCopyText, text.c_str(), nullptr);
      break;
    }
    case kMenuCopyName:
      requestOpen(kOpenCopyText, row.key.c_str(), nullptr);
      break;
    case kMenuShowInCode:
      showInCode(row);
      break;
    default: return;
  }
  markLayout();
}

// Cancelling keeps the earlier filter, and a null text counts as an empty one. The generation is
// cleared because the filter decides which rows are described and whether folders are open.
void InspectorView::fieldEnded(const char* text, uint32_t how) {
  if (how != kFieldCancelled) valueFilter = text ? text : "";
  valuesGeneration = 0;
  markLayout();
}

}  // namespace tvu
