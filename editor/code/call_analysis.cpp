// The call around a position and the arguments of a call, read from tokens.
#include "editor/code/call_analysis.h"

#include <algorithm>

namespace tvu::code {
namespace {

// Token columns are relative to their own line, so the line number travels with each token once
// tokens from several lines share one list.
struct Entry {
  int32_t line;
  Token token;
};

// Yields the character only for an operator or punctuation token one character long, and 0 for
// everything else. A bracket or comma inside a string or comment therefore never affects the depth
// counts below.
char mark_of(const std::string& line, const Token& t) {
  if ((t.kind != TokenKind::op && t.kind != TokenKind::punct) || t.end - t.start != 1) return 0;
  return line[static_cast<size_t>(t.start)];
}

// Keywords are left out, so the bracket in "if (" is not taken for the start of a call.
bool is_name_token(TokenKind k) {
  return k == TokenKind::name || k == TokenKind::function || k == TokenKind::builtin || k == TokenKind::type;
}
bool is_word(TokenKind k) { return is_name_token(k) || k == TokenKind::keyword; }
bool opens(char c) { return c == '(' || c == '[' || c == '{'; }
bool closes(char c) { return c == ')' || c == ']' || c == '}'; }
bool skipped(TokenKind k) { return k == TokenKind::space || k == TokenKind::comment; }

// A view over the editor's buffer and lexer that holds a reference and copies nothing. Line
// numbers are not checked here, so callers clamp or test them first, and the lexer must hold an
// entry for each buffer line that is read. Views from text() point into the buffer's lines.
class Tokens {
 public:
  explicit Tokens(const Editor& e) : editor_(e) {}
  const std::string& line(int32_t l) const { return editor_.buffer.lines[static_cast<size_t>(l)]; }
  std::string_view text(const Entry& e) const {
    return std::string_view(line(e.line)).substr(static_cast<size_t>(e.token.start),
                                                 static_cast<size_t>(e.token.end - e.token.start));
  }
  char mark(const Entry& e) const { return mark_of(line(e.line), e.token); }
  const std::vector<Token>& of(int32_t l) const { return editor_.lexer.lines[static_cast<size_t>(l)].tokens; }
  int32_t count() const { return editor_.buffer.line_count(); }

 private:
  const Editor& editor_;
};

// Whether a string token is closed: its opening quote run is repeated at its end, unescaped.
bool string_closed(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] != '"' && s[i] != '\'') ++i;
  if (i >= s.size()) return false;
  const char q = s[i];
  // Three equal quotes in a row open a triple-quoted string. The two-character literal "" has no
  // third quote, so it gets a run of 1 and counts as closed.
  const size_t run = (i + 2 < s.size() && s[i + 1] == q && s[i + 2] == q) ? 3 : 1;
  // The opening and closing runs may not share characters: a lone quote is unclosed, and so are
  // three quotes, which would need six.
  if (s.size() < i + 2 * run) return false;
  for (size_t k = s.size() - run; k < s.size(); ++k) {
    if (s[k] != q) return false;
  }
  const size_t before = s.size() - run - 1;
  return before < i + run || s[before] != '\\';
}

// A name token followed by "=" that is not "==".
bool keyword_head(const Tokens& tk, const std::vector<Entry>& arg) {
  if (arg.size() < 2 || !is_name_token(arg[0].token.kind) || tk.mark(arg[1]) != '=') return false;
  // Two "=" tokens that touch are a comparison, so "a==b" stays a positional argument while "a=b"
  // is a keyword one.
  if (arg.size() >= 3 && tk.mark(arg[2]) == '=' && arg[2].line == arg[1].line &&
      arg[2].token.start == arg[1].token.end) {
    return false;
  }
  return true;
}

bool keyword_head_at(const Tokens& tk, const std::vector<Entry>& list, size_t i) {
  if (i + 1 >= list.size() || !is_name_token(list[i].token.kind) || tk.mark(list[i + 1]) != '=') return false;
  return !(i + 2 < list.size() && tk.mark(list[i + 2]) == '=' && list[i + 2].line == list[i + 1].line &&
           list[i + 2].token.start == list[i + 1].token.end);
}

void add_keyword_once(std::vector<std::string>& list, std::string_view s) {
  if (std::find(list.begin(), list.end(), s) == list.end()) list.emplace_back(s);
}

}  // namespace

// Works in three passes: outwards from the caret to find the opening bracket, forwards from that
// bracket to the caret to count arguments, then past the caret for later keywords. An early return
// leaves found unset by this function.
CallContext call_context(const Editor& editor, Pos pos) {
  CallContext ctx;
  const Tokens tk(editor);
  const Pos p = editor.buffer.clamp(pos);
  const int32_t L = p.line;
  const int32_t C = p.column;
  const std::string& text = tk.line(L);
  int32_t work = C;
  const Token* str = nullptr;
  for (const Token& t : tk.of(L)) {
    if (t.kind != TokenKind::string || t.start >= C) continue;
    const std::string_view s = std::string_view(text).substr(static_cast<size_t>(t.start),
                                                             static_cast<size_t>(t.end - t.start));
    // The caret is in a string when the token runs past it, or ends exactly at it without a
    // closing quote. Just after a closing quote it is outside.
    if (t.end > C || (t.end == C && !string_closed(s))) str = &t;
  }
  if (str) {
    // The scan back starts before the string, so the literal being typed is not an entry. The
    // forward scan at the end starts from the same column and does include it.
    work = str->start;
  } else {
    for (const Token& t : tk.of(L)) {
      if (t.kind == TokenKind::comment && t.start < C) return ctx;
    }
  }

  std::vector<Entry> entries;  // nearest first
  const int32_t top = std::max(0, L - kCallLinesAbove);
  for (int32_t l = L; l >= top; --l) {
    const auto& tokens = tk.of(l);
    for (size_t i = tokens.size(); i-- > 0;) {
      const Token& t = tokens[i];
      // On the caret's line a token that reaches past the working column is dropped whole, so a
      // word the caret stands inside is not an entry.
      if (skipped(t.kind) || (l == L && t.end > work)) continue;
      entries.push_back({l, t});
    }
  }

  int32_t depth = 0;
  size_t paren_at = entries.size();
  bool nested = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const char m = tk.mark(e);
    // Walking backwards, a closer enters a finished group and its opener leaves it. An opener met
    // at depth 0 is one that still encloses the caret.
    if (closes(m)) {
      ++depth;
    } else if (opens(m)) {
      if (depth > 0) {
        --depth;
        continue;
      }
      if (m == '(' && i + 1 < entries.size()) {
        const Entry& before = entries[i + 1];
        // The name must touch the bracket on the same line; otherwise the bracket counts as plain
        // grouping and the search goes on outwards.
        if (is_name_token(before.token.kind) && before.line == e.line && before.token.end == e.token.start) {
          paren_at = i;
          break;
        }
      }
      // An enclosing list, dict or grouping bracket is noted and passed over. In "draw([1, " the
      // "[" sets this, and the walk then reaches the bracket of draw.
      nested = true;
    } else if (depth == 0 && e.token.kind == TokenKind::keyword && e.line != entries[0].line) {
      // A statement keyword on a line before the nearest token's line means the walk has left the
      // expression, which keeps an unfinished bracket further up from claiming the caret. On the
      // nearest token's own line these words may belong to a conditional expression or
      // comprehension, so they do not stop it.
      const std::string_view w = tk.text(e);
      if (w == "if" || w == "def" || w == "for" || w == "elif" || w == "while" || w == "return") return ctx;
    }
  }
  if (paren_at == entries.size()) return ctx;

  const Entry& paren = entries[paren_at];
  size_t first = paren_at + 1;  // the callee's first word
  // Entries run right to left, so a higher index is further left. For "a.b.c(" this steps from c
  // to b to a, two entries at a time.
  while (first + 2 < entries.size() && tk.mark(entries[first + 1]) == '.' && is_word(entries[first + 2].token.kind) &&
         entries[first + 1].line == paren.line && entries[first + 2].line == paren.line) {
    first += 2;
  }
  if (first + 1 < entries.size() && entries[first + 1].line == paren.line &&
      entries[first + 1].token.kind == TokenKind::keyword) {
    // After "def" or "class" the bracket holds parameters or bases, not the arguments of a call.
    const std::string_view w = tk.text(entries[first + 1]);
    if (w == "def" || w == "class") return ctx;
  }
  for (size_t i = first + 1; i-- > paren_at + 1;) ctx.callee += tk.text(entries[i]);
  const size_t dot = ctx.callee.rfind('.');
  ctx.receiver = dot == std::string::npos ? std::string() : ctx.callee.substr(0, dot);
  ctx.name = dot == std::string::npos ? ctx.callee : ctx.callee.substr(dot + 1);
  ctx.callee_start = {entries[first].line, entries[first].token.start};
  ctx.paren = {paren.line, paren.token.start};
  ctx.found = true;
  ctx.nested = nested;

  std::vector<Entry> current;
  depth = 0;
  // Counting the index down visits the tokens in source order. For "f(a, b" with the caret at the
  // end, the comma makes argument 1 and positional 1, and b is left in current.
  for (size_t i = paren_at; i-- > 0;) {
    const Entry& e = entries[i];
    const char m = tk.mark(e);
    if (opens(m)) {
      // Only the opener of a group is kept, enough to make the argument non-empty. A bracket still
      // open at the caret holds the depth above 0, so commas inside it do not count.
      if (depth == 0) current.push_back(e);
      ++depth;
    } else if (closes(m)) {
      --depth;
    } else if (depth == 0 && m == ',') {
      if (keyword_head(tk, current)) {
        add_keyword_once(ctx.used_keywords, tk.text(current[0]));
      } else if (!current.empty()) {
        ++ctx.positional;
      }
      // Each comma at depth 0 advances the argument, even after an empty or keyword one, while
      // positional grows only for a non-empty argument without a keyword.
      ++ctx.argument;
      current.clear();
    } else if (depth == 0) {
      current.push_back(e);
    }
  }
  if (keyword_head(tk, current)) {
    ctx.keyword = tk.text(current[0]);
    add_keyword_once(ctx.used_keywords, ctx.keyword);
  }

  if (str) {
    size_t q = static_cast<size_t>(str->start);
    while (q < text.size() && text[q] != '"' && text[q] != '\'') ++q;
    // The limit to the caret's column covers a caret that stands before the opening quote, where
    // the typed text is empty.
    const size_t from = std::min(q + 1, static_cast<size_t>(C));
    ctx.typed = text.substr(from, static_cast<size_t>(C) - from);
    const std::string_view s = std::string_view(text).substr(static_cast<size_t>(str->start),
                                                             static_cast<size_t>(str->end - str->start));
    // An unclosed string token may extend over code after the caret, so the range then ends at the
    // caret.
    const int32_t end = string_closed(s) ? str->end : C;
    ctx.typed_range = {{L, str->start}, {L, end}};
    ctx.in_string = true;
  } else {
    ctx.typed_range = {p, p};
    for (const Token& t : tk.of(L)) {
      // The typed text stops at the caret but the range covers the whole word: with the caret
      // after "pla" in "player", typed is "pla" and the range spans all six letters.
      if (is_word(t.kind) && t.start < C && t.end >= C) {
        ctx.typed = text.substr(static_cast<size_t>(t.start), static_cast<size_t>(C - t.start));
        ctx.typed_range = {{L, t.start}, {L, t.end}};
      }
    }
  }

  // Keywords given after the caret's own argument.
  std::vector<Entry> after;
  depth = 0;
  const int32_t last = std::min(tk.count() - 1, L + kCallLinesForward - 1);
  bool done = false;
  for (int32_t l = L; l <= last && !done; ++l) {
    for (const Token& t : tk.of(l)) {
      if (skipped(t.kind) || (l == L && t.start < work)) continue;
      const Entry e{l, t};
      const char m = tk.mark(e);
      if (closes(m) && depth == 0) {
        done = true;
        break;
      }
      if (opens(m)) ++depth;
      if (closes(m)) --depth;
      after.push_back(e);
    }
  }
  depth = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    const char m = tk.mark(after[i]);
    if (opens(m)) ++depth;
    if (closes(m)) --depth;
    // A keyword counts only after a comma at depth 0, so the rest of the caret's own argument adds
    // nothing. A trailing comma is harmless because keyword_head_at checks the list's bounds.
    if (m == ',' && depth == 0 && keyword_head_at(tk, after, i + 1)) add_keyword_once(ctx.used_keywords, tk.text(after[i + 1]));
  }
  return ctx;
}

// Replays the tokens from the bracket to the caret and reports false once the bracket has been
// closed, or when the given position does not hold "(".
bool caret_in_call(const Editor& editor, Pos caret, Pos paren) {
  const Tokens tk(editor);
  const Pos c = editor.buffer.clamp(caret);
  if (paren.line < 0 || paren.line >= tk.count() || paren.column < 0 || !(paren < c)) return false;
  const std::string& pl = tk.line(paren.line);
  if (static_cast<size_t>(paren.column) >= pl.size() || pl[static_cast<size_t>(paren.column)] != '(') return false;
  int32_t depth = 0;
  for (int32_t l = paren.line; l <= c.line; ++l) {
    for (const Token& t : tk.of(l)) {
      if (l == paren.line && t.start <= paren.column) continue;
      // Tokens starting at or after the caret are not read, so a caret directly before the closing
      // ")" is still inside and one directly after it is outside.
      if (l == c.line && t.start >= c.column) return true;
      const char m = mark_of(tk.line(l), t);
      if (opens(m)) {
        ++depth;
      } else if (closes(m)) {
        if (depth == 0) return false;
        --depth;
      }
    }
  }
  return true;
}

std::vector<CallArgument> call_arguments(const Editor& editor, Pos paren) {
  std::vector<CallArgument> out;
  const Tokens tk(editor);
  if (paren.line < 0 || paren.line >= tk.count() || paren.column < 0) return out;
  const std::string& pl = tk.line(paren.line);
  if (static_cast<size_t>(paren.column) >= pl.size() || pl[static_cast<size_t>(paren.column)] != '(') return out;
  int32_t positional = 0;
  std::vector<Entry> current;
  const auto finish = [&] {
    // Empty parentheses and a trailing comma leave nothing collected, so they produce no argument
    // and use up no positional index.
    if (current.empty()) return;
    CallArgument arg;
    size_t value = 0;
    if (keyword_head_at(tk, current, 0)) {
      arg.keyword = tk.text(current[0]);
      value = 2;
    } else {
      arg.index = positional++;
    }
    if (value < current.size()) {
      const Entry& f = current[value];
      const Entry& b = current.back();
      arg.start = {f.line, f.token.start};
      arg.end = {b.line, b.token.end};
      for (size_t i = value; i < current.size(); ++i) {
        if (i > value) {
          const Entry& prev = current[i - 1];
          // Spacing within a line is copied as written, and a line break with its indentation
          // becomes a single space.
          if (prev.line == current[i].line) {
            arg.text += std::string_view(tk.line(prev.line))
                            .substr(static_cast<size_t>(prev.token.end),
                                    static_cast<size_t>(current[i].token.start - prev.token.end));
          } else {
            arg.text += ' ';
          }
        }
        arg.text += tk.text(current[i]);
      }
      // Only a value made of one string token qualifies, so "a" + "b" is not a string argument. A
      // literal with a prefix letter fails the test on its first character.
      if (value + 1 == current.size() && f.token.kind == TokenKind::string) {
        const std::string_view s = tk.text(f);
        if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
          arg.is_string = true;
          arg.string_value = s.substr(1, s.size() - 2);
        }
      }
    } else {
      // A keyword with no value yet, as in "size=", gets an empty range just after the "=".
      const Entry& eq = current[1];
      arg.start = arg.end = {eq.line, eq.token.end};
    }
    out.push_back(std::move(arg));
    current.clear();
  };
  int32_t depth = 0;
  const int32_t last = std::min(tk.count() - 1, paren.line + kCallLinesForward - 1);
  for (int32_t l = paren.line; l <= last; ++l) {
    for (const Token& t : tk.of(l)) {
      if (skipped(t.kind) || (l == paren.line && t.start <= paren.column)) continue;
      const Entry e{l, t};
      const char m = tk.mark(e);
      if (closes(m)) {
        if (depth == 0) {
          finish();
          return out;
        }
        --depth;
        current.push_back(e);
      } else if (m == ',' && depth == 0) {
        finish();
      } else {
        if (opens(m)) ++depth;
        current.push_back(e);
      }
    }
  }
  // Reached when no closing bracket lies within the line limit; the arguments read so far are
  // still returned, with the last one possibly incomplete.
  finish();
  return out;
}

const CallArgument* argument_for(const std::vector<CallArgument>& arguments, const Signature& signature,
                                 int32_t parameter) {
  if (parameter < 0) return nullptr;
  for (const CallArgument& a : arguments) {
    // The signature maps each argument to a parameter, by keyword or position, and the first match
    // wins. The pointer refers into the caller's vector and lasts only as long as its elements
    // stay in place.
    if (signature.current(std::max(a.index, 0), a.keyword) == parameter) return &a;
  }
  return nullptr;
}

}  // namespace tvu::code
