// Reading definitions from lexed lines, over a whole text or kept per line.
#include "editor/code/symbols.h"
#include "editor/code/code_shared.h"

#include <algorithm>
#include <unordered_set>

namespace tvu::code {
namespace {

// Two tokens identify a definition; the third just tells an assignment from a comparison.
constexpr size_t kTokensLookedAt = 3;

// Looks at how the line above ended; row 0 has none. Callers make sure the row lies within the
// lexer's lines.
bool starts_inside_string(const Lexer& lexer, int32_t row) {
  return row > 0 && lexer.lines[static_cast<size_t>(row - 1)].end_state != LexState::normal;
}

// Leaves out the line, because SymbolIndex::all() sets it from the row's position.
bool same_definitions(const std::vector<Symbol>& a, const std::vector<Symbol>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].kind != b[i].kind) return false;
  }
  return true;
}

}  // namespace

void scan_symbol_line(std::string_view text, const LexedLine& lexed, int32_t row, std::vector<Symbol>& out) {
  const Token* t[kTokensLookedAt] = {};
  size_t found = 0;
  for (const Token& token : lexed.tokens) {
    if (token.kind == TokenKind::space) continue;
    t[found++] = &token;
    if (found == kTokensLookedAt) break;
  }
  if (found < 2) return;
  const std::string_view first = token_text(text, *t[0]);
  const std::string_view second = token_text(text, *t[1]);
  if (t[0]->kind == TokenKind::keyword) {
    // The keyword alone isn't enough: the lexer must also have marked the next token as a fitting
    // name, so a half-typed "def" adds nothing. Indentation isn't checked, so nested definitions
    // count.
    if (first == "component" && t[1]->kind == TokenKind::type) {
      out.push_back({std::string(second), SymbolKind::component, row, {}});
    } else if (first == "class" && t[1]->kind == TokenKind::type) {
      out.push_back({std::string(second), SymbolKind::class_, row, {}});
    } else if (first == "def" && t[1]->kind == TokenKind::function) {
      out.push_back({std::string(second), SymbolKind::function, row, {}});
    }
    return;
  }
  // Module-level assignments only: nothing may stand before the name.
  if (t[0]->start != 0) return;
  const bool named = t[0]->kind == TokenKind::name || t[0]->kind == TokenKind::type;
  // Rejects "x == 1" whether the lexer yields one "==" token or two "=" tokens.
  const bool assigns = second == "=" && (found < 3 || token_text(text, *t[2]) != "=");
  if (named && assigns) out.push_back({std::string(first), SymbolKind::variable, row, {}});
}

void dedupe_symbols(std::vector<Symbol>& list) {
  std::unordered_set<std::string> seen;
  // insert reports false for a name already seen. Kinds aren't compared, so a function and a
  // variable of one name leave whichever comes first.
  std::erase_if(list, [&seen](const Symbol& s) { return !seen.insert(s.name).second; });
}

std::vector<Symbol> collect_symbols(const TextBuffer& buffer, const Lexer& lexer) {
  std::vector<Symbol> out;
  const auto count = static_cast<int32_t>(std::min(buffer.lines.size(), lexer.lines.size()));
  for (int32_t row = 0; row < count; ++row) {
    // Text such as "def x" inside a multi-line string is no definition.
    if (starts_inside_string(lexer, row)) continue;
    scan_symbol_line(buffer.lines[static_cast<size_t>(row)], lexer.lines[static_cast<size_t>(row)], row, out);
  }
  dedupe_symbols(out);
  return out;
}

std::vector<Symbol> collect_symbols(std::string_view text) {
  TextBuffer buffer;
  buffer.set_text(text);
  Lexer lexer;
  lexer.reset(buffer);
  return collect_symbols(buffer, lexer);
}

void SymbolIndex::scan(const TextBuffer& buffer, const Lexer& lexer, int32_t row) {
  if (row < 0 || static_cast<size_t>(row) >= rows.size() || static_cast<size_t>(row) >= buffer.lines.size() ||
      static_cast<size_t>(row) >= lexer.lines.size()) {
    return;
  }
  std::vector<Symbol> fresh;
  if (!starts_inside_string(lexer, row)) {
    scan_symbol_line(buffer.lines[static_cast<size_t>(row)], lexer.lines[static_cast<size_t>(row)], row, fresh);
  }
  std::vector<Symbol>& stored = rows[static_cast<size_t>(row)];
  // Sets the flag but doesn't clear it; an edit that leaves the line's definitions alone keeps
  // `flat` valid.
  if (!same_definitions(fresh, stored)) dirty = true;
  stored = std::move(fresh);
}

void SymbolIndex::reset(const TextBuffer& buffer, const Lexer& lexer) {
  // Sized before scanning, because scan ignores rows beyond the end.
  rows.assign(buffer.lines.size(), {});
  // Needed when the new text defines nothing: the empty rows then match and scan would leave an
  // old `flat` in place.
  dirty = true;
  for (int32_t row = 0; row < buffer.line_count(); ++row) scan(buffer, lexer, row);
}

void SymbolIndex::update(const TextBuffer& buffer, const Lexer& lexer, const LineChange& change, int32_t until) {
  // Wide enough that the sums below can't overflow. With 10 rows held, 1 removed and 3 added, the
  // buffer must have 12 lines.
  const auto held = static_cast<int64_t>(rows.size());
  // Rows that no longer follow the buffer line for line would put symbols on
  // wrong lines, and a later rescan would read past them.
  if (rows.empty() || change.first < 0 || change.removed < 1 || change.added < 1 ||
      held < int64_t{change.first} + change.removed ||
      held - change.removed + change.added != int64_t{buffer.line_count()}) {
    reset(buffer, lexer);
    return;
  }
  const auto at = rows.begin() + change.first;
  if (change.added > change.removed) {
    // With first 4, removed 1 and added 3, two empty rows go in at 4 and the later rows move down
    // by two; rows 4 to 6 are then rescanned.
    rows.insert(at, static_cast<size_t>(change.added - change.removed), {});
    // Rows below have moved, so the line numbers in `flat` are wrong even if no name changed.
    dirty = true;
  } else if (change.added < change.removed) {
    rows.erase(at, at + (change.removed - change.added));
    dirty = true;
  }
  const int32_t stop = std::min(std::max(change.first + change.added, until), buffer.line_count());
  for (int32_t row = change.first; row < stop; ++row) scan(buffer, lexer, row);
}

// The reference is to `flat`, which the next call after a change refills.
const std::vector<Symbol>& SymbolIndex::all() {
  if (!dirty) return flat;
  flat.clear();
  for (size_t row = 0; row < rows.size(); ++row) {
    for (const Symbol& s : rows[row]) {
      flat.push_back(s);
      // The stored line may date from before rows were inserted or erased above.
      flat.back().line = static_cast<int32_t>(row);
    }
  }
  // Duplicates stay in `rows`, so when the first definition goes, the next one takes its place.
  dedupe_symbols(flat);
  dirty = false;
  return flat;
}

}  // namespace tvu::code
