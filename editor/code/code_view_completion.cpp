// The completion list of the code view: refreshing it at the caret (call
// completions first, then members of sibling modules, then names), accepting
// a row, and the keys that move through it.
#include <algorithm>
#include <array>

#include "editor/code/api_table.h"
#include "editor/code/code_view.h"
#include "editor/code/help_reference.h"

namespace tvu::code {
namespace {

// Inside a call a name list is cut to this many rows, values and keywords first.
constexpr size_t kCallRowLimit = 16;
// Words that begin or belong to a statement and have no use in a call's argument. Words such as if
// and else are left out of this list because a conditional expression may contain them.
constexpr std::array<std::string_view, 12> kStatementKeywords = {
    "def", "elif", "while", "return", "break", "continue", "pass", "import", "from", "as", "with", "global"};

bool statement_keyword(std::string_view word) {
  return std::find(kStatementKeywords.begin(), kStatementKeywords.end(), word) != kStatementKeywords.end();
}

// Keeps the order of first appearance; the search is linear.
void add_once(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

// Replaces the whole list and puts the selection back on the first row, so an index from the
// former list cannot point past the end of a shorter one.
void CodeView::install_completions(std::vector<CompletionItem> rows) {
  completion_items = std::move(rows);
  completion_selected = 0;
  dirty = 1;
  markLayout();
}

// Each path ends by installing a list or dismissing the old one. The context and the sibling scan
// come first because the steps below read them. Text still being composed, or a selection, allows
// no list.
void CodeView::update_completions() {
  if (editor.marked || editor.has_selection()) {
    dismiss_completions();
    return;
  }
  completion_context = code::completion_context(editor, editor.caret);
  scan_siblings();
  if (call_completions_now()) return;
  if (completion_context.kind == ContextKind::member && !sibling_apis.empty()) {
    std::vector<CompletionItem> rows = project_member_completions(completion_context, sibling_apis);
    // After a module's name only its own names fit: an engine type's members would not check.
    if (rows.empty() && names_module(completion_context, sibling_apis)) {
      dismiss_completions();
      return;
    }
    if (!rows.empty()) {
      install_completions(std::move(rows));
      return;
    }
  }
  if (completion_context.kind == ContextKind::none) {
    dismiss_completions();
    return;
  }
  // The module's own symbols go in before those of its siblings.
  std::vector<Symbol> all = symbols.all();
  all.insert(all.end(), sibling_symbols.begin(), sibling_symbols.end());
  install_completions(completions(completion_context, all));
}

// Tries to fill the list from the call around the caret. False means nothing was installed, and
// update_completions goes on with members or names.
bool CodeView::call_completions_now() {
  if (completion_context.kind == ContextKind::member) return false;
  const CallContext call = call_context(editor, editor.caret);
  if (!call.found) return false;
  // With no word at the caret, the list opens only where an argument or value may start. After
  // "f(a, " the last token is a comma and it goes on; after "f(1 " it is the 1 and it stops. A
  // line that is blank up to the caret, as in a call over several lines, also goes on.
  if (!call.in_string && completion_context.kind == ContextKind::none) {
    const auto& tokens = editor.lexer.lines[static_cast<size_t>(editor.caret.line)].tokens;
    const std::string& line = editor.buffer.lines[static_cast<size_t>(editor.caret.line)];
    const Token* last = nullptr;
    for (const Token& t : tokens) {
      if (t.start >= editor.caret.column) break;
      if (t.kind != TokenKind::space) last = &t;
    }
    if (last != nullptr) {
      const std::string_view text =
          std::string_view(line).substr(static_cast<size_t>(last->start), static_cast<size_t>(last->end - last->start));
      if (text != "(" && text != "," && text != "=") return false;
    }
  }
  Signature sig;
  if (!resolve_signature(call, &sig)) return false;
  const int32_t current = sig.current(call.positional, call.keyword);
  // Gathering names scans the full text of this module and its siblings, so the result is kept
  // until the editor's generation changes or names_valid is cleared.
  if (editor.generation != names_generation || !names_valid) {
    names_generation = editor.generation;
    names_valid = true;
    const std::string text = editor.text();
    entity_names = spawned_names(text, checker.module_name);
    // The first entity with a name wins. This module's entities are already in the list, so they
    // come before siblings' entities of the same name.
    const auto add_names = [&](const std::vector<EntityName>& more) {
      for (const EntityName& e : more) {
        if (std::none_of(entity_names.begin(), entity_names.end(),
                         [&](const EntityName& have) { return have.name == e.name; })) {
          entity_names.push_back(e);
        }
      }
    };
    for (const auto& [name, sibling] : checker.siblings) add_names(spawned_names(sibling, name));
    component_names = builtin_components();
    for (const std::string& c : spawned_components(text)) add_once(component_names, c);
    for (const Symbol& s : symbols.all()) {
      if (s.kind == SymbolKind::component) add_once(component_names, s.name);
    }
    for (const auto& sibling : checker.siblings) {
      for (const std::string& c : spawned_components(sibling.second)) add_once(component_names, c);
    }
    for (const Symbol& s : sibling_symbols) {
      if (s.kind == SymbolKind::component) add_once(component_names, s.name);
    }
  }
  std::vector<CompletionItem> values;
  // Only a signature whose line is -1 offers values by parameter; for others the list starts empty
  // and the source stays none.
  if (sig.line == -1) values = parameter_values(sig, current, entity_names, component_names);
  const bool has_param = current >= 0 && static_cast<size_t>(current) < sig.params.size();
  const ValueSource source =
      sig.line == -1 && has_param ? sig.params[static_cast<size_t>(current)].source : ValueSource::none;
  if (!call.in_string || string_values(source)) {
    // Cleared before the arguments are read, so that a preview does not keep the text or colour of
    // an earlier call.
    preview_text.clear();
    preview_colour = 0;
    if (asset_source(source)) {
      const std::vector<CallArgument> arguments = call_arguments(editor, call.paren);
      std::string image;
      for (size_t j = 0; j < sig.params.size(); ++j) {
        const CallArgument* a = argument_for(arguments, sig, static_cast<int32_t>(j));
        if (a == nullptr) continue;
        if (sig.params[j].source == ValueSource::image && a->is_string) image = a->string_value;
        if (sig.params[j].name == "content" && a->is_string) preview_text = a->string_value;
        if (sig.params[j].source == ValueSource::colour) preview_colour = literal_colour(a->text);
      }
      if (session != nullptr) assets.sync(session);
      std::vector<CompletionItem> rows = asset_values(source, assets, image);
      // Inside quotes only asset rows fit, so they replace the other values; outside they are
      // added after them.
      if (call.in_string) {
        values = std::move(rows);
      } else {
        values.insert(values.end(), rows.begin(), rows.end());
      }
    }
  }
  std::vector<CompletionItem> rows = code::call_completions(call, sig, values);
  if (!sig.reference.empty()) {
    for (CompletionItem& row : rows) {
      if (row.kind != CompletionKind::argument || row.label.empty()) continue;
      std::string line;
      std::string second;
      // The lookup takes the label without its last character, and the row keeps its own text if
      // the reference has no such parameter.
      if (reference_param_line(sig.reference, row.label.substr(0, row.label.size() - 1), line, second)) row.doc = line;
    }
  }
  // While a name is typed, general names follow the call's own rows, minus duplicates and
  // statement words. The cut takes rows from the end: 10 call rows and 30 names leave 6 names.
  if (completion_context.kind == ContextKind::name && !call.in_string) {
    std::vector<Symbol> all = symbols.all();
    all.insert(all.end(), sibling_symbols.begin(), sibling_symbols.end());
    for (CompletionItem& row : completions(completion_context, all)) {
      if (row.label == "True" || row.label == "False" || row.label == "None") continue;
      if (row.kind == CompletionKind::keyword && statement_keyword(row.label)) continue;
      if (std::any_of(rows.begin(), rows.end(), [&](const CompletionItem& r) { return r.label == row.label; })) {
        continue;
      }
      rows.push_back(std::move(row));
    }
    if (rows.size() > kCallRowLimit) rows.resize(kCallRowLimit);
  }
  // A single row equal to what is already typed would change nothing, so it does not count as a
  // list.
  if (rows.empty() || (rows.size() == 1 && rows[0].label == call.typed)) return false;
  // accept_completion replaces this range. It is changed only now that success is certain, because
  // after a false return the caller still needs the original context. A typed range over two lines
  // becomes an empty one at its start, so accepting inserts there.
  completion_context.line = call.typed_range.start.line;
  completion_context.start = call.typed_range.start.column;
  completion_context.end = call.typed_range.end.line == call.typed_range.start.line ? call.typed_range.end.column
                                                                                    : call.typed_range.start.column;
  install_completions(std::move(rows));
  return true;
}

// The row is copied because its kind is still needed after the list is dismissed. An insert text
// ending in "(" gets its closing bracket and the caret goes between the two: "move(" becomes
// "move()" with the caret one column back.
bool CodeView::accept_completion(size_t index) {
  if (index >= completion_items.size()) return false;
  const CompletionItem row = completion_items[index];
  std::string text = row.insert;
  const bool parens = !text.empty() && text.back() == '(';
  if (parens) text += ')';
  editor.replace_range(
      {{completion_context.line, completion_context.start}, {completion_context.line, completion_context.end}}, text,
      EditKind::plain);
  if (parens) editor.set_caret({editor.caret.line, editor.caret.column - 1}, false);
  dismiss_completions();
  last_typed = parens ? "(" : "";
  after_edit(row.kind == CompletionKind::argument);
  return true;
}

// Tries the most specific action first: play a selected sound or music row, open a picker for the
// literal at the caret, keep a list that is already open, and only then build one.
bool CodeView::show_picker() {
  ensure_metrics();
  if (completion_selected < completion_items.size()) {
    const uint8_t kind = completion_items[completion_selected].asset_kind;
    // asset_kind is stored one above the enum's value, hence the + 1 in both comparisons.
    if (kind == static_cast<uint8_t>(assets::Kind::Sound) + 1 || kind == static_cast<uint8_t>(assets::Kind::Music) + 1) {
      return play_asset(completion_selected);
    }
  }
  // A literal at the caret gets its picker, with the arrows.
  if (open_tile_picker(true) || open_colour_picker(true)) return true;
  // An open list has nothing more to show.
  if (!completion_items.empty()) return true;
  refresh_signature(true);
  update_completions();
  dirty = 1;
  markLayout();
  return completions_shown();
}

// Returns false for keys the list does not use, and for all keys while it is empty or Command is
// held.
bool CodeView::completion_key(const TVUEvent& e) {
  if (completion_items.empty() || (e.modifiers & TVU_MOD_COMMAND)) return false;
  switch (e.key) {
    case TVU_KEY_UP:
    case TVU_KEY_DOWN:
      // The selection stops at both ends without wrapping, yet the key still counts as used, so
      // the caret does not move behind the open list.
      if (e.key == TVU_KEY_UP && completion_selected > 0) completion_selected -= 1;
      if (e.key == TVU_KEY_DOWN && completion_selected + 1 < completion_items.size()) completion_selected += 1;
      dirty = 1;
      markLayout();
      return true;
    case TVU_KEY_RETURN:
      // Option with Return opens the picker or plays the row instead of accepting it.
      if (e.modifiers & TVU_MOD_OPTION) return show_picker();
      return accept_completion(completion_selected);
    case TVU_KEY_TAB:
      return accept_completion(completion_selected);
    case TVU_KEY_ESCAPE:
      dismiss_completions();
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::code
