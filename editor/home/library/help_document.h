// The one formatted-text model of the editor's help pages, read-mes, guide
// steps and What's New entries: a document of blocks holding styled runs, and
// the Markdown-subset parser that makes it. The parser never fails; whatever it
// does not recognise stays literal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::help {

enum class BlockKind : uint8_t {
  Heading = 0,
  Paragraph = 1,
  ListItem = 2,
  CodeBlock = 3,
  Table = 4,
  Rule = 5,
  Quote = 6,
  Image = 7,
};

// Run style bits; nesting combines them.
enum RunStyle : uint8_t { Bold = 1, Italic = 2, Code = 4, Strike = 8 };

struct Run {
  std::string text;     // exactly "\n" for a line break
  uint8_t style = 0;    // RunStyle bits
  int32_t link = -1;    // index into Document::links, -1 for none
};

using Cell = std::vector<Run>;

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  uint8_t level = 0;    // heading 1-6; list nesting depth; a code block's list depth
  uint8_t ordered = 0;  // list item: 1 when numbered
  int32_t number = 0;   // list item: the number written, 0 for a bullet
  std::vector<Run> runs;
  std::string language;  // code block: first word of the fence's info text
  std::string code;      // code block: lines joined by line feeds
  std::vector<std::vector<Cell>> rows;  // table: header row first, every row as wide as align
  std::vector<uint8_t> align;           // table: 0 left, 1 centre, 2 right per column
  std::string src;                      // image
  std::string alt;                      // image
  std::string anchor;                   // heading: unique within the document
};

struct Document {
  std::vector<Block> blocks;
  std::vector<std::string> links;  // link targets in the order met
};

// Bounds for untrusted texts (read-mes, guides): a table never gets more
// columns than this, and an inline text longer than kMaxInlineBytes is kept as
// one plain run, since unmatched '*' or '[' scans grow with the square of it.
inline constexpr size_t kMaxTableColumns = 64;
inline constexpr size_t kMaxInlineBytes = 16 * 1024;

Document parse(std::string_view text);
void parseInlines(Document& doc, std::string_view text, std::vector<Run>& runs);
void appendRun(std::vector<Run>& runs, std::string_view text, uint8_t style, int32_t link);

// The runs' texts joined, a line-break run read as one space.
std::string plainText(const std::vector<Run>& runs);
// One block's part of the document text.
void appendPlainText(const Block& block, std::string& out);
// The whole document as text, block by block (what search reads).
std::string plainText(const Document& doc);
// A heading's anchor: letters and digits in lower case, spaces as '-', '-'
// and '_' kept, other ASCII dropped, bytes of 128 and above kept.
std::string anchorOf(std::string_view text);
// Without leading spaces and tabs, nor trailing spaces, tabs and carriage returns.
std::string_view trimBlanks(std::string_view text);
// Whether a byte is an ASCII digit.
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace tvu::help
