// Cutting one line into tokens, starting inside a triple-quoted string when the
// line before ended in one.
#include "editor/code/lexer.h"

namespace tvu::code {
namespace {

// Cuts a line from left to right into tokens that adjoin each other and together cover the whole
// line. The only thing carried from one line to the next is the state: the caller passes in the
// previous line's end state, and a triple-quoted string still open at the end sets the new one.
// Roles are assigned once the line's tokens are complete, on both ways out.
constexpr std::string_view kStringPrefixLetters = "fFrRbBuU";
constexpr std::string_view kOperatorCharacters = "+-*/%=<>!&|^~";
constexpr int kMaxPrefixLetters = 2;
constexpr int kTripleQuoteLength = 3;

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_word_byte(unsigned char c) { return is_letter(c) || is_digit(c) || c == '_' || c >= 0x80; }

struct LineCursor {
  std::string_view line;
  int32_t size() const { return static_cast<int32_t>(line.size()); }
  unsigned char at(int32_t j) const { return static_cast<unsigned char>(line[static_cast<size_t>(j)]); }
};

// The column after the three quotes that close the string, or -1.
int32_t find_triple_close(const LineCursor& s, int32_t from, char quote) {
  // A backslash hides the byte after it, so in a\"""" the first quote is skipped and the next
  // three close the string, giving column 6.
  for (int32_t j = from; j < s.size(); ++j) {
    if (s.at(j) == '\\') {
      ++j;
      continue;
    }
    if (j + kTripleQuoteLength <= s.size() && s.at(j) == quote && s.at(j + 1) == quote && s.at(j + 2) == quote) {
      return j + kTripleQuoteLength;
    }
  }
  return -1;
}

LexState triple_state(char quote) { return quote == '\'' ? LexState::in_triple_single : LexState::in_triple_double; }

// Counts prefix letters at j that a quote follows; 0 with `is_string` false when none does.
int32_t string_prefix(const LineCursor& s, int32_t j, bool& is_string) {
  int32_t k = j;
  while (k < s.size() && k - j < kMaxPrefixLetters && kStringPrefixLetters.find(static_cast<char>(s.at(k))) !=
                                                          std::string_view::npos) {
    ++k;
  }
  // The quote right after the letters decides: rb'x' is a string with a prefix of 2, while in
  // "bar" the scan stops at the a and the text is read as a word.
  is_string = k < s.size() && (s.at(k) == '\'' || s.at(k) == '"');
  return k - j;
}

}  // namespace

LexedLine lex_line(std::string_view line, LexState state) {
  const LineCursor s{line};
  const int32_t n = s.size();
  // The indent counts spaces only; a tab ends it.
  LexedLine out;
  while (out.indent < n && s.at(out.indent) == ' ') ++out.indent;
  auto push = [&](TokenKind kind, int32_t start, int32_t end) { out.tokens.push_back({kind, start, end}); };

  int32_t j = 0;
  if (state != LexState::normal) {
    const char quote = state == LexState::in_triple_single ? '\'' : '"';
    const int32_t close = find_triple_close(s, 0, quote);
    // The whole line belongs to the string and the state passes on unchanged. An empty line yields
    // no token but still hands on the state.
    if (close < 0) {
      if (n > 0) push(TokenKind::string, 0, n);
      out.end_state = state;
      assign_roles(line, out.tokens);
      return out;
    }
    push(TokenKind::string, 0, close);
    j = close;
  }

  // White space does not clear this flag, so an indented "component" is still a keyword, but the
  // same word later in the line is a name.
  bool first_token = true;
  while (j < n) {
    const unsigned char c = s.at(j);
    const int32_t start = j;
    if (c == ' ' || c == '\t') {
      while (j < n && (s.at(j) == ' ' || s.at(j) == '\t')) ++j;
      push(TokenKind::space, start, j);
      continue;
    }
    if (c == '#') {
      push(TokenKind::comment, start, n);
      break;
    }
    bool is_string = c == '\'' || c == '"';
    // Must come before the word branch, which would otherwise take the prefix letters as a name.
    const int32_t prefix = is_string ? 0 : string_prefix(s, j, is_string);
    if (is_string) {
      j += prefix;
      const char quote = static_cast<char>(s.at(j));
      // Two quotes without a third fall to the other branch, where the second closes an empty
      // string.
      if (j + 2 < n && s.at(j + 1) == quote && s.at(j + 2) == quote) {
        const int32_t close = find_triple_close(s, j + kTripleQuoteLength, quote);
        if (close < 0) {
          push(TokenKind::string, start, n);
          out.end_state = triple_state(quote);
          break;
        }
        j = close;
      } else {
        ++j;
        // Without a closing quote the string runs to the end of the line, and the end state is
        // left alone: only triple quotes carry over.
        while (j < n) {
          const unsigned char d = s.at(j);
          if (d == '\\') {
            // Steps over the escaped byte, so the middle quote in 'a\'b' does not close the
            // string.
            j += 2;
            continue;
          }
          ++j;
          if (d == static_cast<unsigned char>(quote)) break;
        }
        if (j > n) j = n;  // a backslash as the line's last byte
      }
      push(TokenKind::string, start, j);
    } else if (is_letter(c) || c == '_' || c >= 0x80) {
      while (j < n && is_word_byte(s.at(j))) ++j;
      const std::string_view word = line.substr(static_cast<size_t>(start), static_cast<size_t>(j - start));
      const bool keyword = is_keyword(word) || (first_token && word == "component");
      push(keyword ? TokenKind::keyword : TokenKind::name, start, j);
    } else if (is_digit(c) || (c == '.' && j + 1 < n && is_digit(s.at(j + 1)))) {
      // Takes a loose run of word bytes and dots without checking its form, so 0x1F and 1.5e3 are
      // one token each.
      ++j;
      while (j < n && (is_word_byte(s.at(j)) || s.at(j) == '.')) ++j;
      push(TokenKind::number, start, j);
    } else {
      // Each operator byte becomes a token of its own: "<=" gives two.
      ++j;
      const bool op = c != 0 && kOperatorCharacters.find(static_cast<char>(c)) != std::string_view::npos;
      push(op ? TokenKind::op : TokenKind::punct, start, j);
    }
    first_token = false;
  }
  assign_roles(line, out.tokens);
  return out;
}

}  // namespace tvu::code
