// The code view's life, its preferences and metrics, what every edit sets off,
// the caret blink and the wake time.
#include "editor/code/code_view.h"

#include <algorithm>
#include <cmath>

#include "editor/code/call_analysis.h"
#include "editor/code/picker_dock.h"
#include "editor/base/l10n.h"
#include "editor/base/text_metrics.h"
#include "editor/prefs/prefs.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Keeps what the view derives from the text in step with edits, preferences and assets. after_edit
// drains the editor's line changes into the symbols and the diagnostics, then refreshes the
// features that depend on them, while run_checker_now later replaces the diagnostics outright.
// Generation numbers tell whether preferences, metrics and checks are stale, and wake_time uses
// them to say when the view next needs attention. activate routes presses to these and other
// handlers.
constexpr float kLineHeight = 20;
constexpr float kTouchLineHeight = 22;
// A 13 point font gives 20.02, which line_height rounds to 20.
constexpr float kLineHeightPerPoint = 1.54f;
// Without a measuring callback the interface's text is this wide a byte.
constexpr float kFixedUiAdvance = 7;
// The colour picker's opacity slider moves by this much per assistive step.

L10nLiteral code_name = l10nLiteral("Code");

}  // namespace

// Builds the symbols once from the starting buffer, so that after_edit can update them change by
// change.
CodeView::CodeView() { symbols.reset(editor.buffer, editor.lexer); }

CodeView::~CodeView() = default;

const char* CodeView::accessName() const { return code_name.text(); }

// A negative preference wraps to a huge unsigned value, which chosen treats as no choice.
const CodeTheme& CodeView::code_theme() const {
  return CodeTheme::chosen(static_cast<uint32_t>(prefs::value(prefs::kRowCodeTheme)), dark != 0);
}

// A size preference of 0 or less means the default, which has fixed heights for touch and for
// pointer use.
float CodeView::line_height() const {
  if (prefs::value(prefs::kRowCodeFontSize) <= 0) return touch ? kTouchLineHeight : kLineHeight;
  return std::round(static_cast<float>(prefs::codeFontSize(touch != 0)) * kLineHeightPerPoint);
}

// Recomputes only when marked invalid, when touch mode flips or when the text metrics generation
// moves. The layout is reset after the new metrics are set, and the diagnostic rows are synced
// after that.
void CodeView::ensure_metrics() {
  // Set before the early return, so the layout has its platform pointer even when the metrics are
  // current.
  editor.layout.platform = &platform;
  if (metrics_valid && metrics_touch == static_cast<bool>(touch) && metrics_generation == textMetricsGeneration()) {
    return;
  }
  metrics_valid = true;
  metrics_touch = touch != 0;
  metrics_generation = textMetricsGeneration();
  const int32_t size = prefs::value(prefs::kRowCodeFontSize);
  editor.layout.set_metrics(size > 0 ? static_cast<float>(prefs::codeFontSize(touch != 0)) : 0, line_height());
  editor.layout.reset(editor.buffer);
  sync_diagnostic_rows();
}

// Only marks the metrics stale; the next ensure_metrics does the work.
void CodeView::prefsChanged() {
  metrics_valid = false;
  sync_prefs();
}

void CodeView::sync_prefs() {
  if (prefs_generation == prefs::generation()) return;
  prefs_generation = prefs::generation();
  editor.auto_pairs = prefs::on(prefs::kRowCloseBrackets);
  editor.indent_width = prefs::indentWidth();
  // Turning autocomplete off also closes a list that is already open.
  if (!prefs::on(prefs::kRowAutocomplete) && completions_shown()) dismiss_completions();
}

float CodeView::code_top() const { return find_bar_height(); }

// Counts digits by dividing: 1000 lines take three divisions and give 4. Only digits beyond
// kGutterDigits widen the gutter.
float CodeView::gutter_extra() const {
  int32_t digits = 1;
  for (int32_t n = editor.buffer.line_count(); n >= 10; n /= 10) ++digits;
  return digits > kGutterDigits ? std::ceil(static_cast<float>(digits - kGutterDigits) * editor.layout.advance) : 0.0f;
}

float CodeView::visible_height() const { return tray.shown == 1 ? tray.top : height; }

float CodeView::line_top_in_view(int32_t line) const {
  return code_top() + kTopPadding + editor.layout.y_of(line) - scroll_y;
}

// Undoes the offsets of line_top_in_view and caret_rect, so a change to the padding or scrolling
// there must be made here too.
Pos CodeView::hit(float x, float y) const {
  const int32_t line = editor.layout.line_at_y(y - code_top() - kTopPadding + scroll_y, editor.buffer.line_count());
  return {line, editor.layout.col_at(editor.buffer, line, x - text_left() + scroll_x)};
}

// Two units wide and shifted left by one, so the caret is centred on the column's edge.
Box CodeView::caret_rect() const {
  return {editor.layout.x_of(editor.buffer, editor.caret) + text_left() - scroll_x - 1,
          line_top_in_view(editor.caret.line), 2, editor.layout.line_height};
}

// The fallback counts bytes, not characters: five bytes measure 35, and a two-byte letter counts
// twice.
float CodeView::measure_ui(uint32_t font, std::string_view text) const {
  if (!platform.measure) return static_cast<float>(text.size()) * kFixedUiAdvance;
  return platform.measure(platform.context, font, text.data(), static_cast<uint32_t>(text.size()), 0).width;
}

// Returns the earlier of the next blink and the pending check, or 0 when neither is due. The 0 is
// tested apart because it would otherwise win the minimum.
double CodeView::wake_time() const {
  const double checker_time = checked_generation == editor.generation ? 0 : edit_time + kCheckDelay;
  if (focused && !editor.has_selection()) {
    const double t = std::max(now - blink_start, 0.0);
    // Finds the next blink edge after now: 0.7 seconds in, floor(1.4) + 1 gives the second edge.
    // The factor 2 counts half seconds and has to agree with kBlinkHalf.
    const double blink = blink_start + (std::floor(t * 2) + 1) * kBlinkHalf;
    return checker_time == 0 ? blink : std::min(blink, checker_time);
  }
  return checker_time;
}

// Restarts the blink at each change. Layout is marked only if the warning at the caret is no
// longer the one the card was laid out for.
void CodeView::changed() {
  blink_start = now;
  dirty = 1;
  if (signature_armed) refresh_signature(false);
  if (warning_at_caret() != card_warning) markLayout();
}

void CodeView::dismiss_completions() {
  // Runs before the empty check, so it happens even when no list is open.
  stop_asset();
  if (completion_items.empty()) return;
  completion_items.clear();
  completion_selected = 0;
  dirty = 1;
  markLayout();
}

// Call after the editor's text has changed. Symbols and diagnostics are brought up to date first,
// because the later steps read the new state.
void CodeView::after_edit(bool typed) {
  std::vector<LineChange> taken;
  // Swapping empties the editor's queue, so each change is applied once.
  taken.swap(editor.changes);
  hide_hover_link();
  if (editor.changes_overflowed) {
    // Changes were lost: what follows them is rebuilt from the text.
    editor.changes_overflowed = false;
    taken.clear();
    symbols.reset(editor.buffer, editor.lexer);
    diagnostics.clear();
    // Forgets the last check, so wake_time schedules another for any generation other than 0.
    checked_generation = 0;
  }
  for (size_t i = 0; i < taken.size(); ++i) {
    const LineChange& c = taken[i];
    // changed_end goes only with the last change; earlier ones get 0.
    symbols.update(editor.buffer, editor.lexer, c, i + 1 == taken.size() ? editor.changed_end : 0);
    // With the line count unchanged, the marks below stay on their lines.
    if (c.added == c.removed) continue;
    const int32_t kept_below = c.first + std::min(c.added, c.removed);
    const int32_t replaced_end = c.first + c.removed;
    const int32_t delta = c.added - c.removed;
    std::vector<Diagnostic> moved;
    moved.reserve(diagnostics.size());
    for (Diagnostic& d : diagnostics) {
      if (d.range.start.line < kept_below) {
        moved.push_back(std::move(d));
      } else if (d.range.start.line >= replaced_end) {
        d.range.start.line += delta;
        d.range.end.line += delta;
        moved.push_back(std::move(d));
      }
    }
    diagnostics.swap(moved);
    sync_diagnostic_rows();
  }
  edit_time = now;
  // A target still waiting would move the caret away from what was just typed.
  open_line = -1;
  if (find.shown) find.refresh(editor);
  // Chips and swatches take room in the line before the caret is revealed.
  sync_inlays();
  // Both flags are read before last_typed is cleared, so a later edit that types nothing does not
  // trigger again.
  const bool trigger = last_typed == "(" || last_typed == ",";
  const bool typed_paren = last_typed == "(";
  last_typed.clear();
  refresh_features(trigger, typed);
  tile_after_edit(typed_paren);
  colour_after_edit(typed_paren);
  reveal_caret();
  markLayout();
  changed();
}

void CodeView::run_checker_now() {
  ensure_metrics();
  editor.changes.clear();
  diagnostics = checker.run(editor.buffer);
  // Without a session there are no asset marks; with one, the assets are synced first so the marks
  // match them.
  if (session != nullptr) {
    assets.sync(session);
    add_asset_diagnostics();
  }
  checks_run += 1;
  // Tells wake_time that this text is checked, which ends the waiting until the generation moves
  // again.
  checked_generation = editor.generation;
  caret_diagnostic_hidden = false;
  sync_diagnostic_rows();
  clamp_scroll();
  markLayout();
}

void CodeView::add_asset_diagnostics() {
  // Recorded before the early return, so recheck_assets has something to compare with even when no
  // mark was found.
  checked_asset_names = assets.namesKey();
  checked_asset_revision = assets.revision;
  std::vector<Diagnostic> found = asset_diagnostics(editor, assets);
  if (found.empty()) return;
  diagnostics.insert(diagnostics.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  // The asset marks were appended at the end; sorting restores the order by start and leaves the
  // checker's marks first where starts are equal.
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.range.start < b.range.start; });
}

// A picture renamed or a bank's sound deleted changes what the script's names
// find there and then, not with the next edit: the asset marks are found again
// (the script's own stand until its next check), so a fix never offers a name
// that has gone.
void CodeView::recheck_assets() {
  if (assets.revision == checked_asset_revision) return;
  // Stored even if the names turn out the same, so the next call stops at the revision test
  // without building the key again.
  checked_asset_revision = assets.revision;
  if (assets.namesKey() == checked_asset_names) return;
  std::erase_if(diagnostics, asset_warning);
  add_asset_diagnostics();
  sync_diagnostic_rows();
  markLayout();
  changed();
}

void CodeView::resized(float, float old_height) {
  // height already holds the new value. Only a shrinking view can push the caret out of sight, and
  // it is followed only while focused.
  if (focused && height < old_height) {
    ensure_metrics();
    reveal_caret();
  }
}

uint32_t CodeView::edit_state() const {
  uint32_t state = 0;
  if (!editor.history.undo_groups.empty()) state |= kCanUndo;
  if (!editor.history.redo_groups.empty()) state |= kCanRedo;
  if (editor.has_selection()) state |= kHasSelection;
  // The call is analysed afresh from the text each time the state is asked for.
  if (call_context(editor, editor.caret).found) state |= kCaretInCall;
  if (picker_docked()) state |= kPickersDocked;
  return state;
}

// data[0] names the action and data[1] carries its argument. Cases that break share the scroll,
// layout and redraw steps at the end; cases that return skip them, so a new case must choose
// between the two.
bool CodeView::activate(const Target& target, uint32_t action) {
  switch (target.data[0]) {
    case kActionFindQuery:
    case kActionFindReplacement:
      request_find_field(target.data[0] == kActionFindQuery ? 0 : 1);
      break;
    case kActionFindCase:
    case kActionFindWord: {
      bool& option = target.data[0] == kActionFindCase ? find.options.match_case : find.options.whole_word;
      option = !option;
      // Setting the same query again searches with the flipped option. The copy keeps the argument
      // separate from the field being set.
      const std::string query = find.query;
      find.set_query(editor, query);
      break;
    }
    case kActionFindPrevious:
      find.previous(editor);
      break;
    case kActionFindNext:
      find.next(editor);
      break;
    case kActionFindClose:
      find.shown = false;
      break;
    case kActionFindReplace:
      find.replace_current(editor);
      // A replacement edits the text, so it takes the full after_edit path, which reveals the
      // caret and marks the layout itself.
      after_edit(false);
      return true;
    case kActionFindReplaceAll:
      find.replace_all(editor);
      after_edit(false);
      return true;
    case kActionCloseErrorRow:
      close_error_rows(static_cast<int32_t>(target.data[1]));
      break;
    case kActionClosePicker:
      close_symbol_picker();
      return true;
    case kActionPickerField:
      return true;
    case kActionPickerRow:
      return accept_symbol(target.data[1]);
    case kActionCompletionRow:
      return accept_completion(target.data[1]);
    case kActionCompletionReference:
      return open_completion_reference();
    case kActionCompletionOpen:
      return open_asset();
    case kActionCompletionPlay:
      return play_asset(target.data[1]);
    case kActionWarningUse:
      return use_closest_name();
    case kActionWarningNew:
      return new_asset_for_warning();
    case kActionSignature:
      // On touch a press anywhere on the signature opens its link; otherwise the press is only
      // consumed.
      return touch ? open_signature_link() : true;
    case kActionSignatureLink:
      return open_signature_link();
    case kActionTileChip:
      return open_tile_chip(static_cast<int32_t>(target.data[1]));
    case kActionTilePicker:
    case kActionColourPicker:
      return true;
    case kActionTileOpen:
      return open_tile_sheet();
    case kActionTileCell: {
      // The cell is packed with the column in the low 16 bits and the row above: 0x00030005 is
      // column 5, row 3. Passing it as both corners picks a single tile.
      const auto column = static_cast<int32_t>(target.data[1] & 0xFFFFu);
      const auto row = static_cast<int32_t>(target.data[1] >> 16);
      return pick_tiles(column, row, column, row);
    }
    case kActionTileDone:
      close_tile_picker(true);
      return true;
    case kActionColourSwatch:
      return open_colour_swatch(static_cast<int32_t>(target.data[1] >> 16),
                                static_cast<int32_t>(target.data[1] & 0xFFFFu));
    case kActionColourPalette:
      return pick_palette_colour(static_cast<int32_t>(target.data[1]));
    case kActionColourUsed:
      return pick_used_colour(static_cast<int32_t>(target.data[1]));
    case kActionColourOpacity:
      // The opacity moves by a tenth per step; any other action on the slider is consumed without
      // effect.
      if (action == kActionIncrement) return set_colour_opacity(colour.opacity + kOpacityStep);
      if (action == kActionDecrement) return set_colour_opacity(colour.opacity - kOpacityStep);
      return true;
    case kActionColourDone:
      close_colour_picker(true);
      return true;
    case kActionColourCustom:
      return ask_colour_panel();
    default:
      // Actions not listed here are left to the tray, whose answer is returned.
      return activate_tray(target, action);
  }
  clamp_scroll();
  reveal_caret();
  markLayout();
  changed();
  return true;
}

}  // namespace tvu::code
