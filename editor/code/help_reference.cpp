// The section of a help reference and what the editor reads from it.
#include "editor/code/help_reference.h"

#include <algorithm>

#include "editor/home/library/help_library.h"

namespace tvu::code {
namespace {

using help::Block;
using help::BlockKind;
using help::Run;

// Returns a view into s, so the text behind it must outlive the result.
std::string_view trim_space(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool is_code(const Run& run) { return (run.style & help::Code) != 0; }

bool word_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifier a code run documents: trimmed, leading stars dropped, nothing but word bytes.
std::string run_identifier(const Run& run) {
  if (!is_code(run)) return {};
  std::string_view t = trim_space(run.text);
  while (t.starts_with('*')) t.remove_prefix(1);
  // One foreign byte voids the whole run: "*args" gives "args", but "a, b" in a single run gives
  // nothing.
  if (t.empty() || !std::all_of(t.begin(), t.end(), word_byte)) return {};
  return std::string(t);
}

std::vector<std::string> cell_identifiers(const help::Cell& cell) {
  std::vector<std::string> out;
  for (const Run& run : cell) {
    std::string id = run_identifier(run);
    if (!id.empty()) out.push_back(std::move(id));
  }
  return out;
}

// Row 0 is taken as the header. The table counts once any later row has an identifier in code
// style in its first cell.
bool is_param_table(const Block& b) {
  if (b.kind != BlockKind::Table || b.rows.size() < 2 || b.rows[0].size() < 2) return false;
  for (size_t r = 1; r < b.rows.size(); ++r) {
    if (!b.rows[r].empty() && !cell_identifiers(b.rows[r][0]).empty()) return true;
  }
  return false;
}

// The function a heading names, or empty.
std::string heading_function(const Block& b) {
  if (b.kind != BlockKind::Heading) return {};
  for (const Run& run : b.runs) {
    if (!is_code(run)) continue;
    const size_t paren = run.text.find('(');
    if (paren == std::string::npos) continue;
    // Walks back from the bracket over word bytes, so "node.move(x)" gives "move".
    size_t start = paren;
    while (start > 0 && word_byte(run.text[start - 1])) --start;
    return run.text.substr(start, paren - start);
  }
  return {};
}

// A half-open range of blocks, first to end. The blocks belong to the library's page, so a Section
// must not outlive it.
struct Section {
  const std::vector<Block>* blocks = nullptr;
  size_t first = 0;
  size_t end = 0;
};

// Splits the reference at "#" into page and anchor. Only an unknown page fails; with no anchor, or
// one that no heading carries, the section is the whole page.
bool find_section(std::string_view reference, Section& out) {
  const size_t hash = reference.find('#');
  const std::string_view path = reference.substr(0, hash);
  const std::string_view anchor = hash == std::string_view::npos ? std::string_view() : reference.substr(hash + 1);
  const help::Page* page = help::library().page(path);
  if (!page) return false;
  const std::vector<Block>& blocks = page->doc.blocks;
  out = {&blocks, 0, blocks.size()};
  if (anchor.empty()) return true;
  size_t head = blocks.size();
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].kind == BlockKind::Heading && blocks[i].anchor == anchor) {
      head = i;
      break;
    }
  }
  if (head == blocks.size()) return true;
  const int32_t level = blocks[head].level;
  size_t end = head + 1;
  while (end < blocks.size() && !(blocks[end].kind == BlockKind::Heading && blocks[end].level <= level)) ++end;
  out.first = head;
  out.end = end;

  const std::string function = heading_function(blocks[head]);
  if (function.empty()) return true;
  // A function's section that already has a parameter table needs nothing from the headings after
  // it.
  for (size_t i = head; i < end; ++i) {
    if (is_param_table(blocks[i])) return true;
  }
  // Headings that document variants of the same function join the section.
  size_t at = end;
  while (at < blocks.size()) {
    const Block& b = blocks[at];
    if (b.kind != BlockKind::Heading) {
      ++at;
      continue;
    }
    if (b.level < level) break;
    if (b.level == level) {
      const std::string other = heading_function(b);
      // At the same level only a heading that names another function stops the section. One that
      // names the same function, or none, joins with the blocks below it.
      if (!other.empty() && other != function) break;
    }
    size_t next = at + 1;
    while (next < blocks.size() && blocks[next].kind != BlockKind::Heading) ++next;
    out.end = next;
    at = next;
  }
  return true;
}

}  // namespace

std::string first_sentence(std::string_view text) {
  constexpr std::string_view kIdeographicStop = "\xE3\x80\x82";
  for (size_t i = 0; i < text.size(); ++i) {
    // A full stop counts only before a space or at the end of the text, so "1.5 px. More" gives
    // "1.5 px.". The ideographic stop needs no space after it.
    if (text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ')) return std::string(text.substr(0, i + 1));
    if (text.substr(i).starts_with(kIdeographicStop)) return std::string(text.substr(0, i + kIdeographicStop.size()));
  }
  return std::string(text);
}

bool reference_param_line(std::string_view reference, std::string_view param, std::string& text,
                          std::string& second) {
  // Both outputs are cleared before the inputs are read, so reference and param must not view
  // either string.
  text.clear();
  second.clear();
  if (reference.empty() || param.empty()) return false;
  Section s;
  if (!find_section(reference, s)) return false;
  const std::vector<Block>& blocks = *s.blocks;
  for (size_t i = s.first; i < s.end; ++i) {
    const Block& b = blocks[i];
    if (is_param_table(b)) {
      for (size_t r = 1; r < b.rows.size(); ++r) {
        const auto& row = b.rows[r];
        if (row.size() < 2) continue;
        const auto ids = cell_identifiers(row[0]);
        // A row may name several parameters in separate code runs; any one of them is enough.
        if (std::find(ids.begin(), ids.end(), param) == ids.end()) continue;
        // The text comes from the row's last cell, and second from the middle of a row with three
        // cells or more. The first row found ends the search, even if its text is blank and the
        // result is false.
        text = trim_space(help::plainText(row.back()));
        if (row.size() >= 3) second = trim_space(help::plainText(row[1]));
        return !text.empty();
      }
      continue;
    }
    if (b.kind != BlockKind::Heading || b.runs.empty() || !is_code(b.runs[0])) continue;
    // A heading may document the parameter instead of a table. A bracket marks a function's
    // heading, which is passed over.
    if (b.runs[0].text.find('(') != std::string::npos || run_identifier(b.runs[0]) != param) continue;
    // Only the first paragraph before the next heading counts; if there is none, the outer search
    // goes on.
    for (size_t j = i + 1; j < s.end && blocks[j].kind != BlockKind::Heading; ++j) {
      if (blocks[j].kind != BlockKind::Paragraph) continue;
      text = first_sentence(trim_space(help::plainText(blocks[j].runs)));
      return !text.empty();
    }
  }
  return false;
}

// Gives one list per parameter table, in page order. A name repeated within a table is kept once,
// at its first place; two tables may share names. An unknown page gives no lists.
std::vector<std::vector<std::string>> reference_param_tables(std::string_view reference) {
  std::vector<std::vector<std::string>> out;
  Section s;
  if (!find_section(reference, s)) return out;
  for (size_t i = s.first; i < s.end; ++i) {
    const Block& b = (*s.blocks)[i];
    if (!is_param_table(b)) continue;
    std::vector<std::string> names;
    for (size_t r = 1; r < b.rows.size(); ++r) {
      if (b.rows[r].empty()) continue;
      for (std::string& id : cell_identifiers(b.rows[r][0])) {
        if (std::find(names.begin(), names.end(), id) == names.end()) names.push_back(std::move(id));
      }
    }
    out.push_back(std::move(names));
  }
  return out;
}

// Joins the blocks as plain text, each closed by a line feed. Table cells go on lines of their
// own, so a row of "a" and "b" gives "a", "b" and, after the last row, an empty line.
std::string reference_section_text(std::string_view reference) {
  std::string out;
  Section s;
  if (!find_section(reference, s)) return out;
  for (size_t i = s.first; i < s.end; ++i) {
    const Block& b = (*s.blocks)[i];
    if (b.kind == BlockKind::CodeBlock) {
      out += b.code;
    } else if (b.kind == BlockKind::Table) {
      for (const auto& row : b.rows) {
        for (const auto& cell : row) out += help::plainText(cell) + "\n";
      }
    } else {
      out += help::plainText(b.runs);
    }
    out += '\n';
  }
  return out;
}

}  // namespace tvu::code
