// The text buffer's lines: sanitising, setting, joining, clamping and replacing.
#include "editor/code/text_buffer.h"

#include <algorithm>
#include <utility>

#include "editor/code/utf8_text.h"

namespace tvu::code {
namespace {

constexpr char kTab = 0x09;
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstPrintable = 0x20;
// Bytes of the longest UTF-8 sequence.
constexpr int32_t kLongestSequence = 4;

// Gives one line more than there are line feeds: "a\n" becomes "a" and "", and empty text becomes
// one empty line. The buffer relies on never having zero lines.
std::vector<std::string> split_lines(std::string_view clean) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = clean.find(kLineFeed, start);
    if (end == std::string_view::npos) {
      out.emplace_back(clean.substr(start));
      return out;
    }
    out.emplace_back(clean.substr(start, end - start));
    start = end + 1;
  }
}

int32_t cached_length(std::string_view line) { return static_cast<int32_t>(utf16_length(line)); }

}  // namespace

// Turns CRLF and a lone carriage return into one line feed, and drops the other control characters
// except tab. Bytes from 0x80 up pass unchecked, so malformed UTF-8 can be in the buffer and later
// steps must cope with it.
std::string TextBuffer::sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto b = static_cast<unsigned char>(c);
    if (c == kCarriageReturn) {
      // Only the carriage return is skipped; the next pass copies the line feed, so "a\r\nb" gives
      // one break and not two.
      if (i + 1 < text.size() && text[i + 1] == kLineFeed) continue;
      out.push_back(kLineFeed);
    } else if (c == kTab || c == kLineFeed || (b >= kFirstPrintable && b != kDelete)) {
      out.push_back(c);
    }
  }
  return out;
}

// Keeps utf16_lengths parallel to lines, one entry per line; each edit of lines has to keep the
// two in step.
void TextBuffer::set_text(std::string_view text) {
  lines = split_lines(sanitize(text));
  utf16_lengths.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) utf16_lengths[i] = cached_length(lines[i]);
}

std::string TextBuffer::text() const {
  std::string out;
  out.reserve(byte_size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back(kLineFeed);
    out += lines[i];
  }
  return out;
}

size_t TextBuffer::byte_size() const {
  // Counts the line feeds between lines. The subtraction is unsigned, so it needs at least one
  // line.
  size_t size = lines.size() - 1;
  for (const std::string& line : lines) size += line.size();
  return size;
}

// Limits the line first, then the column to that line's length in bytes. A line past the end
// becomes the last line with its column kept where it fits, and the result may still lie inside a
// character.
Pos TextBuffer::bounded(Pos p) const {
  const int32_t line = std::clamp(p.line, 0, line_count() - 1);
  return {line, std::clamp(p.column, 0, static_cast<int32_t>(lines[static_cast<size_t>(line)].size()))};
}

Pos TextBuffer::clamp(Pos p) const {
  const Pos b = bounded(p);
  const int32_t line = b.line;
  const std::string& text = lines[static_cast<size_t>(line)];
  const auto length = static_cast<int32_t>(text.size());
  int32_t column = b.column;
  // A column inside a multi-byte character lands on its first byte. A stray
  // continuation byte is a character of its own to the decoder and every
  // cluster step, so a column before it stays; were it pulled back onto the
  // character before, the end of an insertion there would be unreachable.
  if (column > 0 && column < length && is_continuation(static_cast<unsigned char>(text[column]))) {
    // Looks back at most three bytes for a lead byte, since a sequence has no more than four.
    for (int32_t lead = column - 1; lead >= 0 && column - lead < kLongestSequence; --lead) {
      if (is_continuation(static_cast<unsigned char>(text[lead]))) continue;
      int size = 1;
      decode(text, static_cast<size_t>(lead), &size);
      // Moves only if the decoded character really covers the column. In "\xc3\xa9" column 1 goes
      // to 0, as 0 + 2 > 1; in "\xff\x80" the first byte decodes with size 1, so column 1 stays.
      if (lead + size > column) column = lead;
      break;
    }
  }
  return {line, column};
}

std::string TextBuffer::text_in(Range r) const { return bytes_in({clamp(r.start), clamp(r.end)}); }

// Only bounds the ends, so it can cut through a character, where text_in first moves them to
// character starts. Ends in reverse order are swapped.
std::string TextBuffer::bytes_in(Range r) const {
  Pos a = bounded(r.start);
  Pos b = bounded(r.end);
  if (b < a) std::swap(a, b);
  const std::string& first = lines[static_cast<size_t>(a.line)];
  if (a.line == b.line) return first.substr(static_cast<size_t>(a.column), static_cast<size_t>(b.column - a.column));
  std::string out = first.substr(static_cast<size_t>(a.column));
  for (int32_t line = a.line + 1; line < b.line; ++line) {
    out.push_back(kLineFeed);
    out += lines[static_cast<size_t>(line)];
  }
  out.push_back(kLineFeed);
  out.append(lines[static_cast<size_t>(b.line)], 0, static_cast<size_t>(b.column));
  return out;
}

Pos TextBuffer::replace(Range r, std::string_view text, LineChange* change) {
  return replace_bytes({clamp(r.start), clamp(r.end)}, text, change);
}

// Returns the position just after the inserted text. Replacing columns 1 to 3 of "hello" with
// "X\nY" leaves "hX" and "Ylo" and returns column 1 of the second line.
Pos TextBuffer::replace_bytes(Range r, std::string_view text, LineChange* change) {
  Pos a = bounded(r.start);
  Pos b = bounded(r.end);
  if (b < a) std::swap(a, b);
  std::vector<std::string> fresh = split_lines(sanitize(text));
  const std::string& start_line = lines[static_cast<size_t>(a.line)];
  const std::string& end_line = lines[static_cast<size_t>(b.line)];
  // The prefix and suffix are copies, because the lines they come from are overwritten below.
  const std::string prefix = start_line.substr(0, static_cast<size_t>(a.column));
  const std::string suffix = end_line.substr(static_cast<size_t>(b.column));

  const auto added = static_cast<int32_t>(fresh.size());
  // Worked out before the prefix and suffix are joined on: the prefix counts only when the text
  // stays on one line, and the suffix never does.
  const auto column = static_cast<int32_t>(added == 1 ? prefix.size() + fresh[0].size() : fresh.back().size());
  const Pos result{a.line + added - 1, column};
  fresh.front().insert(0, prefix);
  fresh.back() += suffix;

  const int32_t removed = b.line - a.line + 1;
  // Lines present on both sides are overwritten in place, so the lines after the edit move only
  // when the line count changes.
  const int32_t overwrite = std::min(removed, added);
  const auto first = static_cast<size_t>(a.line);
  for (int32_t k = 0; k < overwrite; ++k) {
    lines[first + k] = std::move(fresh[static_cast<size_t>(k)]);
    utf16_lengths[first + k] = cached_length(lines[first + k]);
  }
  if (added < removed) {
    lines.erase(lines.begin() + a.line + added, lines.begin() + a.line + removed);
    utf16_lengths.erase(utf16_lengths.begin() + a.line + added, utf16_lengths.begin() + a.line + removed);
  } else if (added > removed) {
    std::vector<int32_t> lengths;
    lengths.reserve(static_cast<size_t>(added - removed));
    // The lengths are measured before the insertion below moves the strings out of fresh.
    for (int32_t k = removed; k < added; ++k) lengths.push_back(cached_length(fresh[static_cast<size_t>(k)]));
    lines.insert(lines.begin() + a.line + removed, std::make_move_iterator(fresh.begin() + removed),
                 std::make_move_iterator(fresh.end()));
    utf16_lengths.insert(utf16_lengths.begin() + a.line + removed, lengths.begin(), lengths.end());
  }
  // Counts the lines touched, not the line breaks: typing inside one line reports 1 removed and 1
  // added.
  if (change) *change = {a.line, removed, added};
  return result;
}

}  // namespace tvu::code
