/*
 * Turns source text into a flat list of tokens plus diagnostics, in one pass and without stopping
 * at errors: unreadable text is reported and stands in the list as an invalid token. tokenize
 * builds a Tokenizer and calls run once; run measures indentation at line starts, dispatch handles
 * line ends, comments, joined lines and blanks, and the scan methods take over where a token
 * begins. They share the position with its line and column, the indent stack and the open
 * brackets. While a bracket is open, line ends and indentation produce no tokens.
 */
#include "script/front/tokenizer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "script/values/decimal.h"
#include "script/values/utf8_form.h"
#include "script/front/escapes.h"

namespace tavlo_script {

namespace {

constexpr std::string_view kBangDetail = "!";
constexpr std::string_view kHexEscapeDetail = "\\x";

struct Keyword {
  std::string_view word;
  TokenKind kind;
};

// Whole words are compared, so the order of entries does not matter. The words the parser refuses,
// from class to nonlocal, are listed too; otherwise they would come out as identifiers.
constexpr Keyword kKeywords[] = {
    {"and", TokenKind::kw_and},         {"as", TokenKind::kw_as},
    {"assert", TokenKind::kw_assert},   {"break", TokenKind::kw_break},
    {"continue", TokenKind::kw_continue}, {"def", TokenKind::kw_def},
    {"del", TokenKind::kw_del},         {"elif", TokenKind::kw_elif},
    {"else", TokenKind::kw_else},       {"except", TokenKind::kw_except},
    {"False", TokenKind::kw_false},     {"finally", TokenKind::kw_finally},
    {"for", TokenKind::kw_for},         {"from", TokenKind::kw_from},
    {"global", TokenKind::kw_global},   {"if", TokenKind::kw_if},
    {"import", TokenKind::kw_import},   {"in", TokenKind::kw_in},
    {"is", TokenKind::kw_is},           {"lambda", TokenKind::kw_lambda},
    {"None", TokenKind::kw_none},       {"not", TokenKind::kw_not},
    {"or", TokenKind::kw_or},           {"pass", TokenKind::kw_pass},
    {"raise", TokenKind::kw_raise},     {"return", TokenKind::kw_return},
    {"True", TokenKind::kw_true},       {"try", TokenKind::kw_try},
    {"while", TokenKind::kw_while},     {"component", TokenKind::kw_component},
    {"class", TokenKind::kw_class},     {"with", TokenKind::kw_with},
    {"yield", TokenKind::kw_yield},     {"async", TokenKind::kw_async},
    {"await", TokenKind::kw_await},     {"nonlocal", TokenKind::kw_nonlocal},
};

struct Operator {
  std::string_view text;
  TokenKind kind;
};

// Longest first within each leading character, so the first match is the longest.
constexpr Operator kOperators[] = {
    {"**=", TokenKind::double_star_assign}, {"//=", TokenKind::double_slash_assign},
    {"<<=", TokenKind::shift_left_assign},  {">>=", TokenKind::shift_right_assign},
    {"...", TokenKind::ellipsis},           {"!=", TokenKind::not_equal},
    {"%=", TokenKind::percent_assign},      {"&=", TokenKind::amp_assign},
    {"**", TokenKind::double_star},         {"*=", TokenKind::star_assign},
    {"+=", TokenKind::plus_assign},         {"-=", TokenKind::minus_assign},
    {"->", TokenKind::arrow},               {"//", TokenKind::double_slash},
    {"/=", TokenKind::slash_assign},        {":=", TokenKind::walrus},
    {"<=", TokenKind::less_equal},          {"<<", TokenKind::shift_left},
    {"==", TokenKind::equal},               {">=", TokenKind::greater_equal},
    {">>", TokenKind::shift_right},         {"@=", TokenKind::at_assign},
    {"^=", TokenKind::caret_assign},        {"|=", TokenKind::pipe_assign},
    {"%", TokenKind::percent},              {"&", TokenKind::amp},
    {"*", TokenKind::star},                 {"+", TokenKind::plus},
    {",", TokenKind::comma},                {"-", TokenKind::minus},
    {".", TokenKind::dot},                  {"/", TokenKind::slash},
    {":", TokenKind::colon},                {";", TokenKind::semicolon},
    {"<", TokenKind::less},                 {"=", TokenKind::assign},
    {">", TokenKind::greater},              {"@", TokenKind::at},
    {"^", TokenKind::caret},                {"|", TokenKind::pipe},
    {"~", TokenKind::tilde},                {"(", TokenKind::lparen},
    {")", TokenKind::rparen},               {"[", TokenKind::lbracket},
    {"]", TokenKind::rbracket},             {"{", TokenKind::lbrace},
    {"}", TokenKind::rbrace},
};

// ASCII only: a byte from 0x80 up is neither letter nor digit, so it ends a word, and a name such
// as é is reported as an invalid character.
bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_word_char(unsigned char c) { return is_letter(c) || is_digit(c) || c == '_'; }
bool is_prefix_letter(unsigned char c) { return c == 'r' || c == 'R' || c == 'f' || c == 'F'; }
bool is_quote(unsigned char c) { return c == '\'' || c == '"'; }
bool is_continuation_byte(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
// Bytes that show as nothing, or as something else, when a diagnostic quotes them.
bool is_unprintable(unsigned char c) { return c < 0x20 || c == 0x7F; }

// "U+00E9": how a diagnostic names a code point.
std::string code_point_name(std::uint32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

bool is_base_digit(unsigned char c, int base) {
  switch (base) {
    case 2: return c == '0' || c == '1';
    case 8: return c >= '0' && c <= '7';
    case 16: return hex_digit_value(c) >= 0;
    default: return is_digit(c);
  }
}

class Tokenizer {
 public:
  Tokenizer(std::string_view source, SymbolTable& symbols) : source_(source), symbols_(symbols) {}

  // Can be called only once, since it moves the result out. Indentation is measured before
  // dispatch so that indent and dedent tokens precede the first token of their line.
  TokenizeResult run() {
    while (position_ < source_.size()) {
      if (at_line_start_ && brackets_.empty()) measure_indentation();
      if (position_ >= source_.size()) break;
      dispatch();
    }
    finish();
    return std::move(result_);
  }

 private:
  struct Bracket {
    std::uint32_t line;
    std::uint64_t offset;
    std::uint32_t column;
  };

  // Position and line/column of a place in the text, captured before scanning a token.
  struct Place {
    std::uint64_t offset;
    std::int32_t line;
    std::uint32_t column;
  };

  // Gives 0 past the end. A zero byte in the source looks the same, so callers that must tell the
  // two apart also ask has.
  unsigned char peek(std::uint64_t ahead = 0) const {
    std::uint64_t at = position_ + ahead;
    return at < source_.size() ? static_cast<unsigned char>(source_[at]) : 0;
  }
  bool has(std::uint64_t ahead = 0) const { return position_ + ahead < source_.size(); }

  // Keeps line and column in step with the position. UTF-8 continuation bytes add no column: é is
  // two bytes but one column. A count beyond the end stops at the end.
  void advance(std::uint64_t count = 1) {
    for (std::uint64_t i = 0; i < count && position_ < source_.size(); ++i) {
      auto c = static_cast<unsigned char>(source_[position_++]);
      if (c == '\n') {
        ++line_;
        column_ = 1;
      } else if (!is_continuation_byte(c)) {
        ++column_;
      }
    }
  }

  Place here() const { return Place{position_, line_, column_}; }

  SourceSpan span_from(const Place& start) const {
    return SourceSpan{static_cast<std::uint32_t>(start.offset), static_cast<std::uint32_t>(start.line),
                      start.column, static_cast<std::uint32_t>(position_ - start.offset)};
  }

  // For spans that do not run up to the current position, such as the zero-length one of a dedent.
  SourceSpan span_at(const Place& start, std::uint64_t length) const {
    return SourceSpan{static_cast<std::uint32_t>(start.offset), static_cast<std::uint32_t>(start.line),
                      start.column, static_cast<std::uint32_t>(length)};
  }

  void report(DiagnosticCode code, SourceSpan span, std::string_view detail = {}) {
    result_.diagnostics.push_back(Diagnostic{code, span, detail, 0});
  }

  void emit(TokenKind kind, SourceSpan span, Symbol symbol = SymbolTable::kEmpty, Value value = Value()) {
    result_.tokens.push_back(Token{kind, span, symbol, value});
  }

  std::string_view text_from(const Place& start) const {
    return source_.substr(start.offset, position_ - start.offset);
  }

  // Runs once per logical line start outside brackets; blank and comment-only lines are left alone.
  void measure_indentation() {
    std::uint64_t width = 0;
    bool saw_tab = false;
    while (has(width) && (peek(width) == ' ' || peek(width) == '\t')) {
      if (peek(width) == '\t') saw_tab = true;
      ++width;
    }
    if (!has(width)) return;
    unsigned char first = peek(width);
    // These lines leave at_line_start_ set and the indent stack untouched, so a comment at column
    // 1 does not end a block. The \r covers blank lines that end in \r\n.
    if (first == '\n' || first == '\r' || first == '#') return;

    Place start = here();
    advance(width);
    at_line_start_ = false;
    if (saw_tab) report(DiagnosticCode::tab_indentation, span_at(start, width));

    if (width > indents_.back()) {
      indents_.push_back(static_cast<std::uint32_t>(width));
      emit(TokenKind::indent, span_at(start, width));
      return;
    }
    // Emits one dedent for each level left. With levels 0, 4 and 8, a width of 6 drops the 8,
    // stops at 4 and is reported below because 4 is not 6. The bottom 0 stays, since no width is
    // below it.
    while (width < indents_.back()) {
      indents_.pop_back();
      emit(TokenKind::dedent, span_at(start, 0));
    }
    if (width != indents_.back()) report(DiagnosticCode::indentation_mismatch, span_at(start, width));
  }

  void dispatch() {
    unsigned char c = peek();
    if (c == '\n') {
      Place start = here();
      advance();
      // Blank and comment-only lines, and line ends inside brackets, give no newline token. Inside
      // brackets the content flag stays set, so the line end after the closing bracket still gives
      // one.
      if (brackets_.empty() && line_has_content_) {
        emit(TokenKind::newline, span_at(start, 1));
        line_has_content_ = false;
      }
      at_line_start_ = true;
      return;
    }
    if (c == '#') {
      while (has() && peek() != '\n') advance();
      return;
    }
    // A backslash right before a line end joins the two lines. at_line_start_ is cleared so that
    // the blanks opening the next line are not measured as indentation.
    if (c == '\\') {
      if (peek(1) == '\n' && has(1)) {
        advance(2);
        at_line_start_ = false;
        return;
      }
      if (peek(1) == '\r' && peek(2) == '\n' && has(2)) {
        advance(3);
        at_line_start_ = false;
        return;
      }
      Place start = here();
      advance();
      report(DiagnosticCode::stray_backslash, span_at(start, 1));
      emit(TokenKind::invalid, span_at(start, 1));
      at_line_start_ = false;
      return;
    }
    // at_line_start_ is left as it is. Dropping \r here means that \r\n and \n line ends give the
    // same kinds of tokens.
    if (c == ' ' || c == '\t' || c == '\r') {
      advance();
      return;
    }
    scan_token();
    line_has_content_ = true;
    at_line_start_ = false;
  }

  void scan_token() {
    unsigned char c = peek();
    if (is_letter(c) || c == '_') {
      std::uint64_t prefix = 0;
      // The letters r and f, in either case, are a prefix only when a quote follows: rf'x' is a
      // string, while rf = 1 starts with a name.
      if (is_prefix_letter(c) && is_quote(peek(1)) && has(1)) {
        prefix = 1;
      } else if (is_prefix_letter(c) && is_prefix_letter(peek(1)) && is_quote(peek(2)) && has(2)) {
        prefix = 2;
      }
      if (prefix > 0) {
        scan_string(prefix);
      } else {
        scan_word();
      }
      return;
    }
    if (is_quote(c)) {
      scan_string(0);
      return;
    }
    // Tested before the operators, which would otherwise take the dot of .5 as a token.
    if (is_digit(c) || (c == '.' && is_digit(peek(1)) && has(1))) {
      scan_number();
      return;
    }
    scan_operator();
  }

  void scan_word() {
    Place start = here();
    while (has() && is_word_char(peek())) advance();
    std::string_view word = text_from(start);
    for (const Keyword& keyword : kKeywords) {
      if (keyword.word.size() == word.size() && std::memcmp(keyword.word.data(), word.data(), word.size()) == 0) {
        emit(keyword.kind, span_from(start));
        return;
      }
    }
    emit(TokenKind::identifier, span_from(start), symbols_.intern(word));
  }

  // Collects the decoded text in scratch_ while remembering where the content begins and ends in
  // the source. A plain string interns the decoded text, an f-string the untouched source slice;
  // escapes in a non-raw f-string are still decoded on the way, so bad ones are reported.
  void scan_string(std::uint64_t prefix_length) {
    Place start = here();
    bool raw = false;
    bool formatted = false;
    for (std::uint64_t i = 0; i < prefix_length; ++i) {
      unsigned char p = peek(i);
      if (p == 'r' || p == 'R') raw = true;
      if (p == 'f' || p == 'F') formatted = true;
    }
    advance(prefix_length);
    unsigned char quote = peek();
    advance();
    bool triple = false;
    // Two more quotes make the string triple-quoted. In '' only one more follows, so the loop
    // below closes an empty string at once.
    if (peek() == quote && peek(1) == quote && has(1)) {
      advance(2);
      triple = true;
    }
    std::uint64_t content_start = position_;
    std::uint64_t content_end = 0;
    scratch_.clear();

    bool closed = false;
    while (has()) {
      unsigned char c = peek();
      if (c == quote) {
        if (!triple) {
          content_end = position_;
          advance();
          closed = true;
          break;
        }
        if (peek(1) == quote && peek(2) == quote && has(2)) {
          content_end = position_;
          advance(3);
          closed = true;
          break;
        }
        scratch_.push_back(static_cast<char>(c));
        advance();
        continue;
      }
      // The line end is not consumed, so the next line is tokenized normally after the error.
      if (c == '\n' && !triple) break;
      if (c == '\\') {
        if (!has(1)) {  // a backslash as the last byte leaves the string open
          advance();
          break;
        }
        // A raw string keeps the backslash and the byte after it. Taking both together means that
        // a quote after a backslash does not close the string: r'\'' holds \'.
        if (raw) {
          scratch_.push_back('\\');
          scratch_.push_back(static_cast<char>(peek(1)));
          advance(2);
        } else {
          decode_escape();
        }
        continue;
      }
      scratch_.push_back(static_cast<char>(c));
      advance();
    }

    if (!closed) {
      report(triple ? DiagnosticCode::unterminated_triple_string : DiagnosticCode::unterminated_string,
             span_from(start));
      emit(TokenKind::invalid, span_from(start));
      return;
    }
    if (formatted) {
      std::string_view raw_text = source_.substr(content_start, content_end - content_start);
      emit(TokenKind::fstring, span_from(start), symbols_.intern(raw_text));
    } else {
      emit(TokenKind::string, span_from(start), symbols_.intern(scratch_));
    }
  }

  // At a backslash inside a non-raw string, with at least one byte after it.
  void decode_escape() {
    // The call below goes to the free function of the same name, which appends to scratch_ and
    // tells how many bytes it used; the position moves only in the final advance.
    Place start = here();
    Escape escape = tavlo_script::decode_escape(source_, position_, scratch_);
    if (escape.problem == EscapeProblem::bad_hex) {
      report(DiagnosticCode::unrecognised_escape, span_at(start, escape.problem_length), kHexEscapeDetail);
    } else if (escape.problem == EscapeProblem::unknown) {
      report(DiagnosticCode::unrecognised_escape, span_at(start, escape.problem_length));
    }
    advance(escape.consumed);
  }

  // Returns the number of digits without underscores. An underscore is taken only when a digit
  // follows: 1_000 gives 4, while 1__0 stops after the 1 and the leftover underscore makes
  // scan_number refuse it.
  std::uint64_t consume_digits(int base) {
    std::uint64_t digits = 0;
    while (has()) {
      if (is_base_digit(peek(), base)) {
        advance();
        ++digits;
      } else if (peek() == '_' && is_base_digit(peek(1), base) && has(1)) {
        advance();
      } else {
        break;
      }
    }
    return digits;
  }

  void scan_number() {
    Place start = here();
    int base = 10;
    bool is_float = false;
    std::uint64_t digits = 0;

    unsigned char second = peek(1);
    if (peek() == '0' && has(1) &&
        (second == 'b' || second == 'B' || second == 'o' || second == 'O' || second == 'x' || second == 'X')) {
      base = (second == 'b' || second == 'B') ? 2 : (second == 'o' || second == 'O') ? 8 : 16;
      advance(2);
      digits = consume_digits(base);
    } else {
      digits = consume_digits(10);
      // 1.5 and 1. are floats, but a dot before a letter, an underscore or another dot is left for
      // the operators, so 1.x gives three tokens.
      if (peek() == '.' && has()) {
        unsigned char next = peek(1);
        if (has(1) && is_digit(next)) {
          advance();
          consume_digits(10);
          is_float = true;
        } else if (!has(1) || !(is_letter(next) || next == '.' || next == '_')) {
          advance();
          is_float = true;
        }
      }
      if (peek() == 'e' || peek() == 'E') {
        Place before_exponent = here();
        advance();
        if (peek() == '+' || peek() == '-') advance();
        if (has() && is_digit(peek())) {
          consume_digits(10);
          is_float = true;
        } else {
          // No digit follows, so the scan goes back to the e. In 1e+ the text refused below is
          // then 1e, and the + becomes a token of its own.
          position_ = before_exponent.offset;
          line_ = before_exponent.line;
          column_ = before_exponent.column;
        }
      }
    }

    // Letters directly after a number are taken in with it, so 12ab is one error and not a number
    // followed by a name.
    if (has() && (is_letter(peek()) || peek() == '_')) {
      while (has() && is_word_char(peek())) advance();
      invalid_number(start, DiagnosticCode::invalid_number);
      return;
    }

    std::string_view literal = text_from(start);
    scratch_.clear();
    for (char ch : literal) {
      if (ch != '_') scratch_.push_back(ch);
    }
    if (is_float) {
      emit(TokenKind::number, span_from(start), SymbolTable::kEmpty, Value::number(parse_decimal_double(scratch_)));
      return;
    }
    if (base != 10 && digits == 0) {
      invalid_number(start, DiagnosticCode::invalid_number);
      return;
    }
    std::uint64_t value = 0;
    std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX);
    for (std::size_t i = (base == 10 ? 0 : 2); i < scratch_.size(); ++i) {
      auto digit = static_cast<std::uint64_t>(hex_digit_value(static_cast<unsigned char>(scratch_[i])));
      // Asks before multiplying whether value * base + digit would pass INT64_MAX. For
      // 9223372036854775807 the last step compares 922337203685477580 with the same number and
      // goes on; with a final 8 the bound is one lower and the literal is refused, even after a
      // minus sign, which is a separate token.
      if (value > (limit - digit) / static_cast<std::uint64_t>(base)) {
        invalid_number(start, DiagnosticCode::integer_out_of_range);
        return;
      }
      value = value * static_cast<std::uint64_t>(base) + digit;
    }
    emit(TokenKind::integer, span_from(start), SymbolTable::kEmpty,
         Value::integer(static_cast<long long>(value)));
  }

  void invalid_number(const Place& start, DiagnosticCode code) {
    report(code, span_from(start), text_from(start));
    emit(TokenKind::invalid, span_from(start));
  }

  void scan_operator() {
    Place start = here();
    unsigned char c = peek();
    std::string_view rest = source_.substr(position_);
    for (const Operator& op : kOperators) {
      if (rest.size() >= op.text.size() && rest.compare(0, op.text.size(), op.text) == 0) {
        advance(op.text.size());
        track_bracket(op.kind, start);
        emit(op.kind, span_from(start));
        return;
      }
    }
    // Bytes that quote badly get a detail that names them; printable ASCII left over here, such as
    // ? or $, is quoted as it is.
    if (c >= 0x80 || is_unprintable(c)) {
      invalid_character(start);
      return;
    }
    advance();
    std::string_view detail = c == '!' ? kBangDetail : source_.substr(start.offset, 1);
    report(DiagnosticCode::invalid_character, span_at(start, 1), detail);
    emit(TokenKind::invalid, span_at(start, 1));
  }

  // A character no token takes is one mistake however many bytes it has. The
  // detail names it by its code point as well, since many show as nothing (a
  // non-breaking space, a control character) or as another character; bytes
  // that are not UTF-8 are named as bytes.
  void invalid_character(const Place& start) {
    const unsigned char lead = peek();
    std::size_t length = 1;
    const std::uint32_t code_point = decode_utf8(source_, position_, &length);
    // Comes before text_from and span_from are used, as both end at the current position.
    advance(length);
    std::string detail;
    if (code_point == kNotUtf8) {
      char text[16];
      std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned>(lead));
      detail = text;
    } else if (code_point < 0x80) {
      detail = code_point_name(code_point);
    } else {
      detail = std::string(text_from(start)) + " (" + code_point_name(code_point) + ")";
    }
    // Interned so the detail lives as long as the names the diagnostics already point into.
    report(DiagnosticCode::invalid_character, span_from(start), symbols_.text(symbols_.intern(detail)));
    emit(TokenKind::invalid, span_from(start));
  }

  void track_bracket(TokenKind kind, const Place& start) {
    switch (kind) {
      case TokenKind::lparen:
      case TokenKind::lbracket:
      case TokenKind::lbrace:
        brackets_.push_back(Bracket{static_cast<std::uint32_t>(start.line), start.offset, start.column});
        break;
      case TokenKind::rparen:
      case TokenKind::rbracket:
      case TokenKind::rbrace:
        if (brackets_.empty()) {
          report(DiagnosticCode::unmatched_closing_bracket, span_at(start, 1));
        } else {
          brackets_.pop_back();
        }
        break;
      default: break;
    }
  }

  // The order matters: a last line without a line end first gets its newline token, then dedents
  // close the open blocks, and end_of_file comes last. The parser thus sees the same kinds of
  // tokens as if the text had ended with a line end.
  void finish() {
    Place end = here();
    if (line_has_content_) emit(TokenKind::newline, span_at(end, 0));
    for (const Bracket& bracket : brackets_) {
      report(DiagnosticCode::unclosed_bracket,
             SourceSpan{static_cast<std::uint32_t>(bracket.offset), bracket.line, bracket.column, 1});
    }
    // Starts at 1 because entry 0 is the base level, which no indent token opened.
    for (std::size_t i = 1; i < indents_.size(); ++i) emit(TokenKind::dedent, span_at(end, 0));
    emit(TokenKind::end_of_file, span_at(end, 0));
  }

  std::string_view source_;
  SymbolTable& symbols_;
  TokenizeResult result_;
  std::uint64_t position_ = 0;
  std::int32_t line_ = 1;
  std::uint32_t column_ = 1;
  // Widths of the open blocks, strictly increasing from the 0 at the bottom. That entry is never
  // removed, so back() always has a value to read.
  std::vector<std::uint32_t> indents_{0};
  std::vector<Bracket> brackets_;
  bool at_line_start_ = true;
  bool line_has_content_ = false;
  // Work buffer shared by strings and numbers; both clear it before use, so nothing may be kept in
  // it from one token to the next.
  std::string scratch_;
};

}  // namespace

// Errors do not show in the call itself: callers look at the diagnostics in the result. Identifier
// and string symbols come from the given table, so it has to be kept to read them.
TokenizeResult tokenize(std::string_view source, SymbolTable& symbols) {
  return Tokenizer(source, symbols).run();
}

}  // namespace tavlo_script
