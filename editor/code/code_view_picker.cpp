// The symbol picker ("Jump to Symbol"): a floating search field over a ranked
// list of the places one can go to; its state, keys, wheel, geometry and hit
// targets. While open it owns the view's keys, text input and taps.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/code/utf8_text.h"
#include "editor/base/l10n.h"
#include "engine/utf8_cut.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr float kPickerRow = 28;
constexpr float kPickerTouchRow = 44;
constexpr float kField = 30;
constexpr float kTouchField = 44;
constexpr float kWidth = 420;
constexpr float kTouchWidth = 460;
constexpr float kMinWidth = 120;
constexpr float kSideRoom = 16;
constexpr float kTopShare = 0.1f;
constexpr float kTopMax = 60;
constexpr float kTopMin = 8;
// These follow from the other sizes: the inset 8 above the field, the field 30 and kListGap 9 make
// 47, and 8 + 44 + 9 make 61 for touch. If one changes, these must follow, or the panel's height
// no longer fits the rows that picker_list_top places.
constexpr float kChrome = 47;  // the field and the list's padding
constexpr float kTouchChrome = 61;
constexpr float kBelowList = 8;
constexpr float kRoomBesideRows = 40;
constexpr float kSymbolPickerInset = 8;
constexpr float kListGap = 9;  // from the field's bottom to the first row
constexpr size_t kMaxRows = 10;
constexpr size_t kRowLabelBytes = 255;
constexpr uint32_t kFlagSelected = 0x40;
constexpr uint32_t kFlagModal = 0x80;

L10nLiteral close_label = l10nLiteral("Close Jump to Symbol");
L10nLiteral picker_label = l10nLiteral("Jump to Symbol");
L10nLiteral symbols_label = l10nLiteral("Symbols");
L10nLiteral api_detail = l10nLiteral("Tavlo API");
L10nLiteral this_file = l10nLiteral("this file");

}  // namespace

// The entries are gathered once here, and later typing only searches them again. picker_entries
// and picker_query must therefore be set before picker_refresh, which builds the matches from
// both. A call while the picker is open starts over with the new query.
void CodeView::open_symbol_picker(std::string_view query) {
  ensure_metrics();
  dismiss_completions();
  if (find.shown && fieldSerial != 0) {
    // The find field gives up the keyboard.
    fieldSerial = 0;
    find_field = -1;
  }
  size_t current = 0;
  picker_entries = nav_entries(nav_files(current), current);
  picker_open = true;
  picker_query = query;
  picker_marked.clear();
  picker_wheel = 0;
  picker_refresh();
}

void CodeView::close_symbol_picker() {
  if (!picker_open) return;
  picker_open = false;
  picker_query.clear();
  picker_marked.clear();
  picker_entries.clear();
  picker_matches.clear();
  picker_selection = 0;
  picker_scroll = 0;
  picker_wheel = 0;
  markLayout();
}

// picker_matches holds indexes into picker_entries, so it is rebuilt after a change of either.
// Selection and scroll return to the first match because the old positions may not exist in the
// new list.
void CodeView::picker_refresh() {
  picker_matches = search_entries(picker_entries, picker_query, kPickerMatchLimit);
  picker_selection = 0;
  picker_scroll = 0;
  markLayout();
}

size_t CodeView::picker_visible_rows() const {
  const float r = touch ? kPickerTouchRow : kPickerRow;
  const float f = touch ? kTouchField : kField;
  // At height 300 in the regular layout the top margin is 30, so (300 - 30 - 30 - 40) / 28 = 7.1
  // gives 7 rows; height 600 would give 16 and is cut to kMaxRows. Even a very low view gets 1
  // row, so paging still moves and the unsigned sums in picker_reveal don't wrap.
  const float m = std::clamp(kTopShare * height, kTopMin, kTopMax);
  const float rows = std::floor((height - m - f - kRoomBesideRows) / r);
  return static_cast<size_t>(std::clamp(rows, 1.0f, static_cast<float>(kMaxRows)));
}

float CodeView::picker_row_height() const { return touch ? kPickerTouchRow : kPickerRow; }

float CodeView::picker_list_top() const {
  const Box f = picker_field_rect();
  return f.y + f.h + kListGap;
}

std::string CodeView::picker_row_detail(const NavEntry& e) const {
  if (e.api) return api_detail.text();
  if (e.module == checker.module_name) return this_file.text();
  return e.module + ".py";
}

// One row is kept even without matches, as the message about that is drawn in its place. The
// panel, the hit targets and the drawing share this count so that they agree.
size_t CodeView::picker_shown_rows() const {
  return std::max<size_t>(1, std::min(picker_visible_rows(), picker_matches.size()));
}

Box CodeView::picker_rect() const {
  if (!picker_open) return {};
  const float r = touch ? kPickerTouchRow : kPickerRow;
  // A view 400 wide gives 384, which leaves 8 on either side. In a view narrower than kMinWidth x
  // stays at 0, so the panel loses its right end and not its left.
  const float w = std::max(std::min(width - kSideRoom, touch ? kTouchWidth : kWidth), kMinWidth);
  const float x = std::max((width - w) / 2, 0.0f);
  const float y = std::clamp(kTopShare * height, kTopMin, kTopMax);
  const float h = (touch ? kTouchChrome : kChrome) + r * static_cast<float>(picker_shown_rows()) + kBelowList;
  return {x, y, w, h};
}

Box CodeView::picker_field_rect() const {
  if (!picker_open) return {};
  const Box p = picker_rect();
  return {p.x + kSymbolPickerInset, p.y + kSymbolPickerInset, p.w - 2 * kSymbolPickerInset, touch ? kTouchField : kField};
}

// Scrolls by the least that shows the selection: with 10 rows, scroll 0 and selection 12 the
// scroll becomes 3, and rows 3 to 12 show.
void CodeView::picker_reveal() {
  const auto v = static_cast<uint32_t>(picker_visible_rows());
  if (picker_selection < picker_scroll) {
    picker_scroll = picker_selection;
  } else if (picker_selection >= picker_scroll + v) {
    picker_scroll = picker_selection + 1 - v;
  }
  markLayout();
}

// Typed text ends the composition, so the marked text goes in either case. Tabs and line breaks
// are dropped, which joins pasted lines into one. If nothing is left, the query is unchanged and
// the search is skipped, which keeps the selection and the scroll.
void CodeView::picker_type(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') kept += c;
  }
  picker_marked.clear();
  if (kept.empty()) {
    markLayout();
    return;
  }
  picker_query += kept;
  picker_refresh();
}

bool CodeView::accept_symbol(size_t index) {
  if (!picker_open || index >= picker_matches.size()) return false;
  // This is a copy because closing clears picker_entries, while go_to_entry still needs the entry.
  const NavEntry entry = picker_entries[picker_matches[index].index];
  close_symbol_picker();
  go_to_entry(entry);
  changed();
  return true;
}

bool CodeView::picker_key(const TVUEvent& e) {
  // False hands the key back to the caller, true means that it ends here. While text is being
  // composed, keys belong to the composition.
  if (!picker_marked.empty()) return false;
  if (e.key < TVU_KEY_CHARACTER || e.key > TVU_KEY_PAGE_DOWN) return true;
  const bool command = e.modifiers & TVU_MOD_COMMAND;
  const auto v = static_cast<uint32_t>(picker_visible_rows());
  const auto c = static_cast<uint32_t>(picker_matches.size());
  // With no matches c - 1 would wrap round to the largest uint32_t.
  const uint32_t last = c == 0 ? 0 : c - 1;
  const auto move_to = [&](uint32_t selection) {
    if (c > 0) picker_selection = selection;
    picker_reveal();
    return true;
  };
  switch (e.key) {
    case TVU_KEY_CHARACTER: {
      if (!command) return false;
      // Setting bit 0x20 turns an ASCII capital into its small letter, so 'V' also matches 'v'.
      // Command-V goes back to the caller, and other Command chords are reported as handled.
      const uint32_t letter = e.character | 0x20u;
      if (letter == 'v') return false;
      if (letter == 'o' && (e.modifiers & TVU_MOD_SHIFT)) close_symbol_picker();
      return true;
    }
    case TVU_KEY_ESCAPE:
      close_symbol_picker();
      return true;
    case TVU_KEY_UP:
      return move_to(picker_selection == 0 ? 0 : picker_selection - 1);
    case TVU_KEY_DOWN:
      return move_to(std::min(picker_selection + 1, last));
    case TVU_KEY_HOME:
      return move_to(0);
    case TVU_KEY_END:
      return move_to(last);
    case TVU_KEY_PAGE_UP:
      // The values are unsigned, so they are compared before subtracting: from row 4 with 10
      // visible rows, 4 - 10 would wrap.
      return move_to(picker_selection > v ? picker_selection - v : 0);
    case TVU_KEY_PAGE_DOWN:
      return move_to(std::min(picker_selection + v, last));
    case TVU_KEY_BACKSPACE:
      if (e.modifiers & (TVU_MOD_OPTION | TVU_MOD_COMMAND)) {
        picker_query.clear();
      } else if (!picker_query.empty()) {
        // Removes one whole UTF-8 character: for é, bytes C3 A9, the cut starts at A9, steps back
        // over that continuation byte and stops at C3, so both go.
        size_t cut = picker_query.size() - 1;
        while (cut > 0 && is_continuation(static_cast<unsigned char>(picker_query[cut]))) --cut;
        picker_query.resize(cut);
      }
      picker_refresh();
      return true;
    case TVU_KEY_RETURN:
      if (!accept_symbol(picker_selection)) close_symbol_picker();
      return true;
    case TVU_KEY_SPACE:
      return false;
    default:
      return true;
  }
}

bool CodeView::picker_scroll_event(const TVUEvent& e) {
  const float r = touch ? kPickerTouchRow : kPickerRow;
  const auto c = static_cast<uint32_t>(picker_matches.size());
  const auto v = static_cast<uint32_t>(picker_visible_rows());
  const uint32_t bottom = c > v ? c - v : 0;
  // The distance adds up across events and is spent in whole rows: 70 points at a row height of 28
  // scroll two rows and leave 14. The selection doesn't move and may end up out of view.
  picker_wheel -= e.dy;
  while (picker_wheel >= r && picker_scroll < bottom) {
    picker_scroll += 1;
    picker_wheel -= r;
  }
  while (picker_wheel <= -r && picker_scroll > 0) {
    picker_scroll -= 1;
    picker_wheel += r;
  }
  // At either end the remainder is dropped; otherwise a turn the other way would first have to
  // work it off.
  if ((picker_wheel > 0 && picker_scroll >= bottom) || (picker_wheel < 0 && picker_scroll == 0)) picker_wheel = 0;
  markLayout();
  return true;
}

void CodeView::layout_picker() {
  const Box p = picker_rect();
  const Box f = picker_field_rect();
  const float r = touch ? kPickerTouchRow : kPickerRow;
  const auto place = [&](int32_t t, uint32_t action, uint32_t flags) {
    Target& target = targets.targets[t];
    target.scrolls = 0;
    target.layer = kLayerSymbols;
    target.data[0] = action;
    target.flags = flags;
  };
  const int32_t dismiss = targets.add(-1, kRoleButton, "code.symbols.dismiss", close_label.text(), 0, 0, width,
                                      height, kActionPress);
  place(dismiss, kActionClosePicker, 0);
  const int32_t panel =
      targets.add(-1, kRoleDialog, "code.symbols", picker_label.text(), p.x, p.y, p.x + p.w, p.y + p.h, 0);
  place(panel, kActionNone, kFlagModal);
  const int32_t field = targets.add(panel, kRoleTextField, "code.symbols.query", picker_label.text(), f.x, f.y,
                                    f.x + f.w, f.y + f.h, kActionFocus);
  place(field, kActionPickerField, kFlagFocused);
  targets.setValue(field, (picker_query + picker_marked).c_str());
  const float list_top = picker_list_top();
  const size_t shown = picker_shown_rows();
  const int32_t list = targets.add(panel, kRoleList, "code.symbols.list", symbols_label.text(), p.x + kRowInset,
                                   list_top, p.x + p.w - kRowInset, list_top + r * static_cast<float>(shown), 0);
  place(list, kActionNone, 0);
  char id[48];
  for (size_t i = 0; i < shown; ++i) {
    const size_t match = picker_scroll + i;
    if (match >= picker_matches.size()) break;
    const NavEntry& e = picker_entries[picker_matches[match].index];
    std::string label = entry_label(e) + ", " + picker_row_detail(e);
    label.resize(tvUtf8FitLength(label, kRowLabelBytes));
    // Ids count the rows on screen, and draw_picker builds the same ids to find a row's hover and
    // press state. The match itself travels in the value and in data[1]: with scroll 3, row 0
    // carries match 3.
    std::snprintf(id, sizeof id, "code.symbols.%zu", i);
    const float y = list_top + r * static_cast<float>(i);
    const int32_t row = targets.add(panel, kRoleListItem, id, label.c_str(), p.x + kRowInset, y,
                                    p.x + p.w - kRowInset, y + r, kActionPress);
    place(row, kActionPickerRow, match == picker_selection ? kFlagSelected : 0);
    char value[24];
    std::snprintf(value, sizeof value, "%zu", match);
    targets.setValue(row, value);
    targets.targets[row].data[1] = static_cast<uint32_t>(match);
  }
}

}  // namespace tvu::code
