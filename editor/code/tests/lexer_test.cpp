// The line lexer's tokens and roles, and the incremental re-lexing of a buffer
// checked against a fresh lex of the same text.
#include "editor/code/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvu::code {
namespace {

using K = TokenKind;

// Tests the line lexer from two sides: single lines lexed from a given start state, and a buffer
// re-lexed after an edit. The state one line ends in is the state the next one starts from, so an
// edit can reach far below its own line. The table cases compare kinds through this helper, which
// drops the offsets, so those are checked on their own. The fixture sets each updated lexer
// against a fresh one, which only works if the lexer was reset on the buffer before the edit.
std::vector<K> kinds(const LexedLine& lexed) {
  std::vector<K> out;
  for (const Token& t : lexed.tokens) out.push_back(t.kind);
  return out;
}

TEST(LexLine, TokensAndRoles) {
  struct Case {
    std::string line;
    std::vector<K> kinds;
  };
  const Case cases[] = {
      {"    x = 1", {K::space, K::name, K::space, K::op, K::space, K::number}},
      {"f\"a\"", {K::string}},
      {"rb\"x\" + Rb'y'", {K::string, K::space, K::op, K::space, K::string}},
      {"rbx", {K::name}},
      {"'abc", {K::string}},
      {"'a\\'b' c", {K::string, K::space, K::name}},
      {"component Player:", {K::keyword, K::space, K::type, K::punct}},
      {"x = component", {K::name, K::space, K::op, K::space, K::name}},
      {"@tick", {K::punct, K::decorator}},
      {"len(", {K::builtin, K::punct}},
      {"obj.len(", {K::name, K::punct, K::function, K::punct}},
      {"obj.len", {K::name, K::punct, K::name}},
      {"Sprite(", {K::type, K::punct}},
      {"MAX_SPEED", {K::name}},
      {"move(", {K::function, K::punct}},
      {"def go(self):", {K::keyword, K::space, K::function, K::punct, K::builtin, K::punct, K::punct}},
      {"class Hero", {K::keyword, K::space, K::type}},
      {"1e5 0x1F .5", {K::number, K::space, K::number, K::space, K::number}},
      {"a.b", {K::name, K::punct, K::name}},
      {"x # note 'q", {K::name, K::space, K::comment}},
      {"s = \"\"\"doc\"\"\" + t", {K::name, K::space, K::op, K::space, K::string, K::space, K::op, K::space, K::name}},
      {"\xc3\xa9t\xc3\xa9 = 2", {K::name, K::space, K::op, K::space, K::number}},
  };
  for (const Case& c : cases) {
    const LexedLine lexed = lex_line(c.line, LexState::normal);
    EXPECT_EQ(kinds(lexed), c.kinds) << c.line;
    // Even the unclosed 'abc ends in the normal state, because only triple-quoted strings carry
    // over to the next line.
    EXPECT_EQ(lexed.end_state, LexState::normal) << c.line;
    // The tokens touch and cover the line.
    int32_t at = 0;
    // Each token must start where the one before it ended, so a gap or an overlap fails here. For
    // "obj.len(" the ends run 3, 4, 7, 8, and 8 is the line's size.
    for (const Token& t : lexed.tokens) {
      EXPECT_EQ(t.start, at) << c.line;
      at = t.end;
    }
    EXPECT_EQ(at, static_cast<int32_t>(c.line.size())) << c.line;
    std::vector<Token> again = lexed.tokens;
    // Assigning roles to tokens that already have them must change nothing.
    assign_roles(c.line, again);
    EXPECT_EQ(again, lexed.tokens) << c.line;
  }
  // Indent counts leading spaces and stops at the first other character, a tab included: "  \tx"
  // gives 2 and "\t  x" gives 0.
  EXPECT_EQ(lex_line("    x = 1", LexState::normal).indent, 4);
  EXPECT_EQ(lex_line("\t  x", LexState::normal).indent, 0);
  EXPECT_EQ(lex_line("  \tx", LexState::normal).indent, 2);
  // The prefix belongs to the string token, so rb"x" is one token of 5 bytes.
  EXPECT_EQ(lex_line("rb\"x\"", LexState::normal).tokens[0].end, 5);
}

TEST(LexLine, TripleQuotedStringsCarryTheirState) {
  const LexedLine open = lex_line("x = '''abc", LexState::normal);
  EXPECT_EQ(open.end_state, LexState::in_triple_single);
  EXPECT_EQ(kinds(open), (std::vector<K>{K::name, K::space, K::op, K::space, K::string}));
  // Double quotes are plain text inside a string opened with single ones, so the whole line is one
  // token.
  const LexedLine inside = lex_line("still \"\"\" here", LexState::in_triple_single);
  EXPECT_EQ(inside.end_state, LexState::in_triple_single);
  EXPECT_EQ(kinds(inside), (std::vector<K>{K::string}));
  // The closing quotes end the string; a backslash keeps one quote from closing it.
  const LexedLine close = lex_line("a\\\"\"\"\" component X", LexState::in_triple_double);
  EXPECT_EQ(close.end_state, LexState::normal);
  // The line starts with a, a backslash and four quotes. The backslash uses up the quote at 2, the
  // quotes at 3 to 5 close the string, and the token ends at 6.
  EXPECT_EQ(close.tokens[0], (Token{K::string, 0, 6}));
  // A line that closes a string still counts its next word as the first.
  EXPECT_EQ(kinds(close), (std::vector<K>{K::string, K::space, K::keyword, K::space, K::type}));
  // A blank line has no token to show its state, so the state must pass through, or a blank line
  // would end the string for the lines below.
  EXPECT_TRUE(lex_line("", LexState::in_triple_double).tokens.empty());
  EXPECT_EQ(lex_line("", LexState::in_triple_double).end_state, LexState::in_triple_double);
}

TEST(LexLine, KeywordTable) {
  for (const char* word : {"def", "class", "nonlocal", "await", "True", "None"}) EXPECT_TRUE(is_keyword(word)) << word;
  // "component" is a keyword by its place in the line, not by this table, which is why "x =
  // component" gives a name. "de" and "defs" rule out prefix matches, and "true" shows that case
  // counts.
  for (const char* word : {"component", "print", "defs", "de", "", "true"}) EXPECT_FALSE(is_keyword(word)) << word;
}

std::string numbered_lines(int count) {
  std::string text;
  // The break goes before each line but the first. A trailing one would add an empty last line and
  // move the ends expected below from 20 to 21.
  for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + std::string("x") + std::to_string(i) + " = " + std::to_string(i);
  return text;
}

class LexerUpdate : public ::testing::Test {
 protected:
  TextBuffer buffer;
  Lexer lexer;

  int32_t edit(Range range, const std::string& text) {
    LineChange change;
    buffer.replace(range, text, &change);
    // The change must be the one the replace has just filled in. The result is the line after the
    // last one re-lexed.
    const int32_t next = lexer.update(buffer, change);
    Lexer fresh;
    fresh.reset(buffer);
    EXPECT_EQ(lexer.lines, fresh.lines);
    return next;
  }
  Pos end_of(int32_t line) const { return {line, static_cast<int32_t>(buffer.lines[static_cast<size_t>(line)].size())}; }
};

TEST_F(LexerUpdate, ALetterReLexesItsLineOnly) {
  buffer.set_text(numbered_lines(20));
  lexer.reset(buffer);
  EXPECT_EQ(edit({{5, 1}, {5, 1}}, "q"), 6);
}

TEST_F(LexerUpdate, TripleQuotesReLexToTheEnd) {
  buffer.set_text(numbered_lines(20));
  lexer.reset(buffer);
  EXPECT_EQ(edit({end_of(3), end_of(3)}, "\"\"\""), 20);
  for (int32_t line = 3; line < 20; ++line) EXPECT_EQ(lexer.lines[line].end_state, LexState::in_triple_double);
  EXPECT_EQ(edit({end_of(7), end_of(7)}, "\"\"\""), 20);
  for (int32_t line = 4; line <= 7; ++line) EXPECT_EQ(kinds(lexer.lines[line]), (std::vector<K>{K::string}));
  EXPECT_EQ(lexer.lines[3].tokens.back().kind, K::string);
  for (int32_t line = 7; line < 20; ++line) EXPECT_EQ(lexer.lines[line].end_state, LexState::normal);
  EXPECT_EQ(kinds(lexer.lines[8]).front(), K::name);
}

TEST_F(LexerUpdate, LinesJoinedAndSplitFollowTheBuffer) {
  buffer.set_text("a = '''\nb\nc\n'''\nd");
  lexer.reset(buffer);
  // Leaves "a = ", "'''" and "d". The quotes that used to close the string now open one, so "d"
  // turns into string text.
  EXPECT_EQ(edit({{0, 4}, {2, 1}}, ""), 3);  // the opening quotes are gone
  EXPECT_EQ(lexer.lines.size(), 3u);
  EXPECT_EQ(edit({{0, 0}, {0, 0}}, "x\ny\nz = '''\n"), 6);
  EXPECT_EQ(lexer.lines.size(), 6u);
}

TEST_F(LexerUpdate, AChangeThatDoesNotFitLexesAfresh) {
  buffer.set_text("a\nb");
  lexer.reset(buffer);
  buffer.set_text("a\nb\nc");
  EXPECT_EQ(lexer.update(buffer, {5, 1, 1}), 3);
  EXPECT_EQ(lexer.lines.size(), 3u);
}

}  // namespace
}  // namespace tvu::code
