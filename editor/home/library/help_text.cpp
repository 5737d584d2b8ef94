// The small text rules every help reader shares: run merging, the plain-text
// projections that search and the code editor read, anchors and trimming.
#include "editor/home/library/help_document.h"

namespace tvu::help {

// Builds lists of styled runs and projects runs, blocks and documents to plain text, with the
// anchor and trimming rules beside them. A document goes block by block through appendPlainText,
// which uses the run version of plainText. A run holding exactly one newline is a line break:
// appendRun never merges it, so plainText can recognise it and put a space there.
void appendRun(std::vector<Run>& runs, std::string_view text, uint8_t style, int32_t link) {
  if (text.empty()) return;
  if (!runs.empty()) {
    Run& last = runs.back();
    if (last.style == style && last.link == link && last.text != "\n" && text != "\n") {
      last.text += text;
      return;
    }
  }
  runs.push_back({std::string(text), style, link});
}

std::string plainText(const std::vector<Run>& runs) {
  std::string out;
  for (const Run& run : runs) out += run.text == "\n" ? std::string_view(" ") : std::string_view(run.text);
  return out;
}

// Adds to out without clearing it; buildIndex relies on this when it records the size of out as a
// heading's offset.
void appendPlainText(const Block& b, std::string& out) {
  switch (b.kind) {
      case BlockKind::Heading:
      case BlockKind::Paragraph:
      case BlockKind::ListItem:
      case BlockKind::Quote:
        out += plainText(b.runs);
        out += '\n';
        break;
      case BlockKind::CodeBlock:
        out += b.code;
        out += '\n';
        break;
      case BlockKind::Image:
        out += b.alt;
        out += '\n';
        break;
      case BlockKind::Table:
        for (const auto& row : b.rows) {
          for (const Cell& cell : row) {
            out += plainText(cell);
            // Keeps words of neighbouring cells apart, so they aren't read as one.
            out += ' ';
          }
          out += '\n';
        }
        out += '\n';
        break;
      case BlockKind::Rule:
        break;
    }
}

std::string plainText(const Document& doc) {
  std::string out;
  for (const Block& b : doc.blocks) appendPlainText(b, out);
  return out;
}

std::string anchorOf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. Other punctuation is
    // dropped: Key codes (A-Z) becomes key-codes-a-z.
    if (u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      out += c;
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == ' ') {
      out += '-';
    }
  }
  return out;
}

// Returns a view into the caller's text. Newlines are not trimmed, and a carriage return only at
// the end.
std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace tvu::help
