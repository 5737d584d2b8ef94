/*
 * Feeds short script texts to tokenize and compares the tokens and diagnostics that come back with
 * expected values. Most checks are table rows: two render functions flatten a result into one line
 * of tokens and one of diagnostics, so a row states a complete outcome as two strings. The tests
 * after the table look at what that text leaves out, such as offsets, value tags, shared symbols
 * and the numbering of the kinds. Tokens refer to their text by symbol, so a result must be read
 * with the SymbolTable that was passed to tokenize for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/front/tokenizer.h"
#include "script/values/value_text.h"

namespace tavlo_script {
namespace {

// One line per token stream: kind names, with payloads where a token has one.
std::string render_tokens(const TokenizeResult& result, const SymbolTable& symbols) {
  std::string out;
  for (const Token& t : result.tokens) {
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case TokenKind::identifier: out += "id:" + std::string(symbols.text(t.symbol)); break;
      // Integers print in decimal whatever base the source used, so 0x1F is expected as int:31.
      case TokenKind::integer: out += "int:" + std::to_string(t.value.i); break;
      case TokenKind::number: out += "float:" + detail::format_float(t.value.f); break;
      // Quoting keeps the output on one line, with a line feed shown as an escape. A text with an
      // apostrophe but no double quote comes back in double quotes, as in the row
      // quotes_inside_triple.
      case TokenKind::string: out += "str:" + detail::quote_text(symbols.text(t.symbol)); break;
      case TokenKind::fstring: out += "f:" + detail::quote_text(symbols.text(t.symbol)); break;
      // The length is in bytes, so four spaces give indent4 and one tab gives indent1.
      case TokenKind::indent: out += "indent" + std::to_string(t.span.length); break;
      case TokenKind::end_of_file: out += "$"; break;
      case TokenKind::invalid: out += "?" + std::to_string(t.span.length); break;
      // Keywords, operators, newline and dedent have no payload, so the expected text relies on
      // the names from token_kind_name.
      default: out += token_kind_name(t.kind); break;
    }
  }
  return out;
}

std::string render_diagnostics(const TokenizeResult& result) {
  std::string out;
  for (const Diagnostic& d : result.diagnostics) {
    if (!out.empty()) out += ' ';
    out += std::to_string(static_cast<int>(d.code)) + "@" + std::to_string(d.span.line) + ":" +
           std::to_string(d.span.column) + "+" + std::to_string(d.span.length);
    // Brackets appear only with a message, so 7@3:1+2 in dedent_mismatch also asserts that the
    // message is empty.
    if (!d.message.empty()) out += "[" + std::string(d.message) + "]";
  }
  return out;
}

struct TokenizerCase {
  // Becomes part of the test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  const char* name;
  // A std::string because int_out_of_range builds its text by concatenation. A row given as a
  // plain literal ends at its first zero byte.
  std::string source;
  const char* tokens;
  const char* diagnostics;
};

class TokenizerCases : public testing::TestWithParam<TokenizerCase> {};

TEST_P(TokenizerCases, TokensAndDiagnostics) {
  const TokenizerCase& c = GetParam();
  SymbolTable symbols(16384);
  TokenizeResult result = tokenize(c.source, symbols);
  EXPECT_EQ(render_tokens(result, symbols), c.tokens);
  EXPECT_EQ(render_diagnostics(result), c.diagnostics);
  // Stops on an empty stream, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(result.tokens.empty());
  EXPECT_EQ(result.tokens.back().kind, TokenKind::end_of_file);
}

// Each row gives a name, the source, the expected token line and the expected diagnostic line.
// Blocks still open at the end are closed before $, so eof_dedents ends in two dedents. In
// dedent_mismatch the widths go 0, 4, 2, 2: the drop to 2 fits no open block, so it closes the
// block, reports 7@3:1+2 and goes on at the outer level, after which the next line at width 2
// opens a block again with indent2. Lengths count bytes, columns count characters.
const TokenizerCase kCases[] = {
    // Layout: indentation, blank lines, brackets and joined lines.
    {"empty", "", "$", ""},
    {"no_final_line_feed", "x", "id:x newline $", ""},
    {"indent_dedent", "if a:\n    b\n", "if id:a : newline indent4 id:b newline dedent $", ""},
    {"blank_and_comment_lines", "a\n\n   \n  # note\nb\n", "id:a newline id:b newline $", ""},
    {"comment_after_code", "a  # c\n", "id:a newline $", ""},
    {"dedent_mismatch", "a:\n    b\n  c\n  d\n",
     "id:a : newline indent4 id:b newline dedent id:c newline indent2 id:d newline dedent $", "7@3:1+2"},
    {"tab_indentation", "a:\n\tb\n", "id:a : newline indent1 id:b newline dedent $", "8@2:1+1"},
    {"eof_dedents", "a:\n  b:\n    c", "id:a : newline indent2 id:b : newline indent4 id:c newline dedent dedent $",
     ""},
    {"brackets_join_lines", "(1,\n 2)\n", "( int:1 , int:2 ) newline $", ""},
    {"backslash_join", "x = \\\n  1\n", "id:x = int:1 newline $", ""},
    {"backslash_crlf_join", "x = \\\r\n1\r\n", "id:x = int:1 newline $", ""},
    {"stray_backslash", "a \\ b\n", "id:a ?1 id:b newline $", "11@1:3+1"},
    {"lone_backslash_line", "\\ \n", "?1 $", "11@1:1+1"},
    {"unmatched_close", ")\n", ") newline $", "9@1:1+1"},
    {"never_closed", "(a\nb", "( id:a id:b newline $", "10@1:1+1"},
    {"mismatched_kinds_pass", "(]\n", "( ] newline $", ""},
    // Characters.
    {"bad_characters", "$ ? `\n", "?1 ?1 ?1 newline $", "4@1:1+1[$] 4@1:3+1[?] 4@1:5+1[`]"},
    {"bang", "a ! b != c\n", "id:a ?1 id:b != id:c newline $", "4@1:3+1[!]"},
    {"columns_count_characters", "s = '\xc3\xa9\xc3\xa9' + x\n", "id:s = str:'\xc3\xa9\xc3\xa9' + id:x newline $", ""},
    // A character outside a text is one mistake however many bytes it takes, named
    // with its code point so that one which shows as nothing can still be found.
    {"utf8_outside_strings", "caf\xc3\xa9 = 1\n", "id:caf ?2 = int:1 newline $", "4@1:4+2[\xc3\xa9 (U+00E9)]"},
    {"utf8_four_bytes", "\xf0\x9f\x98\x80x", "?4 id:x newline $", "4@1:1+4[\xf0\x9f\x98\x80 (U+1F600)]"},
    {"utf8_invisible", "a\xc2\xa0= 1", "id:a ?2 = int:1 newline $", "4@1:2+2[\xc2\xa0 (U+00A0)]"},
    {"control_character", "a\x01", "id:a ?1 newline $", "4@1:2+1[U+0001]"},
    {"not_utf8", "\xc3x \xff\xfe", "?1 id:x ?1 ?1 newline $", "4@1:1+1[byte 0xC3] 4@1:4+1[byte 0xFF] 4@1:5+1[byte 0xFE]"},
    {"utf8_in_comment", "# \xc3\xa9\nx\n", "id:x newline $", ""},
    // Keywords and operators.
    {"keywords", "and as assert break continue def del elif else except False finally for from global",
     "and as assert break continue def del elif else except False finally for from global newline $", ""},
    {"more_keywords", "if import in is lambda None not or pass raise return True try while component",
     "if import in is lambda None not or pass raise return True try while component newline $", ""},
    {"unsupported_keywords", "class with yield async await nonlocal match print",
     "class with yield async await nonlocal id:match id:print newline $", ""},
    {"operators", "a**=b//=c<<=d>>=e...f->g:=h",
     "id:a **= id:b //= id:c <<= id:d >>= id:e ... id:f -> id:g := id:h newline $", ""},
    {"operator_singles", "+ - * / // % ** @ = += -= *= /= %= @= & | ^ ~ << >> &= |= ^= < > <= >= == != , : . ;",
     "+ - * / // % ** @ = += -= *= /= %= @= & | ^ ~ << >> &= |= ^= < > <= >= == != , : . ; newline $", ""},
    // Numbers.
    {"ints", "0 7 007 1_000 0x1F 0o17 0b101 0X_f", "int:0 int:7 int:7 int:1000 int:31 int:15 int:5 int:15 newline $",
     ""},
    {"int_limits", "9223372036854775807 0x7fffffffffffffff",
     "int:9223372036854775807 int:9223372036854775807 newline $", ""},
    {"int_out_of_range", "9223372036854775808 0x8000000000000000 0o1000000000000000000000 0b1" + std::string(63, '0'),
     "?19 ?18 ?24 ?66 newline $",
     "6@1:1+19[9223372036854775808] 6@1:21+18[0x8000000000000000] 6@1:40+24[0o1000000000000000000000] "
     "6@1:65+66[0b1000000000000000000000000000000000000000000000000000000000000000]"},
    {"floats", ".5 1. 1.5 1e3 1E-2 2.5e+1 1_0.0_1 1e999", "float:0.5 float:1.0 float:1.5 float:1000.0 float:0.01 "
     "float:25.0 float:10.01 float:inf newline $", ""},
    {"dot_after_int", "1.real 1..2 1.e5 1._x", "int:1 . id:real int:1 . float:0.2 int:1 . id:e5 int:1 . id:_x newline $",
     ""},
    {"exponent_without_digits", "1e+", "?2 + newline $", "5@1:1+2[1e]"},
    {"malformed_numbers", "0x 1__0 1_ 12abc 1j 0b1z", "?2 ?4 ?2 ?5 ?2 ?4 newline $",
     "5@1:1+2[0x] 5@1:4+4[1__0] 5@1:9+2[1_] 5@1:12+5[12abc] 5@1:18+2[1j] 5@1:21+4[0b1z]"},
    {"digit_after_short_base", "0b12 0o78", "int:1 int:2 int:7 int:8 newline $", ""},
    // Strings.
    {"plain_strings", "'a' \"b\" '''c\nd''' \"\"\"e\"\"\"", "str:'a' str:'b' str:'c\\nd' str:'e' newline $", ""},
    {"quotes_inside_triple", "'''a'b''c'''", "str:\"a'b''c\" newline $", ""},
    {"escapes", "'\\\\\\'\\\"\\0\\a\\b\\f\\n\\r\\t\\v'", "str:'\\\\\\'\"\\x00\\x07\\x08\\x0c\\n\\r\\t\\x0b' newline $", ""},
    {"escaped_line_feed", "'a\\\nb'", "str:'ab' newline $", ""},
    {"hex_escapes", "'\\x41' '\\x4' '\\xe9'", "str:'A' str:'x4' str:'\xc3\xa9' newline $", "3@1:9+2[\\x]"},
    {"unknown_escape", "'a\\qb' '\\u00e9'", "str:'a\\\\qb' str:'\\\\u00e9' newline $", "3@1:3+2 3@1:9+2"},
    {"raw_strings", "r'\\'' R'\\n' rr'x' Rf'{a}\\n'", "str:\"\\\\'\" str:'\\\\n' str:'x' f:'{a}\\\\n' newline $", ""},
    {"fstring_raw_text", "f'{a}' F\"x{b!r:>4}\" fr'\\q'", "f:'{a}' f:'x{b!r:>4}' f:'\\\\q' newline $", ""},
    {"fstring_escape_diagnosed", "f'\\q{a}'", "f:'\\\\q{a}' newline $", "3@1:3+2"},
    {"prefix_b_is_a_name", "b'x' u'y'", "id:b str:'x' id:u str:'y' newline $", ""},
    {"unterminated", "'abc\nx\n", "?4 newline id:x newline $", "1@1:1+4"},
    {"unterminated_at_end", "'abc", "?4 newline $", "1@1:1+4"},
    {"unterminated_triple", "'''abc\n", "?7 newline $", "2@1:1+7"},
    {"unterminated_backslash_last", "'ab\\", "?4 newline $", "1@1:1+4"},
    {"unterminated_fstring", "f'{a}", "?5 newline $", "1@1:1+5"},
};

// Names each instance after its row, so a failure reads
// Table/TokenizerCases.TokensAndDiagnostics/bang instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(Table, TokenizerCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TokenizerCase>& info) { return std::string(info.param.name); });

TEST(Tokenizer, SpansCarryOffsetsLinesAndColumns) {
  SymbolTable symbols(16384);
  TokenizeResult result = tokenize("a = 1\n\t\xc3\xa9 = 'x'\n", symbols);
  // a @0 1:1, = @2 1:3, 1 @4 1:5, newline @5 1:6 length 1
  ASSERT_GE(result.tokens.size(), 4u);
  const Token& newline = result.tokens[3];
  EXPECT_EQ(newline.kind, TokenKind::newline);
  EXPECT_EQ(newline.span.offset, 5u);
  EXPECT_EQ(newline.span.line, 1u);
  EXPECT_EQ(newline.span.column, 6u);
  EXPECT_EQ(newline.span.length, 1u);
  // The string after a tab and a two-byte character: column counts characters.
  const Token* string = nullptr;
  // Searched by kind because the indent and the invalid token for the two-byte character also come
  // before the string.
  for (const Token& t : result.tokens) {
    if (t.kind == TokenKind::string) string = &t;
  }
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->span.offset, 12u);
  EXPECT_EQ(string->span.line, 2u);
  EXPECT_EQ(string->span.column, 6u);
  EXPECT_EQ(string->span.length, 3u);
}

TEST(Tokenizer, LiteralValuesAndSymbols) {
  SymbolTable symbols(16384);
  TokenizeResult result = tokenize("name 'name' 42 2.5 'a\\0b'", symbols);
  ASSERT_EQ(result.tokens.size(), 7u);
  EXPECT_EQ(result.tokens[0].symbol, result.tokens[1].symbol);  // one interned text
  EXPECT_EQ(result.tokens[2].value.tag, Tag::integer);
  EXPECT_EQ(result.tokens[2].symbol, SymbolTable::kEmpty);
  EXPECT_EQ(result.tokens[3].value.tag, Tag::number);
  EXPECT_EQ(result.tokens[3].value.f, 2.5);
  // The length is given explicitly because a view made from the literal alone would end at the
  // zero byte; the interned text must keep all three bytes.
  EXPECT_EQ(symbols.text(result.tokens[4].symbol), std::string_view("a\0b", 3));
  EXPECT_EQ(result.tokens[0].value.tag, Tag::nil);
  // A float too large for a double becomes infinity, not an invalid token. The temporary result
  // lives until the end of the full expression, so reading its first token here is valid.
  EXPECT_TRUE(std::isinf(tokenize("1e999", symbols).tokens[0].value.f));
}

TEST(Tokenizer, KindNames) {
  EXPECT_STREQ(token_kind_name(TokenKind::kw_component), "component");
  // Fixes the numbers behind the kinds, so inserting an enumerator ahead of one of these fails the
  // test.
  EXPECT_EQ(static_cast<int>(TokenKind::kw_component), 38);
  EXPECT_EQ(static_cast<int>(TokenKind::kw_class), 39);
  EXPECT_EQ(static_cast<int>(TokenKind::plus), 45);
  EXPECT_EQ(static_cast<int>(TokenKind::lparen), 79);
  EXPECT_EQ(static_cast<int>(TokenKind::invalid), 92);
  EXPECT_STREQ(token_kind_name(TokenKind::invalid), "invalid token");
  EXPECT_STREQ(token_kind_name(std::uint8_t{93}), "?");
  EXPECT_STREQ(token_kind_name(std::uint8_t{255}), "?");
  EXPECT_STREQ(token_kind_name(TokenKind::kw_false), "False");
  EXPECT_STREQ(token_kind_name(TokenKind::ellipsis), "...");
  for (int kind = 0; kind < 93; ++kind) {
    // Unsupported keywords fill the range from kw_class at 39 up to, but not including, plus at
    // 45.
    bool unsupported = kind >= 39 && kind <= 44;
    EXPECT_EQ(is_unsupported_keyword(static_cast<TokenKind>(kind)), unsupported) << kind;
  }
}

TEST(Tokenizer, ProcessLocaleDoesNotChangeNumbers) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Passing a null locale only queries. The returned string may be overwritten by the next
  // setlocale, so it is copied before the change.
  std::string saved = previous ? previous : "C";
  // Try a locale with a decimal comma; if none is installed the test still runs in "C".
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  SymbolTable symbols(16384);
  // With a decimal comma in force, a locale-aware parser would stop at the point and yield 1.
  TokenizeResult result = tokenize("1.25", symbols);
  // Restored before the assertions, because a failing ASSERT_EQ returns at once and would leave
  // the changed locale to later tests in the process.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_EQ(result.tokens[0].kind, TokenKind::number);
  EXPECT_EQ(result.tokens[0].value.f, 1.25);
}

}  // namespace
}  // namespace tavlo_script
