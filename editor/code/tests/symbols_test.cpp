// Symbols and imports read from lexed lines, the per-line index following
// edits through the change log (an overflowing log included), and the outbox
// bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/code/editor.h"
#include "editor/code/imports.h"
#include "editor/code/symbol_follow.h"
#include "editor/code/symbols.h"

namespace tvu::code {
namespace {

// Checks which symbols and imports are read from source text, and that an index with one row per
// line stays right while an editor changes the text. The index is first reset from the buffer and
// its lexer. Edits then gather in the editor's change log, and following the log brings the index
// up to date and empties it. The measure is a one-pass collection of the final text, which the
// index has to equal however the edits reached it.
struct SymbolCase {
  const char* text;
  std::vector<Symbol> expected;
};

TEST(Symbols, WhatALineDefines) {
  using K = SymbolKind;
  // A variable counts only with a plain "=" after a single name at column 0, while a def counts
  // when indented too, as step does. A name is listed once, at its first definition, so the later
  // go = 1 and second def add nothing. Text inside a triple-quoted string defines nothing.
  const SymbolCase cases[] = {
      {"x = 1", {{"x", K::variable, 0, ""}}},
      {"SPEED = 3", {{"SPEED", K::variable, 0, ""}}},
      {"    x = 1", {}},
      {"x == 1", {}},
      {"x += 1", {}},
      {"x: int = 1", {}},
      {"a, b = 1, 2", {}},
      {"\tx = 1", {}},
      {"class Enemy:\n    def step(self):\n        pass", {{"Enemy", K::class_, 0, ""}, {"step", K::function, 1, ""}}},
      {"component Player:\n    speed: float = 2", {{"Player", K::component, 0, ""}}},
      {"s = \"\"\"\ndef hidden():\n\"\"\"\ndef shown():", {{"s", K::variable, 0, ""}, {"shown", K::function, 3, ""}}},
      {"def go():\n    pass\ngo = 1\ndef go(x):", {{"go", K::function, 0, ""}}},
      {"def", {}},
      {"", {}},
  };
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(collect_symbols(c.text), c.expected);
    // The index built line by line agrees with the one-pass collection.
    TextBuffer buffer;
    buffer.set_text(c.text);
    Lexer lexer;
    // The index reads the lexer's tokens, so the lexer must have lexed this buffer first.
    lexer.reset(buffer);
    SymbolIndex index;
    index.reset(buffer, lexer);
    EXPECT_EQ(index.all(), c.expected);
  }
}

TEST(Symbols, EnterAtTheStartOfADefMovesItDown) {
  Editor e;
  e.set_text("x = 1\ndef step():\n    pass");
  SymbolIndex index;
  index.reset(e.buffer, e.lexer);
  // The index already reflects the text, so the log is emptied to hold only the edits made below.
  e.changes.clear();
  ASSERT_EQ(index.all().at(1).line, 1);
  e.set_caret({1, 0}, false);
  e.newline();
  follow_changes(e, index);
  EXPECT_EQ(index.all().at(1), (Symbol{"step", SymbolKind::function, 2, ""}));
  e.set_caret({0, 0}, false);
  for (const char c : std::string_view("\"\"\"")) e.type(std::string(1, c));
  follow_changes(e, index);
  EXPECT_EQ(index.all(), collect_symbols(e.text()));
  EXPECT_TRUE(index.all().empty());
}

TEST(Symbols, IndexResetsWhenItsRowsNoLongerFollowTheBuffer) {
  Editor e;
  e.set_text("a = 1\nb = 2");
  SymbolIndex index;
  index.reset(e.buffer, e.lexer);
  e.set_text("a = 1\nb = 2\nc = 3");
  // A change that claims one line stayed one line, over a buffer that grew.
  index.update(e.buffer, e.lexer, {0, 1, 1}, 0);
  EXPECT_EQ(index.rows.size(), 3u);
  EXPECT_EQ(index.all(), collect_symbols(e.text()));
}

struct ImportCase {
  const char* text;
  std::vector<Import> expected;
  std::vector<std::string> bound;
};

TEST(Imports, Statements) {
  // The fields are module, name, alias and line. A statement spread over several lines gives each
  // import the line it starts on. An alias is what gets bound, and without one "import a.b" binds
  // just "a". A star import names nothing, so it yields no entry.
  const ImportCase cases[] = {
      {"import a.b", {{"a.b", "", "", 0}}, {"a"}},
      {"import a.b as c", {{"a.b", "", "c", 0}}, {"c"}},
      {"import a, b.c", {{"a", "", "", 0}, {"b.c", "", "", 0}}, {"a", "b"}},
      {"from m import x, y as z", {{"m", "x", "", 0}, {"m", "y", "z", 0}}, {"x", "z"}},
      {"from . import x", {{".", "x", "", 0}}, {"x"}},
      {"from ..pkg.mod import x", {{"..pkg.mod", "x", "", 0}}, {"x"}},
      {"x = 1\nfrom m import (a,\n    b)", {{"m", "a", "", 1}, {"m", "b", "", 1}}, {"a", "b"}},
      {"from m import a, \\\n    b", {{"m", "a", "", 0}, {"m", "b", "", 0}}, {"a", "b"}},
      {"import a # note", {{"a", "", "", 0}}, {"a"}},
      {"    import a", {{"a", "", "", 0}}, {"a"}},
      {"from m import *", {}, {}},
      {"from import x", {}, {}},
      {"from m x", {}, {}},
      {"importer = 1", {}, {}},
      {"s = '''\nimport hidden\n'''", {}, {}},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Import> got = collect_imports(c.text);
    EXPECT_EQ(got, c.expected);
    std::vector<std::string> bound;
    for (const Import& i : got) bound.push_back(i.bound());
    EXPECT_EQ(bound, c.bound);
  }
}

TEST(Imports, AnUnclosedBracketStopsAfterItsLineLimit) {
  std::string text = "from m import (a,\n";
  // Each line adds one name, so the count of names shows how many lines were read. The loop has to
  // run past the limit.
  for (int i = 0; i < 100; ++i) text += "    n" + std::to_string(i) + ",\n";
  const std::vector<Import> got = collect_imports(text);
  ASSERT_EQ(got.size(), static_cast<size_t>(kImportStatementLines));
  // The first line gives "a" and the second "n0". A limit of 3 would give a, n0, n1, whose last
  // number is 3 - 2.
  EXPECT_EQ(got.back().name, "n" + std::to_string(kImportStatementLines - 2));
}

TEST(ChangeLog, OverflowingReplaceAllStillLeavesTheRightSymbols) {
  constexpr int kMatches = 5000;
  std::string text;
  for (int i = 0; i < kMatches; ++i) text += "v" + std::to_string(i) + " = old\n";
  text += "def last():";
  Editor e;
  e.set_text(text);
  SymbolIndex index;
  index.reset(e.buffer, e.lexer);
  std::vector<Range> ranges;
  for (int32_t line = 0; line < kMatches; ++line) {
    // The column shifts with the number's width: "old" stands at 5 in "v9 = old" and at 6 in "v10
    // = old".
    const auto column = static_cast<int32_t>(e.buffer.lines[static_cast<size_t>(line)].find("old"));
    ranges.push_back({{line, column}, {line, column + 3}});
  }
  e.replace_all(ranges, "new\ndef f():");
  follow_changes(e, index);
  EXPECT_EQ(index.all(), collect_symbols(e.text()));
  EXPECT_EQ(index.all().back().name, "last");
  EXPECT_EQ(index.all().back().line, 2 * kMatches);

  // Undo takes those lines out again and redo puts them back, and the index has to follow both
  // ways without a reset by the test.
  ASSERT_TRUE(e.undo());
  follow_changes(e, index);
  EXPECT_EQ(e.text(), text);
  EXPECT_EQ(index.all(), collect_symbols(e.text()));

  ASSERT_TRUE(e.redo());
  follow_changes(e, index);
  EXPECT_EQ(index.all(), collect_symbols(e.text()));
  // Following the changes also clears the flag, so later edits are logged from a clean start.
  EXPECT_FALSE(e.changes_overflowed);
  EXPECT_TRUE(e.changes.empty());
}

// Lines added by a later change above an earlier one must not leave the
// earlier change's rows reading other lines.
TEST(ChangeLog, ReplaceAllAddingLinesAboveKeepsSymbolsOnTheirLines) {
  Editor e;
  e.set_text("Xone = 1\nXtwo = 2");
  SymbolIndex index;
  index.reset(e.buffer, e.lexer);
  e.replace_all({{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}, "\n");
  follow_changes(e, index);
  EXPECT_EQ(index.all(), (std::vector<Symbol>{{"one", SymbolKind::variable, 1, ""}, {"two", SymbolKind::variable, 3, ""}}));
}

TEST(ChangeLog, ChangesBeyondTheLogSetTheOverflowFlag) {
  Editor e;
  e.set_text("");
  SymbolIndex index;
  index.reset(e.buffer, e.lexer);
  // Untaken changes: every other keystroke a line of its own.
  for (size_t i = 0; i < kChangeLogLimit; ++i) e.type(i % 2 == 0 ? "\n" : "k");
  EXPECT_FALSE(e.changes_overflowed);
  e.type("=");
  e.type("1");
  EXPECT_TRUE(e.changes_overflowed);
  // The log stops growing at its limit, so its entries no longer tell the whole story and the flag
  // has to say so.
  EXPECT_EQ(e.changes.size(), kChangeLogLimit);
  follow_changes(e, index);
  EXPECT_EQ(index.rows.size(), e.buffer.lines.size());
  EXPECT_EQ(index.all(), collect_symbols(e.text()));
  EXPECT_EQ(index.all().at(0).line, static_cast<int32_t>(kChangeLogLimit / 2));
}

TEST(Outbox, KeepsTheNewestOperations) {
  constexpr int kTyped = 10000;
  constexpr int kLineLength = 40;
  Editor e;
  // One key in 40 is a line break, which keeps the lines short. The last key, 9999, has remainder
  // 39 and is a "k".
  for (int i = 0; i < kTyped; ++i) e.type(i % kLineLength == kLineLength / 2 ? "\n" : "k");
  // Every keystroke added one byte at the end and emitted one operation.
  ASSERT_EQ(e.outbox.size(), kOutboxLimit);
  EXPECT_EQ(e.outbox.back(), (TextOp{"", kTyped - 1, "", "k"}));
  // Positions count bytes from 0 and each key adds one, so the newest operation is at 9999. The
  // oldest ones are dropped from the front, which leaves an unbroken run starting at 10000 minus
  // the limit.
  EXPECT_EQ(e.outbox.front().position, kTyped - kOutboxLimit);
}

}  // namespace
}  // namespace tvu::code
