// The code view's find bar: its geometry in the wide, narrow and replace-row
// layouts, its drawing and hit targets, the host's text fields for its query
// and replacement, and bulk replacement for the project-wide find.
#include <algorithm>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Places, draws and makes pressable the find bar, and runs the searches and replacements it asks
// for. One geometry calculation gives the boxes for the current width, touch mode and replace row;
// layout, drawing and the field request all read it, so what is seen, pressed and edited stays in
// the same place. The bar stands at the top of the view or below the tray. Text is typed in a
// field of the host: request_find_field opens it and notes in find_field which text it edits, and
// fieldEnded takes the result back into the find state.
constexpr float kControl = 28;  // buttons and fields
constexpr float kTouchControl = 44;
constexpr float kRow = 36;
constexpr float kTouchRow = 52;
constexpr float kFindMargin = 8;
constexpr float kInset = 4;       // a control's top within its row
constexpr float kCountsGap = 72;  // left for "3 of 12" between the query and the arrows
constexpr float kNarrowBelow = 96;
constexpr float kMinQuery = 96;
constexpr float kMinNarrowQuery = 48;
constexpr float kQueryShare = 0.4f;
constexpr float kQueryMin = 160;
constexpr float kQueryMax = 360;
constexpr float kReplaceWidth = 76;
constexpr float kTouchReplaceWidth = 96;
constexpr float kReplaceAllWidth = 96;
constexpr float kTouchReplaceAllWidth = 120;
constexpr float kTrayBarGap = 6;
constexpr uint32_t kTrayFindMode = 1;
constexpr uint32_t kFieldRole = kRoleTextField;

L10nLiteral find_label = l10nLiteral("Find");
L10nLiteral replace_label = l10nLiteral("Replace");
L10nLiteral replace_all_label = l10nLiteral("Replace All");
L10nLiteral match_case_label = l10nLiteral("Match Case");
L10nLiteral whole_words_label = l10nLiteral("Whole Words");
L10nLiteral previous_label = l10nLiteral("Previous");
L10nLiteral next_label = l10nLiteral("Next");
L10nLiteral close_find_label = l10nLiteral("Close Find");
L10nLiteral no_results = l10nLiteral("No results");
L10nLiteral count_format = l10nLiteral("{current} of {total}");

// A box that the current layout leaves out is told apart by its zero width alone.
bool placed(const Box& b) { return b.w > 0; }

}  // namespace

// The tray holds the bar only while it is shown in find mode and the view reaches below its bottom
// edge; otherwise the bar falls back to the top of the view.
bool CodeView::find_in_tray() const {
  return tray.shown == 1 && tray.words[0] == kTrayFindMode && height > tray.bottom;
}

// The 118 is the sum of the wide layout's fixed gaps, the count's room and 8 left before the close
// button; five buttons come on top. Without touch that leaves width - 258 for the query, so the
// bar turns narrow below a width of 354, and with touch below 434.
bool CodeView::find_bar_narrow(float* room) const {
  const float b = touch ? kTouchControl : kControl;
  const float available = width - 118 - 5 * b;
  if (room) *room = available;
  return available < kNarrowBelow;
}

// Narrow doubles the rows and so does the replace row, which makes four rows when both hold: 4 ×
// 36 = 144, or 208 with touch. The result is the same in the tray, unlike find_bar_height.
float CodeView::find_bar_rows_height() const {
  if (!find.shown) return 0;
  float h = touch ? kTouchRow : kRow;
  if (find_bar_narrow()) h *= 2;
  if (find.replace_row) h *= 2;
  return h;
}

// This is the height the bar takes at the top of the view, so it is 0 while the tray holds the
// bar.
float CodeView::find_bar_height() const { return find_in_tray() ? 0 : find_bar_rows_height(); }

float CodeView::find_bar_top() const { return find_in_tray() ? tray.bottom + kTrayBarGap : 0; }

// Works out the boxes as if the bar began at y = 0; find_bar_geom then moves them to where the bar
// stands. Replace boxes are filled in only with the replace row on.
FindBarGeom CodeView::find_bar_geom_at_top() const {
  const float b = touch ? kTouchControl : kControl;
  const float h = touch ? kTouchRow : kRow;
  const float replace_w = touch ? kTouchReplaceWidth : kReplaceWidth;
  const float replace_all_w = touch ? kTouchReplaceAllWidth : kReplaceAllWidth;
  const float w = width;
  FindBarGeom g;
  g.close = {w - kFindMargin - b, kInset, b, b};
  g.row_height = h;
  float room = 0;
  if (!find_bar_narrow(&room)) {
    // At 800 wide without touch, the room is 542 and the share 320, so the field gets 320. At 360
    // the share is raised to 160 but the room is only 102, so it gets 102.
    const float f = std::max(kMinQuery, std::min(room, std::clamp(kQueryShare * w, kQueryMin, kQueryMax)));
    g.query = {kFindMargin, kInset, f, b};
    g.count_x = f + 16;
    // The count's y is an offset from the query box, not a position: 0 keeps it on the query's
    // row, and h in the narrow layout drops it one row.
    g.count_y = 0;
    g.previous = {f + 16 + kCountsGap, kInset, b, b};
    g.next = {g.previous.x + b + 2, kInset, b, b};
    g.match_case = {g.next.x + b + 10, kInset, b, b};
    g.whole_word = {g.match_case.x + b + 2, kInset, b, b};
    if (find.replace_row) {
      g.replacement = {kFindMargin, h + kInset, f, b};
      g.replace = {f + 16, h + kInset, replace_w, b};
      g.replace_all = {g.replace.x + replace_w + 6, h + kInset, replace_all_w, b};
    }
  } else {
    const float f = std::max(kMinNarrowQuery, w - 36 - 4 * b);
    g.query = {kFindMargin, kInset, f, b};
    g.match_case = {f + 18, kInset, b, b};
    g.whole_word = {g.match_case.x + b + 2, kInset, b, b};
    g.count_x = kFindMargin;
    g.count_y = h;
    // The arrows are set from the right edge leftwards, next first, so the count keeps the rest of
    // the row to their left.
    g.next = {w - 16 - 2 * b, h + kInset, b, b};
    g.previous = {g.next.x - 2 - b, h + kInset, b, b};
    if (find.replace_row) {
      g.replacement = {kFindMargin, 2 * h + kInset, w - 16, b};
      g.replace = {kFindMargin, 3 * h + kInset, replace_w, b};
      g.replace_all = {kFindMargin + replace_w + 6, 3 * h + kInset, replace_all_w, b};
    }
  }
  return g;
}

FindBarGeom CodeView::find_bar_geom() const {
  FindBarGeom g = find_bar_geom_at_top();
  const float top = find_bar_top();
  for (Box* b : {&g.query, &g.replacement, &g.previous, &g.next, &g.match_case, &g.whole_word, &g.close, &g.replace,
                 &g.replace_all}) {
    // Boxes left out stay untouched at zero width. The count needs no shift, since drawing adds it
    // to the query's moved y.
    if (b->w > 0) b->y += top;
  }
  return g;
}

// Opens the host's field over one of the bar's two boxes: 0 is the query, and other values mean
// the replacement. Metrics, scroll and layout are brought up to date before the rectangle is
// handed over as left, top, right, bottom.
void CodeView::request_find_field(int32_t which) {
  ensure_metrics();
  clamp_scroll();
  markLayout();
  find_field = which;
  const FindBarGeom g = find_bar_geom();
  const Box& r = which == 0 ? g.query : g.replacement;
  const float rect[4] = {r.x, r.y, r.x + r.w, r.y + r.h};
  requestField(rect, which == 0 ? find.query.c_str() : find.replacement.c_str(),
               which == 0 ? find_label.text() : replace_label.text(), 0, false);
}

// A new query may move the caret to a match, so the caret is brought into view afterwards.
void CodeView::set_find_query(std::string_view query) {
  find.set_query(editor, query);
  reveal_caret();
  markLayout();
  changed();
}

void CodeView::set_find_replacement(std::string_view replacement) {
  find.replacement = replacement;
  markLayout();
  changed();
}

// Replaces each match in this buffer without needing the bar to be open, and returns how many were
// found before the edit. An empty query returns 0 at once and changes nothing.
int32_t CodeView::replace_matches(std::string_view query, std::string_view replacement, FindOptions options) {
  if (query.empty()) return 0;
  const std::vector<Range> matches = find_all(editor.buffer, query, options);
  if (!matches.empty()) {
    editor.replace_all(matches, replacement);
    after_edit(false);
    // The edit has moved or removed the matches the open bar was holding, so they are searched
    // again.
    if (find.shown) find.refresh(editor);
  }
  markLayout();
  return static_cast<int32_t>(matches.size());
}

// Takes the text of a finished host field. Cancelling, or an end with no field pending, leaves the
// query and replacement as they were; Return also goes to the next match or replaces the current
// one.
void CodeView::fieldEnded(const char* text, uint32_t how) {
  const int32_t which = find_field;
  // Cleared before anything else runs, so the layout no longer treats a field as being edited; the
  // saved copy decides where the text goes.
  find_field = -1;
  if (how == kFieldCancelled || which < 0) {
    markLayout();
    return;
  }
  const std::string_view value = text ? text : "";
  if (which == 0) {
    set_find_query(value);
    if (how == kFieldReturn) find.next(editor);
  } else {
    set_find_replacement(value);
    if (how == kFieldReturn) find.replace_current(editor);
  }
  after_edit(false);
}

// Registers the bar's targets from the same boxes that drawing uses. The ids matter beyond this
// method: draw_find_bar looks up each control's state by them, so a renamed id must change in
// both.
void CodeView::layout_find_bar() {
  const FindBarGeom g = find_bar_geom();
  const bool none = find.matches.empty();
  const auto place = [&](int32_t parent, uint32_t role, const char* id, const char* label, const Box& r,
                         uint32_t action, uint32_t flags) {
    const int32_t t =
        targets.add(parent, role, id, label, r.x, r.y, r.x + r.w, r.y + r.h, kActionPress | kActionFocus);
    Target& target = targets.targets[t];
    target.flags = flags;
    // The bar stays put while the code scrolls, so its targets must not move with the scroll.
    target.scrolls = 0;
    target.layer = kLayerFindBar;
    target.data[0] = action;
    return t;
  };
  const float top = find_bar_top();
  const int32_t bar = targets.add(-1, kRoleGroup, "code.find", find_label.text(), 0, top, width,
                                  top + find_bar_rows_height(), 0);
  targets.targets[bar].scrolls = 0;
  targets.targets[bar].layer = kLayerFindBar;
  const int32_t query = place(bar, kFieldRole, "code.find.query", find_label.text(), g.query, kActionFindQuery, 0);
  targets.setValue(query, find.query.c_str());
  place(bar, kRoleButton, "code.find.case", match_case_label.text(), g.match_case, kActionFindCase,
        kTargetTogglePresses | (find.options.match_case ? uint32_t{kTargetChecked} : 0u));
  place(bar, kRoleButton, "code.find.word", whole_words_label.text(), g.whole_word, kActionFindWord,
        kTargetTogglePresses | (find.options.whole_word ? uint32_t{kTargetChecked} : 0u));
  // With no matches there is nothing to step to or replace, so the arrows and both replace buttons
  // are disabled together.
  const uint32_t disabled = none ? uint32_t{kTargetDisabled} : 0u;
  place(bar, kRoleButton, "code.find.previous", previous_label.text(), g.previous, kActionFindPrevious, disabled);
  place(bar, kRoleButton, "code.find.next", next_label.text(), g.next, kActionFindNext, disabled);
  if (!find_in_tray()) place(bar, kRoleButton, "code.find.close", close_find_label.text(), g.close, kActionFindClose, 0);
  if (find.replace_row) {
    const int32_t field = place(bar, kFieldRole, "code.find.replacement", replace_label.text(), g.replacement,
                                kActionFindReplacement, 0);
    targets.setValue(field, find.replacement.c_str());
    place(bar, kRoleButton, "code.find.replace", replace_label.text(), g.replace, kActionFindReplace, disabled);
    place(bar, kRoleButton, "code.find.replace_all", replace_all_label.text(), g.replace_all, kActionFindReplaceAll,
          disabled);
  }
  // The host's field follows the control it edits.
  if (find_field >= 0 && fieldSerial != 0) {
    const Box& r = find_field == 0 ? g.query : g.replacement;
    // The bar can move or change its layout while the field is open, so the rectangle is written
    // anew on each layout, again as left, top, right, bottom.
    fieldRect[0] = r.x;
    fieldRect[1] = r.y;
    fieldRect[2] = r.x + r.w;
    fieldRect[3] = r.y + r.h;
  }
}

// Draws from the geometry and the states kept in the targets, so layout_find_bar has to have run
// for hover and press to show; a control without a target is drawn in its plain state.
void CodeView::draw_find_bar(CommandBuffer& out) const {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const FindBarGeom g = find_bar_geom();
  const bool in_tray = find_in_tray();
  if (in_tray) {
    out.rect(0, tray.bottom, width, height, 0, theme->ground);
  } else {
    const float rows = find_bar_rows_height();
    out.rect(0, 0, width, rows, 0, theme->surface);
    // Centred half a unit above the edge, the line of width 1 falls wholly inside the bar.
    out.line(0, rows - 0.5f, width, rows - 0.5f, 1, theme->separator);
  }
  const auto state_of = [&](const char* id) {
    const int32_t t = targets.find(targetId(id));
    return t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
  };
  const bool host_field = fieldSerial != 0;
  kit::State query_state = state_of("code.find.query");
  const bool editing_query = host_field && find_field == 0;
  query_state.selected = editing_query;
  // While the host's field covers this box it shows the text itself, so both the text and the
  // placeholder are drawn empty beneath it.
  kit::textField(p, g.query.x, g.query.y, g.query.x + g.query.w, editing_query ? "" : find.query.c_str(),
                 editing_query ? "" : find_label.text(), nullptr, query_state);
  if (!find.query.empty()) {
    char counts[kCountBytes];
    if (find.matches.empty()) {
      std::snprintf(counts, sizeof counts, "%s", no_results.text());
    } else {
      // The current match is an index from 0, so index 2 among 12 matches reads as "3 of 12".
      const L10nArg args[] = {{"current", 1, nullptr, find.current + 1},
                              {"total", 1, nullptr, static_cast<int64_t>(find.matches.size())}};
      l10nFormat(counts, sizeof counts, count_format.text(), args, 2);
    }
    const kit::Type small = kit::type(kit::TypeRole::Caption, density);
    const float y0 = g.query.y + g.count_y;
    p.words(g.count_x, p.baseline(small, y0, y0 + g.query.h), small, 0, counts, theme->textSecondary);
  }
  const auto toggle = [&](const Box& r, const char* id, const char* label, bool on) {
    kit::State s = state_of(id);
    s.selected = on;
    kit::button(p, r.x, r.y, r.x + r.w, r.y + r.h, kit::ButtonKind::Secondary, label, kit::Icon::None, s, true);
  };
  toggle(g.match_case, "code.find.case", "Aa", find.options.match_case);
  toggle(g.whole_word, "code.find.word", "W", find.options.whole_word);
  toggle(g.previous, "code.find.previous", "\u2039", false);
  toggle(g.next, "code.find.next", "\u203A", false);
  if (!in_tray) {
    kit::button(p, g.close.x, g.close.y, g.close.x + g.close.w, g.close.y + g.close.h, kit::ButtonKind::IconOnly,
                "", kit::Icon::Close, state_of("code.find.close"), true);
  }
  if (find.replace_row && placed(g.replacement)) {
    kit::State field_state = state_of("code.find.replacement");
    const bool editing = host_field && find_field == 1;
    field_state.selected = editing;
    kit::textField(p, g.replacement.x, g.replacement.y, g.replacement.x + g.replacement.w,
                   editing ? "" : find.replacement.c_str(), editing ? "" : replace_label.text(), nullptr,
                   field_state);
    toggle(g.replace, "code.find.replace", replace_label.text(), false);
    toggle(g.replace_all, "code.find.replace_all", replace_all_label.text(), false);
  }
}

}  // namespace tvu::code
