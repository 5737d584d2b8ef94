// The block grammar of the help Markdown subset: one pass over the lines with
// an open block, a list indentation stack, fenced code and HTML comments.
#include <algorithm>
#include <map>

#include "editor/home/library/help_document.h"

namespace tvu::help {
namespace {

// Turns help Markdown into a Document of blocks. The Parser constructor splits the text into line
// views, run hands them to line one by one, and line tries its cases in a fixed order: open code,
// open comment, blank line, then the block starts. Text of paragraphs, list items and quotes
// gathers in openText_ until flush parses it and appends the block. Blocks appended directly, such
// as headings and tables, need a flush first, or they would land ahead of the text before them. A
// Parser serves one run, which moves the document out.
enum class Open : uint8_t { None, Paragraph, ListItem, Quote };

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

size_t countLeading(std::string_view s, char c) {
  size_t n = 0;
  while (n < s.size() && s[n] == c) ++n;
  return n;
}

int indentationOf(std::string_view line) {
  int indent = 0;
  for (const char c : line) {
    if (c == ' ') {
      indent += 1;
    } else if (c == '\t') {
      // A tab moves to the next multiple of four: from 1 to 4, from 4 to 8.
      indent = (indent / 4 + 1) * 4;
    } else {
      break;
    }
  }
  return indent;
}

std::string_view withoutLeadingBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A plain --- passes too, so the caller also asks for a pipe in the line above.
bool isSeparatorRow(std::string_view t) {
  if (t.empty() || t.find('-') == std::string_view::npos) return false;
  return t.find_first_not_of("|-: \t") == std::string_view::npos;
}

// The cells of a table line, at most `limit` of them, as views into the line.
std::vector<std::string_view> tableCells(std::string_view line, size_t limit) {
  std::string_view t = trimBlanks(line);
  if (t.starts_with('|')) t.remove_prefix(1);
  if (t.ends_with('|') && !(t.size() >= 2 && t[t.size() - 2] == '\\')) t.remove_suffix(1);
  std::vector<std::string_view> cells;
  size_t start = 0;
  bool inCode = false;
  // k may reach t.size(), which acts as a closing pipe and stores the last cell.
  for (size_t k = 0; k <= t.size() && cells.size() < limit; ++k) {
    if (k < t.size()) {
      if (t[k] == '\\') {
        // Steps over the escaped character so that an escaped pipe doesn't split the cell. The
        // backslash stays in the view; table removes it later.
        ++k;
        continue;
      }
      if (t[k] == '`') inCode = !inCode;
      if (t[k] != '|' || inCode) continue;
    }
    cells.push_back(trimBlanks(t.substr(start, k - start)));
    start = k + 1;
  }
  return cells;
}

class Parser {
 public:
  explicit Parser(std::string_view text) {
    size_t start = 0;
    // A final newline adds no empty line, while blank lines in between are kept because they end
    // blocks.
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }

  Document run() {
    // line returns the last index it used and the loop adds one, so table rows aren't read again
    // as text.
    for (size_t i = 0; i < lines_.size(); ++i) i = line(i);
    // A fence still open at the end of the text yields its block all the same.
    if (codeOpen_) closeCode();
    flush();
    return std::move(doc_);
  }

 private:
  // Handles line i; returns the index of the last line it consumed.
  size_t line(size_t i) {
    const std::string_view raw = lines_[i];
    const std::string_view t = trimBlanks(raw);
    const int indent = indentationOf(raw);
    if (codeOpen_) {
      const size_t k = countLeading(t, fenceChar_);
      // The closing fence needs the same character, at least the opening length and nothing after
      // it. Inside a fence of four backticks, a line of three is code.
      if (k >= fenceLength_ && trimBlanks(t.substr(k)).empty()) {
        closeCode();
      } else {
        std::string_view code = raw;
        // Removes no more spaces than the fence itself had, so code inside a list item keeps its
        // relative indentation.
        for (int n = 0; n < fenceIndent_ && code.starts_with(' '); ++n) code.remove_prefix(1);
        code_ += code;
        code_ += '\n';
      }
      return i;
    }
    if (commentOpen_) {
      // The whole line goes, including text after the end mark.
      if (t.find("-->") != std::string_view::npos) commentOpen_ = false;
      return i;
    }
    if (t.empty()) {
      // listStack_ is left alone, so items after a blank line keep their nesting.
      flush();
      return i;
    }
    if (t.starts_with("```") || t.starts_with("~~~")) {
      flush();
      codeOpen_ = true;
      fenceChar_ = t[0];
      fenceLength_ = countLeading(t, fenceChar_);
      const std::string_view info = trimBlanks(t.substr(fenceLength_));
      language_ = std::string(info.substr(0, info.find(' ')));
      // Counts open list levels: 0 outside a list, 1 under a first-level item, whose own level is
      // 0.
      codeLevel_ = static_cast<uint8_t>(std::min<size_t>(listStack_.size(), 255));
      fenceIndent_ = indent;
      code_.clear();
      return i;
    }
    if (t.starts_with("<!--")) {
      // There is no flush here, so a paragraph continues across a comment.
      if (raw.find("-->") == std::string_view::npos) commentOpen_ = true;
      return i;
    }
    // Only unindented lines outside an open block count as module statements; within a paragraph
    // the same words are prose.
    if (open_ == Open::None && indent == 0 &&
        ((t.starts_with("import ") && t.find(" from ") != std::string_view::npos) || t.starts_with("export "))) {
      return i;
    }
    // Drops whole lines that start with a capitalised tag, opening or closing, without ending the
    // open block. Lowercase tags fall through to the text cases.
    if (t.size() >= 2 && t[0] == '<' && (isUpper(t[1]) || (t[1] == '/' && t.size() >= 3 && isUpper(t[2])))) {
      return i;
    }
    const size_t hashes = countLeading(t, '#');
    // Without the space, as in #tag, the line is ordinary text, and so are seven or more hashes.
    if (hashes >= 1 && hashes <= 6 && (t.size() == hashes || t[hashes] == ' ')) {
      flush();
      listStack_.clear();
      heading(static_cast<uint8_t>(hashes), t.substr(hashes));
      return i;
    }
    // Must come before listItem, which would read * * * as an item.
    if (isRule(t)) {
      flush();
      listStack_.clear();
      Block b;
      b.kind = BlockKind::Rule;
      doc_.blocks.push_back(std::move(b));
      return i;
    }
    if (t[0] == '>') {
      if (open_ != Open::Quote) {
        flush();
        open_ = Open::Quote;
      }
      std::string_view content = t.substr(1);
      if (content.starts_with(' ')) content.remove_prefix(1);
      join(trimBlanks(content));
      return i;
    }
    // Directly after paragraph text no table starts; the row joins the paragraph instead. An open
    // list item or quote is ended by the table.
    if (t.find('|') != std::string_view::npos && i + 1 < lines_.size() && isSeparatorRow(trimBlanks(lines_[i + 1])) &&
        open_ != Open::Paragraph) {
      flush();
      listStack_.clear();
      return table(i);
    }
    if (listItem(t, indent)) return i;
    // A line without a marker continues the open block whatever its indentation. Only when none is
    // open does it start a paragraph, and an unindented one ends the list.
    if (open_ != Open::ListItem && open_ != Open::Quote && open_ != Open::Paragraph) {
      flush();
      if (indent == 0) listStack_.clear();
      open_ = Open::Paragraph;
    }
    // Takes raw, not t, because join needs the two trailing spaces that mark a line break.
    join(withoutLeadingBlanks(raw));
    return i;
  }

  static bool isRule(std::string_view t) {
    if (t.size() < 3 || (t[0] != '*' && t[0] != '-' && t[0] != '_')) return false;
    size_t marks = 0;
    for (const char c : t) {
      if (c == t[0]) {
        ++marks;
      } else if (c != ' ') {
        return false;
      }
    }
    return marks >= 3;
  }

  void heading(uint8_t level, std::string_view rest) {
    std::string_view text = trimBlanks(rest);
    while (text.ends_with('#')) text.remove_suffix(1);
    text = trimBlanks(text);
    Block b;
    b.kind = BlockKind::Heading;
    b.level = level;
    parseInlines(doc_, text, b.runs);
    const std::string a = anchorOf(plainText(b.runs));
    // Repeated headings get distinct anchors: setup, then setup-1, then setup-2.
    const int seen = anchorCounts_[a]++;
    b.anchor = seen == 0 ? a : a + "-" + std::to_string(seen);
    doc_.blocks.push_back(std::move(b));
  }

  bool listItem(std::string_view t, int indent) {
    bool ordered = false;
    int32_t number = 0;
    std::string_view content;
    if (t.size() >= 2 && (t[0] == '*' || t[0] == '+' || t[0] == '-') && (t[1] == ' ' || t[1] == '\t')) {
      content = t.substr(2);
    } else {
      // CommonMark's limit: more digits than this is no list number.
      constexpr size_t kMaxListDigits = 9;
      // With the cap, a tenth digit stands where the dot or bracket must be, so the line is
      // refused, and number stays within int32_t.
      const size_t digits = std::min(static_cast<size_t>(std::find_if(t.begin(), t.end(), [](char c) {
                                                            return !isDigit(c);
                                                          }) - t.begin()),
                                     kMaxListDigits);
      if (digits == 0 || t.size() < digits + 2 || (t[digits] != '.' && t[digits] != ')') || t[digits + 1] != ' ') {
        return false;
      }
      for (size_t k = 0; k < digits; ++k) number = number * 10 + (t[k] - '0');
      // Only 1 may interrupt a paragraph, so a wrapped line starting with 2024. stays text.
      if (open_ == Open::Paragraph && number != 1) return false;
      ordered = true;
      content = t.substr(digits + 2);
    }
    // Must run before the item fields below change, since flush reads them for the previous item.
    flush();
    // A new level needs at least two more columns than the current one. Indents 0, 2, 4, 2 give
    // levels 0, 1, 2, 1; the bottom entry is never popped here.
    if (listStack_.empty() || indent > listStack_.back() + 1) {
      listStack_.push_back(indent);
    } else {
      while (listStack_.size() > 1 && indent < listStack_.back()) listStack_.pop_back();
    }
    open_ = Open::ListItem;
    itemLevel_ = static_cast<uint8_t>(std::min<size_t>(listStack_.size() - 1, 255));
    itemOrdered_ = ordered ? 1 : 0;
    itemNumber_ = number;
    openText_ = std::string(trimBlanks(content));
    return true;
  }

  size_t table(size_t i) {
    const std::vector<std::string_view> separator = tableCells(lines_[i + 1], kMaxTableColumns);
    Block b;
    b.kind = BlockKind::Table;
    for (const std::string_view cell : separator) {
      // 1 is centred (colons at both ends), 2 is right (colon at the end only), and 0 is
      // everything else.
      b.align.push_back(cell.ends_with(':') ? (cell.starts_with(':') ? 1 : 2) : 0);
    }
    // The separator row fixes the width: tableCells stops at this many cells, and resize pads
    // short rows with empty ones.
    const size_t columns = b.align.size();
    std::string plain;
    const auto addRow = [&](std::string_view line) {
      const std::vector<std::string_view> cells = tableCells(line, columns);
      std::vector<Cell> row;
      row.reserve(columns);
      for (const std::string_view text : cells) {
        plain.clear();
        for (size_t k = 0; k < text.size(); ++k) {
          // Drops only the backslash before a pipe; other escapes are left for parseInlines.
          if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == '|') continue;
          plain += text[k];
        }
        Cell cell;
        parseInlines(doc_, plain, cell);
        row.push_back(std::move(cell));
      }
      row.resize(columns);
      b.rows.push_back(std::move(row));
    };
    addRow(lines_[i]);
    // Starts on the separator row, so a table without body rows still consumes both of its lines.
    size_t last = i + 1;
    while (last + 1 < lines_.size()) {
      const std::string_view next = trimBlanks(lines_[last + 1]);
      if (next.empty() || next.find('|') == std::string_view::npos) break;
      addRow(next);
      ++last;
    }
    doc_.blocks.push_back(std::move(b));
    return last;
  }

  // Two trailing spaces or a backslash before the join become a newline; otherwise the lines are
  // joined by one space.
  void join(std::string_view line) {
    if (openText_.empty()) {
      openText_ = line;
      return;
    }
    if (openText_.size() >= 2 && openText_.ends_with("  ")) {
      while (openText_.ends_with(' ')) openText_.pop_back();
      openText_ += '\n';
    } else if (openText_.ends_with('\\')) {
      openText_.back() = '\n';
    } else {
      while (openText_.ends_with(' ')) openText_.pop_back();
      openText_ += ' ';
    }
    openText_ += line;
  }

  void flush() {
    if (open_ == Open::None) return;
    const std::string_view t = trimBlanks(openText_);
    const size_t firstParen = t.find(')');
    const size_t middle = t.find("](");
    // The first closing bracket must be the last character, so a picture followed by more text
    // stays a paragraph. In ![Map](map.png "Top") the alt is Map and src stops at the space,
    // giving map.png.
    if (open_ == Open::Paragraph && t.starts_with("![") && middle != std::string_view::npos &&
        firstParen == t.size() - 1) {
      Block b;
      b.kind = BlockKind::Image;
      b.alt = std::string(t.substr(2, middle - 2));
      const std::string_view src = t.substr(middle + 2, t.size() - 1 - middle - 2);
      b.src = std::string(src.substr(0, src.find(' ')));
      doc_.blocks.push_back(std::move(b));
    } else {
      while (!openText_.empty() && (openText_.back() == ' ' || openText_.back() == '\n')) openText_.pop_back();
      Block b;
      b.kind = open_ == Open::Paragraph ? BlockKind::Paragraph
               : open_ == Open::Quote   ? BlockKind::Quote
                                        : BlockKind::ListItem;
      parseInlines(doc_, openText_, b.runs);
      if (b.kind == BlockKind::ListItem) {
        b.level = itemLevel_;
        b.ordered = itemOrdered_;
        b.number = itemNumber_;
      }
      // Empty paragraphs and quotes vanish, but an empty list item keeps its place in the list.
      if (!b.runs.empty() || b.kind == BlockKind::ListItem) doc_.blocks.push_back(std::move(b));
    }
    openText_.clear();
    open_ = Open::None;
  }

  void closeCode() {
    // Removes just the newline added after the last line; blank lines at the end of the code
    // survive.
    if (code_.ends_with('\n')) code_.pop_back();
    Block b;
    b.kind = BlockKind::CodeBlock;
    b.level = codeLevel_;
    b.language = std::move(language_);
    b.code = std::move(code_);
    doc_.blocks.push_back(std::move(b));
    // A moved-from string has no guaranteed content, so both are cleared before the next fence.
    code_.clear();
    language_.clear();
    codeOpen_ = false;
  }

  std::vector<std::string_view> lines_;
  Document doc_;
  Open open_ = Open::None;
  std::string openText_;  // the inline source gathered for the open block
  uint8_t itemLevel_ = 0;
  uint8_t itemOrdered_ = 0;
  int32_t itemNumber_ = 0;
  // Each entry is at least two more than the one below it, and the size minus one is the current
  // item's level.
  std::vector<int> listStack_;  // indentations of the open list levels
  bool codeOpen_ = false;
  char fenceChar_ = '`';
  size_t fenceLength_ = 0;
  int fenceIndent_ = 0;  // leading spaces stripped from each code line
  uint8_t codeLevel_ = 0;
  std::string language_;
  std::string code_;
  bool commentOpen_ = false;
  std::map<std::string, int> anchorCounts_;  // headings seen per anchor text
};

}  // namespace

Document parse(std::string_view text) { return Parser(text).run(); }

}  // namespace tvu::help
