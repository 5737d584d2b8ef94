// The text buffer's conversions between positions and whole-text byte and
// UTF-16 offsets, and its cluster steps. UTF-16 walks read the per-line cache,
// so only the line holding the position is decoded.
#include "editor/code/text_buffer.h"

#include <algorithm>

#include "editor/code/unicode_classes.h"
#include "editor/code/utf8_text.h"

namespace tvu::code {

// Both directions walk the lines from the top, counting each line's length plus one unit for the
// break after it, so a conversion costs time in the number of lines before the position. Offsets
// to be turned into positions are used up line by line until one fits. Functions taking a position
// clamp it first, which lets them index `lines` directly. They rely on the buffer having at least
// one line and on `utf16_lengths` matching `lines` entry for entry.
size_t TextBuffer::utf16_offset(Pos p) const {
  const Pos c = clamp(p);
  size_t offset = 0;
  for (int32_t line = 0; line < c.line; ++line) offset += static_cast<size_t>(utf16_lengths[line]) + 1;
  const std::string& text = lines[static_cast<size_t>(c.line)];
  return offset + utf16_length(std::string_view(text).substr(0, static_cast<size_t>(c.column)));
}

Pos TextBuffer::pos_at_utf16(size_t offset) const {
  const int32_t last = line_count() - 1;
  for (int32_t line = 0;; ++line) {
    const auto length = static_cast<size_t>(utf16_lengths[line]);
    // An offset equal to the length stays at this line's end; one more lands at column 0 of the
    // next line.
    if (length >= offset || line == last) {
      return {line, static_cast<int32_t>(byte_for_utf16(lines[static_cast<size_t>(line)], offset))};
    }
    offset -= length + 1;
  }
}

size_t TextBuffer::utf16_size() const {
  // One break between each pair of lines, none after the last.
  size_t size = lines.size() - 1;
  for (const int32_t length : utf16_lengths) size += static_cast<size_t>(length);
  return size;
}

size_t TextBuffer::byte_offset(Pos p) const {
  const Pos c = clamp(p);
  size_t offset = 0;
  for (int32_t line = 0; line < c.line; ++line) offset += lines[static_cast<size_t>(line)].size() + 1;
  return offset + static_cast<size_t>(c.column);
}

Pos TextBuffer::pos_at_byte(size_t offset) const { return clamp(pos_of_byte(offset)); }

Pos TextBuffer::pos_of_byte(size_t offset) const {
  const int32_t last = line_count() - 1;
  for (int32_t line = 0;; ++line) {
    const size_t length = lines[static_cast<size_t>(line)].size();
    // With lines "ab" and "c", offset 2 gives {0, 2}, offset 3 gives {1, 0}, and offset 9 is cut
    // to the text's end, {1, 1}.
    if (length >= offset || line == last) return {line, static_cast<int32_t>(std::min(offset, length))};
    offset -= length + 1;
  }
}

Pos TextBuffer::next(Pos p) const {
  const Pos c = clamp(p);
  const std::string& text = lines[static_cast<size_t>(c.line)];
  if (static_cast<size_t>(c.column) < text.size()) {
    return {c.line, static_cast<int32_t>(next_cluster(text, static_cast<size_t>(c.column)))};
  }
  // At a line's end the break itself is the step.
  if (c.line + 1 < line_count()) return {c.line + 1, 0};
  return p;
}

Pos TextBuffer::prev(Pos p) const {
  const Pos c = clamp(p);
  if (c.column > 0) {
    const std::string& text = lines[static_cast<size_t>(c.line)];
    return {c.line, static_cast<int32_t>(prev_cluster(text, static_cast<size_t>(c.column)))};
  }
  if (c.line > 0) return {c.line - 1, static_cast<int32_t>(lines[static_cast<size_t>(c.line - 1)].size())};
  return {0, 0};
}

}  // namespace tvu::code
