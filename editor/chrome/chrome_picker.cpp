// The kind picker: the window root's floating panel for choosing what a pane
// shows. It lists the listed pane kinds in five groups as tiles, filters them by
// the typed query, moves a keyboard highlight and either changes the pane's kind
// or splits the pane and shows the chosen kind beside it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/base/l10n.h"

namespace tvu {
namespace {

// Keeps the picker's state in one record (target pane, mode, query, highlight and anchor) that
// opening fills, keys edit and layout turns into a box with targets. Choosing a kind closes the
// picker first and then changes or splits the pane through the layout. The pane is held by id and
// looked up again at each step, because it can disappear while the picker is open. Changes to what
// is shown set top->dirty and call markLayout, except inside the layout pass itself.
constexpr float kPickerMargin = 8;      // kept inside the window by this much
constexpr float kPickerPadding = 10;    // inside the box
constexpr float kPickerFindGap = 8;     // below the find field
constexpr float kPickerColumnGap = 6;   // between tile columns
constexpr float kPickerAnchorGap = 4;   // from the pane bar's left and bottom edges
constexpr float kPickerWideFrom = 604;  // available width of the five-column layout
constexpr float kPickerNarrowMax = 360;
constexpr float kPickerColumnMin = 128;
constexpr float kPickerHeader = 24;
constexpr float kPickerHintLine = 28;
constexpr float kTileHeight = 30;
constexpr float kTouchTileHeight = 44;
// One byte of the query buffer is kept for the terminating zero.
constexpr uint32_t kQueryMax = kPickerQueryBytes - 1;

// tavlo-texts: every text (the picker's group headings, through a variable)
constexpr const char* kGroupNames[kPickerGroupCount] = {"Project", "Write", "Draw", "Sound", "Run and Debug"};

// Folds ASCII letters only; other bytes are compared as they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Tests whether the text starts with the query, ignoring case. A text that ends before the query
// does fails.
bool matchesFrom(const char* text, const char* query) {
  for (; *query; ++query, ++text) {
    if (*text == 0 || lower(*text) != lower(*query)) return false;
  }
  return true;
}

const char* groupName(uint32_t group) { return l10nLookup(l10nHash(kGroupNames[group]), kGroupNames[group]); }

// The listed kind after (step 1) or before (step -1) `kind` in table order, wrapping.
int32_t stepKind(int32_t kind, int step) {
  // The count bounds the search, so it ends even if no other kind is listed; after a full round it
  // is back at the starting kind.
  for (uint32_t n = 0; n < kPaneKindCount; ++n) {
    // Adding the count before the remainder keeps a step back from kind 0 from going negative:
    // with 10 kinds, (0 - 1 + 10) % 10 is 9.
    kind = (kind + step + static_cast<int32_t>(kPaneKindCount)) % static_cast<int32_t>(kPaneKindCount);
    if (!paneKindInfo(static_cast<uint32_t>(kind))->unlisted) return kind;
  }
  return kind;
}

}  // namespace

// An empty text never matches, not even an empty query, because it is tested first. Without
// `anywhere` a match must begin a word: "de" finds "Run and Debug", but "bug" needs `anywhere`.
bool matchesAt(const char* text, const char* query, bool anywhere) {
  if (!text || !*text) return false;
  if (!query || !*query) return true;
  for (const char* at = text; *at; ++at) {
    const bool candidate = anywhere || at == text || at[-1] == ' ';
    if (candidate && matchesFrom(at, query)) return true;
  }
  return false;
}

// Fills `out` in table order and returns how many entries are valid. The array's size is part of
// the parameter type, so a caller cannot pass one too small for all kinds.
uint32_t pickerGroupKinds(uint32_t group, uint8_t (&out)[kPaneKindCount]) {
  uint32_t n = 0;
  for (uint32_t k = 0; k < kPaneKindCount; ++k) {
    const PaneKindRow& row = *paneKindInfo(k);
    if (!row.unlisted && row.group == group) out[n++] = static_cast<uint8_t>(k);
  }
  return n;
}

bool Chrome::pickerMatches(uint32_t kind) const {
  return picker.query[0] == 0 || matchesAt(paneKindName(kind), picker.query, true);
}

// Keeps one record per pane and overwrites it in place. A kind of -1, passed by pick after a
// split, means the pane had no earlier kind.
void Chrome::guideCameFrom(uint32_t paneId, int32_t kind) {
  for (GuideOrigin& g : guidesCameFrom) {
    if (g.pane == paneId) {
      g.kind = kind;
      return;
    }
  }
  guidesCameFrom.push_back({paneId, kind});
}

// An open menu is closed even if the pane then turns out to be missing and the picker stays shut.
void Chrome::openPicker(uint32_t paneId, bool split) {
  closeMenu();
  const int32_t slot = slotOf(paneId);
  if (slot < 0) return;
  const Pane* pane = layout_.pane(paneId);
  if (!pane) return;
  picker.open = 1;
  picker.splitMode = split ? 1 : 0;
  picker.pane = paneId;
  picker.query[0] = 0;
  picker.highlight = pane->kind;
  layout_.setFocused(paneId);
  // Only the wished position: a bar with left 200 and bottom 72 gives 204, 76. layoutPicker moves
  // it if the box would not fit.
  picker.anchor[0] = slots[slot].bar[0] + kPickerAnchorGap;
  picker.anchor[1] = slots[slot].bar[3] + kPickerAnchorGap;
  top->dirty = 1;
  markLayout();
}

void Chrome::closePicker() {
  if (!picker.open) return;
  picker.open = 0;
  top->dirty = 1;
  markLayout();
}

// The picker closes before the kind and pane are checked, so a rejected choice closes it too.
void Chrome::pick(uint32_t kind, bool split) {
  split = split || picker.splitMode;
  const uint32_t paneId = picker.pane;
  closePicker();
  if (kind >= kPaneKindCount) return;
  const Pane* pane = layout_.pane(paneId);
  if (!pane) return;
  // Read before setKind, which may change the kind this pointer shows.
  const uint32_t before = pane->kind;
  uint32_t result = 0;
  if (split) {
    result = layout_.split(paneId, kSplitSideBySide, kind);
  } else if (layout_.setKind(paneId, kind)) {
    result = paneId;
  }
  // A result of 0 means the layout refused the change, so nothing is recorded or announced.
  if (result == 0) return;
  // Choosing the guide from a pane that already shows it records nothing, so an origin stored
  // earlier survives.
  if (kind == kPaneGuide && before != kPaneGuide) guideCameFrom(result, split ? -1 : static_cast<int32_t>(before));
  layoutChanged(true);
}

void Chrome::layoutPicker(const kit::Painter& p) {
  if (!picker.open) return;
  const int32_t slot = slotOf(picker.pane);
  const Pane* pane = layout_.pane(picker.pane);
  if (slot < 0 || !pane) {
    picker.open = 0;
    // No markLayout here, since this already runs inside the layout pass.
    top->dirty = 1;
    return;
  }
  const kit::Density d = p.density;
  const float H = touch ? kTouchTileHeight : kTileHeight;
  const kit::Type heading{kit::labelBold(d).font, kit::type(kit::TypeRole::Caption, d).size};
  uint8_t kinds[kPickerGroupCount][kPaneKindCount];
  uint32_t counts[kPickerGroupCount];
  uint32_t most = 0;
  for (uint32_t g = 0; g < kPickerGroupCount; ++g) {
    counts[g] = pickerGroupKinds(g, kinds[g]);
    // The group with the most kinds sets the box height in the wide layout, where each group is
    // one column.
    most = std::max(most, counts[g]);
  }

  const float available = width - 2 * kPickerMargin;
  // The margins count on both sides, so the wide layout starts at a window width of 620.
  picker.wide = available >= kPickerWideFrom ? 1 : 0;
  float C = 0;
  float w = 0;
  float h = 0;
  picker.headerHeight = kPickerHeader;
  if (picker.wide) {
    const float C0 = (available - 2 * kPickerPadding - 4 * kPickerColumnGap) / kPickerGroupCount;
    float widest = 0;
    for (uint32_t g = 0; g < kPickerGroupCount; ++g) {
      widest = std::max(widest, std::ceil(p.measure(heading, groupName(g)).width));
    }
    // The window's share caps the column, even below kPickerColumnMin. With 604 available the
    // share is (604 - 20 - 24) / 5 = 112, so columns are 112 wide, not 128.
    C = std::min(std::max(kPickerColumnMin, widest + 12), std::floor(C0));
    if (widest > C - 12) {
      const TVUTextMetrics line = p.measure(heading, "Ag");
      // When the widest heading does not fit, all headers grow to hold two lines: an ascent of 13
      // and a descent of 3 give 2 * 16 + 2 + 8 = 42.
      picker.headerHeight = std::max(kPickerHeader, 2 * (line.ascent + line.descent) + 2 + 8);
    }
    w = kPickerGroupCount * C + 2 * kPickerPadding + 4 * kPickerColumnGap;
    h = kPickerPadding + H + kPickerFindGap + picker.headerHeight + H * static_cast<float>(most) + kPickerPadding +
        (touch ? 0 : kPickerHintLine);
  } else {
    w = std::min(available, kPickerNarrowMax);
    C = std::floor((w - 2 * kPickerPadding - kPickerColumnGap) / 2);
    h = kPickerPadding + H + kPickerFindGap + kPickerPadding;
    // Two tiles share a row, and an odd one needs its own: 5 kinds take 3 rows. The divisor must
    // be a float, or integer division would lose that last row.
    for (uint32_t g = 0; g < kPickerGroupCount; ++g) h += std::ceil(counts[g] / 2.0f) * H + kPickerHeader;
  }
  picker.size[0] = w;
  picker.size[1] = h;
  const float window[2] = {width, height};
  for (int axis = 0; axis < 2; ++axis) {
    // A reference, so the moved position is stored and stays after the window grows again, until
    // the picker is reopened.
    float& a = picker.anchor[axis];
    if (a + picker.size[axis] > window[axis] - kPickerMargin) a = window[axis] - kPickerMargin - picker.size[axis];
  }
  // The lower limits come last, so a box larger than the window keeps its top left corner in view
  // and overflows to the right or bottom.
  picker.anchor[0] = std::max(picker.anchor[0], kPickerMargin);
  picker.anchor[1] = std::max(picker.anchor[1], toolbarHeight);
  const float x = picker.anchor[0];
  const float y = picker.anchor[1];

  const float box[4] = {x, y, x + w, y + h};
  const int32_t dialog = control(-1, kGroupPicker, kRoleDialog, 0, 0, "picker",
                                 picker.splitMode ? "Split Right With" : "Change View", box, kTargetModal, 0);
  const float find[4] = {x + kPickerPadding, y + kPickerPadding, x + w - kPickerPadding, y + kPickerPadding + H};
  const int32_t field =
      control(dialog, kGroupPicker, kRoleTextField, 0, 0, "picker.find", "Find a View", find, kTargetKeyFocus, 0);
  targets.setValue(field, picker.query);

  float gy = y + kPickerPadding + H + kPickerFindGap;
  const float header = picker.headerHeight;
  char id[kControlIdBytes];
  for (uint32_t g = 0; g < kPickerGroupCount; ++g) {
    const float gx = picker.wide ? x + kPickerPadding + static_cast<float>(g) * (C + kPickerColumnGap) : x + kPickerPadding;
    const float headingRight = picker.wide ? gx + C : x + w - kPickerPadding;
    const float headingRect[4] = {gx, gy, headingRight, gy + header};
    std::snprintf(id, sizeof id, "picker.group.%u", g);
    const int32_t group = control(dialog, kGroupPicker, kRoleGroup, 0, g, id, groupName(g), headingRect, 0, 0);
    for (uint32_t j = 0; j < counts[g]; ++j) {
      const uint32_t kind = kinds[g][j];
      // In the narrow layout tiles fill left to right: j = 3 lands in the second column of the
      // second row.
      const float tx = picker.wide ? gx : x + kPickerPadding + static_cast<float>(j % 2) * (C + kPickerColumnGap);
      const float row = picker.wide ? static_cast<float>(j) : static_cast<float>(j / 2);
      const float top0 = gy + header + row * H;
      // The tile is 2 shorter than the row pitch, which leaves the gap between rows.
      const float tile[4] = {tx, top0, tx + C, top0 + H - 2};
      bool elsewhere = false;
      for (uint32_t i = 0; i < slots.count; ++i) {
        if (slots[i].id != picker.pane && slots[i].kind == kind) elsewhere = true;
      }
      std::snprintf(id, sizeof id, "picker.%s", paneKindInfo(kind)->key);
      const int32_t t = control(group, kGroupPicker, kRoleListItem, kPartPickerTile, kind, id, paneKindName(kind), tile,
                                kind == pane->kind ? uint32_t{kTargetSelected} : 0u, kActionPress);
      if (elsewhere) targets.setValue(t, "Open Elsewhere");
    }
    // Only the narrow layout stacks its groups; in the wide one every column starts at the same
    // height.
    if (!picker.wide) gy += std::ceil(counts[g] / 2.0f) * H + header;
  }
}

// Leaves all zeros when the kind has no tile among the current targets, as when the picker is
// closed.
void Chrome::pickerTileRect(uint32_t kind, float (&out)[4]) const {
  std::fill(out, out + 4, 0.0f);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer == kGroupPicker && t.data[0] == kPartPickerTile && t.data[1] == kind) {
      out[0] = t.x0;
      out[1] = t.y0;
      out[2] = t.x1;
      out[3] = t.y1;
      return;
    }
  }
}

// While the picker is open every key press is reported as handled, including those it does nothing
// with.
bool Chrome::pickerKey(const TVUEvent& e) {
  if (!picker.open || e.kind != TVU_EVENT_KEY_DOWN) return false;
  // The first listed kind, in group order, with a word starting with the
  // query, else the first containing it; the highlight stays when none does.
  auto search = [this] {
    for (const bool anywhere : {false, true}) {
      for (uint32_t g = 0; g < kPickerGroupCount; ++g) {
        uint8_t kinds[kPaneKindCount];
        const uint32_t n = pickerGroupKinds(g, kinds);
        for (uint32_t j = 0; j < n; ++j) {
          if (matchesAt(paneKindName(kinds[j]), picker.query, anywhere)) {
            picker.highlight = kinds[j];
            return;
          }
        }
      }
    }
  };
  const bool typed = e.key == TVU_KEY_CHARACTER || e.key == TVU_KEY_SPACE;
  if (typed && (e.modifiers & (TVU_MOD_CONTROL | TVU_MOD_COMMAND))) {
    closePicker();
    return true;
  }
  switch (e.key) {
    case TVU_KEY_CHARACTER:
    case TVU_KEY_SPACE: {
      const uint32_t c = e.key == TVU_KEY_SPACE ? 32u : e.character;
      const size_t n = std::strlen(picker.query);
      // Only printable ASCII is taken, and a full query ignores further characters.
      if (c >= 32 && c <= 126 && n < kQueryMax) {
        picker.query[n] = static_cast<char>(c);
        picker.query[n + 1] = 0;
        search();
      }
      break;
    }
    case TVU_KEY_BACKSPACE: {
      const size_t n = std::strlen(picker.query);
      if (n > 0) picker.query[n - 1] = 0;
      // With the query emptied, everything matches, so the highlight goes to the first listed kind
      // in group order and not back to the pane's own kind.
      search();
      break;
    }
    case TVU_KEY_ESCAPE:
      // Escape first clears a query and closes the picker only when there is none.
      if (picker.query[0] == 0) {
        closePicker();
        return true;
      }
      picker.query[0] = 0;
      break;
    case TVU_KEY_RETURN:
      // The highlight can be left on a kind that does not match, because search keeps it when
      // nothing is found; this check stops Return from choosing it. Option asks for a split.
      if (picker.highlight >= 0 && pickerMatches(static_cast<uint32_t>(picker.highlight))) {
        pick(static_cast<uint32_t>(picker.highlight), (e.modifiers & TVU_MOD_OPTION) != 0);
      }
      return true;
    case TVU_KEY_LEFT:
    case TVU_KEY_RIGHT:
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      if (picker.highlight < 0) picker.highlight = 0;
      const bool forward = e.key == TVU_KEY_RIGHT || e.key == TVU_KEY_DOWN;
      if (!picker.wide) {
        picker.highlight = stepKind(picker.highlight, forward ? 1 : -1);
        break;
      }
      uint8_t kinds[kPaneKindCount];
      const uint32_t group = paneKindInfo(static_cast<uint32_t>(picker.highlight))->group;
      const uint32_t n = pickerGroupKinds(group, kinds);
      uint32_t row = 0;
      while (row < n && kinds[row] != picker.highlight) ++row;
      // A highlighted kind that is not in its group's list, such as an unlisted one, counts as the
      // first row.
      if (row == n) row = 0;
      if (e.key == TVU_KEY_UP || e.key == TVU_KEY_DOWN) {
        // Adding n - 1 is a step back without going below zero: from row 0 of 4 it gives row 3.
        picker.highlight = kinds[(row + (forward ? 1 : n - 1)) % n];
        break;
      }
      const uint32_t next = (group + (forward ? 1 : kPickerGroupCount - 1)) % kPickerGroupCount;
      const uint32_t m = pickerGroupKinds(next, kinds);
      // Moving to a shorter column stops at its last tile: row 5 going into a column of 3 lands on
      // row 2.
      picker.highlight = kinds[std::min(row, m - 1)];
      break;
    }
    default:
      return true;
  }
  top->dirty = 1;
  markLayout();
  return true;
}

}  // namespace tvu
