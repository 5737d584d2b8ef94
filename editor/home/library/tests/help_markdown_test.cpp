// The help Markdown subset: block rules, anchors, lists, tables, inline styles,
// links and the bounds on untrusted texts.
#include <gtest/gtest.h>

#include "editor/home/library/help_document.h"

namespace tvu::help {
namespace {

// A compact picture of a document: one line per block, kind letter, level and
// plain text; enough to compare block structure in a table of cases.
std::string outline(const Document& doc) {
  // The kind's number is the index into these letters, so they must stand in the order of
  // BlockKind. A kind added or moved there needs its letter at the same place, or the outlines
  // show wrong letters or read past the end.
  static constexpr char kLetters[] = "HPLCTRQI";
  std::string out;
  for (const Block& b : doc.blocks) {
    out += kLetters[static_cast<int>(b.kind)];
    out += std::to_string(b.level);
    out += ':';
    // Code and pictures are read from their own fields, the other kinds from their runs. The rows
    // of a table are not drawn, so tables are checked cell by cell in a test of their own.
    if (b.kind == BlockKind::CodeBlock) {
      out += b.code;
    } else if (b.kind == BlockKind::Image) {
      out += b.alt + "@" + b.src;
    } else {
      out += plainText(b.runs);
    }
    out += '\n';
  }
  return out;
}

TEST(HelpMarkdown, BlockRules) {
  struct Case {
    const char* text;
    const char* outline;
  };
  // Some pairs mark a border. A list numbered from 1 interrupts a paragraph, one from 2 does not.
  // Closing hashes need a space before them. A longer fence closes a shorter one, but a fence line
  // with text after it is code, and the block then runs to the end. A fence indented by two takes
  // up to two spaces off each code line, so four become two and three become one. An import line
  // is dropped only where a block starts.
  const Case cases[] = {
      {"# a", "H1:a\n"},
      {"#a", "P0:#a\n"},
      {"####### a", "P0:####### a\n"},
      {"## Title ##", "H2:Title\n"},
      {"### Sharp#", "H3:Sharp\n"},
      {"one\ntwo", "P0:one two\n"},
      {"one  \ntwo", "P0:one two\n"},  // a hard break reads as a space in plain text
      {"- a\n  - b\n- c", "L0:a\nL1:b\nL0:c\n"},
      {"line\n2. more", "P0:line 2. more\n"},
      {"line\n1. first", "P0:line\nL0:first\n"},
      {"- a\nlazy", "L0:a lazy\n"},
      {"> quoted\n> more", "Q0:quoted more\n"},
      {"***\n---\n_ _ _", "R0:\nR0:\nR0:\n"},
      {"```py\nx = 1\n````", "C0:x = 1\n"},
      {"```\nx\n``` not\ny", "C0:x\n``` not\ny\n"},
      {"  ```\n    x\n   y\n  ```", "C0:  x\n y\n"},
      {"![Bounce](img/b.png)", "I0:Bounce@img/b.png\n"},
      {"See ![Bounce](img/b.png)", "P0:See Bounce\n"},
      {"<!-- note\nhidden\n-->\nshown", "P0:shown\n"},
      {"import X from 'y'\ntext", "P0:text\n"},
      {"text\nimport X from 'y'", "P0:text import X from 'y'\n"},
      {"<Callout>\ninside\n</Callout>", "P0:inside\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(outline(parse(c.text)), c.outline) << c.text;
}

TEST(HelpMarkdown, HardBreaksAreLineBreakRuns) {
  // Two trailing spaces, a backslash at the line's end and a br tag must all give the same three
  // runs, with the break as a run of its own holding one line feed.
  for (const char* text : {"one  \ntwo", "one\\\ntwo", "one<br>two"}) {
    const Document doc = parse(text);
    ASSERT_EQ(doc.blocks.size(), 1u) << text;
    const auto& runs = doc.blocks[0].runs;
    ASSERT_EQ(runs.size(), 3u) << text;
    EXPECT_EQ(runs[0].text, "one");
    EXPECT_EQ(runs[1].text, "\n");
    EXPECT_EQ(runs[2].text, "two");
  }
}

TEST(HelpMarkdown, RepeatedHeadingsGetNumberedAnchors) {
  const Document doc = parse("# a\n# a\n# a\n## `spawn(x, y=0)`");
  // Anchors are lower-cased, spaces turn into hyphens and punctuation goes: "spawn(x, y=0)"
  // becomes "spawnx-y0". Bytes beyond ASCII stay as they are. A repeated heading gets its number
  // from the second one on, starting at 1.
  ASSERT_EQ(doc.blocks.size(), 4u);
  EXPECT_EQ(doc.blocks[0].anchor, "a");
  EXPECT_EQ(doc.blocks[1].anchor, "a-1");
  EXPECT_EQ(doc.blocks[2].anchor, "a-2");
  EXPECT_EQ(doc.blocks[3].anchor, "spawnx-y0");
  EXPECT_EQ(anchorOf("Rect(width, height, fill=None) \xC3\xA9"), "rectwidth-height-fillnone-\xC3\xA9");
}

TEST(HelpMarkdown, TablesPadRowsAndReadAlignment) {
  // The header sets three columns. The row with one cell is padded with empty ones, and the row
  // with four loses "extra". A pipe behind a backslash or inside code does not end a cell, which
  // is why that row has four cells and not six.
  const Document doc = parse("| a | b | c |\n|---|:--:|--:|\n| only |\n| x \\| y | `p|q` | z | extra |\nafter");
  ASSERT_EQ(doc.blocks.size(), 2u);
  const Block& t = doc.blocks[0];
  ASSERT_EQ(t.kind, BlockKind::Table);
  // 0 is the plain separator, 1 has colons on both sides and 2 has one on the right.
  EXPECT_EQ(t.align, (std::vector<uint8_t>{0, 1, 2}));
  // The header is row 0 and the separator line is no row, so "only" stands in row 1.
  ASSERT_EQ(t.rows.size(), 3u);
  for (const auto& row : t.rows) EXPECT_EQ(row.size(), 3u);
  EXPECT_EQ(plainText(t.rows[1][0]), "only");
  EXPECT_TRUE(t.rows[1][1].empty());
  EXPECT_EQ(plainText(t.rows[2][0]), "x | y");
  EXPECT_EQ(plainText(t.rows[2][1]), "p|q");
  EXPECT_EQ(t.rows[2][1][0].style, Code);
  EXPECT_EQ(doc.blocks[1].kind, BlockKind::Paragraph);
  // A table line right after a paragraph line stays in the paragraph.
  EXPECT_EQ(parse("text\n| a |\n|---|").blocks[0].kind, BlockKind::Paragraph);
}

TEST(HelpMarkdown, InlineStyles) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, uint8_t>> runs;
  };
  // Styles are bits that add up, so code inside bold carries both and splits the text into three
  // runs. Marks that pair with nothing stay as text: a single tilde, a star with a space after it,
  // a star never closed, an underscore inside a word. A code span with double backticks may hold a
  // single one, and loses the space at each end.
  const Case cases[] = {
      {"~x~", {{"~x~", 0}}},
      {"~~x~~", {{"x", Strike}}},
      {"***x***", {{"x", Bold | Italic}}},
      {"**a `b` c**", {{"a ", Bold}, {"b", Bold | Code}, {" c", Bold}}},
      {"snake_case_name", {{"snake_case_name", 0}}},
      {"_it_ x", {{"it", Italic}, {" x", 0}}},
      {"a * not", {{"a * not", 0}}},
      {"`` a`b ``", {{"a`b", Code}}},
      {"\\*plain\\*", {{"*plain*", 0}}},
      {"<b>kept</b>", {{"kept", 0}}},
      {"a < b", {{"a < b", 0}}},
      {"*open", {{"*open", 0}}},
  };
  for (const Case& c : cases) {
    const Document doc = parse(c.text);
    ASSERT_EQ(doc.blocks.size(), 1u) << c.text;
    std::vector<std::pair<std::string, uint8_t>> got;
    // The namespace is needed here: a test body is a member of a class derived from testing::Test,
    // where the bare name Run finds that class's own function first.
    for (const help::Run& r : doc.blocks[0].runs) got.emplace_back(r.text, r.style);
    EXPECT_EQ(got, c.runs) << c.text;
  }
}

TEST(HelpMarkdown, LinksCollectTargets) {
  const Document doc = parse("Read [the **world** page](../engine/world.md#spawn \"t\") or <https://example.org/x>.");
  // Targets are kept once per document, in order, without the quoted title. A run's link is an
  // index into this list, or -1 outside links.
  ASSERT_EQ(doc.links, (std::vector<std::string>{"../engine/world.md#spawn", "https://example.org/x"}));
  const auto& runs = doc.blocks[0].runs;
  // The runs are "Read ", "the ", "world", " page", " or ", the address and the full stop. The
  // three of the first link share index 0, and the bold one keeps its style inside it.
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(runs[1].text, "the ");
  EXPECT_EQ(runs[1].link, 0);
  EXPECT_EQ(runs[2].style, Bold);
  EXPECT_EQ(runs[2].link, 0);
  EXPECT_EQ(runs[4].link, -1);
  EXPECT_EQ(runs[5].text, "https://example.org/x");
  EXPECT_EQ(runs[5].link, 1);
  // Links never nest; an unfinished one is plain text.
  EXPECT_EQ(parse("[a [b](c)](d)").links, (std::vector<std::string>{"d"}));
  EXPECT_TRUE(parse("[a](b").links.empty());
}

TEST(HelpMarkdown, UntrustedTextsStayBounded) {
  // A separator with more cells than the column bound keeps the bound.
  std::string wide = "|h|\n|";
  // Four times the allowed columns. The header has a single cell, so its row shows the bound from
  // the other side: it is padded up to it, while the separator is cut down to it.
  for (size_t i = 0; i < kMaxTableColumns * 4; ++i) wide += "-|";
  const Document table = parse(wide);
  ASSERT_EQ(table.blocks.size(), 1u);
  EXPECT_EQ(table.blocks[0].align.size(), kMaxTableColumns);
  EXPECT_EQ(table.blocks[0].rows[0].size(), kMaxTableColumns);

  // Past the inline bound the whole text is one plain run.
  std::string stars;
  while (stars.size() <= kMaxInlineBytes) stars += "*a ";
  const Document paragraph = parse(stars);
  ASSERT_EQ(paragraph.blocks[0].runs.size(), 1u);
  EXPECT_EQ(paragraph.blocks[0].runs[0].style, 0);

  // Deep emphasis below the bound parses without exhausting the stack.
  std::string deep;
  // Each of the 2000 rounds opens a bold and an italic in seven bytes, and the second loop closes
  // them, 28000 bytes in all. The cut to the bound matters: a longer text would become one plain
  // run and never reach the nesting.
  for (int i = 0; i < 2000; ++i) deep += "**x *x ";
  for (int i = 0; i < 2000; ++i) deep += "x* x** ";
  EXPECT_FALSE(parse(deep.substr(0, kMaxInlineBytes)).blocks.empty());
}

TEST(HelpMarkdown, DocumentPlainText) {
  const Document doc = parse("# T\ntext\n\n```\ncode\n```\n\n---\n| a | b |\n|---|---|\n| c | d |\n\n![alt](p.png)");
  // Each cell is followed by a space and each row by a line feed, then the table's own end gives
  // the empty line. The rule between the code and the table adds nothing, and a picture gives only
  // its alt text.
  EXPECT_EQ(plainText(doc), "T\ntext\ncode\na b \nc d \n\nalt\n");
}

}  // namespace
}  // namespace tvu::help
