// One script's text as sanitised UTF-8 lines, answering every position question
// the code editor asks: clamping, spans, replacement, and conversions between
// line/column positions, whole-text byte offsets and UTF-16 offsets (the host's
// text input and accessibility speak UTF-16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/text_position.h"

namespace tvu::code {

class TextBuffer {
 public:
  // Invariant: at least one line; no line holds a byte below 0x20 other than
  // tab, nor DEL; bytes from 0x80 up stay as given, valid UTF-8 or not.
  std::vector<std::string> lines{std::string()};
  // utf16_length of each line, kept in step by every change.
  std::vector<int32_t> utf16_lengths{0};

  // CR LF and a lone CR become LF; other control bytes but tab are dropped.
  static std::string sanitize(std::string_view text);

  void set_text(std::string_view text);
  std::string text() const;
  size_t byte_size() const;
  int32_t line_count() const { return static_cast<int32_t>(lines.size()); }

  // The nearest valid position, on the first byte of a character.
  Pos clamp(Pos p) const;
  std::string text_in(Range r) const;
  // Returns the position just after the inserted text; `change` may be null.
  Pos replace(Range r, std::string_view text, LineChange* change);

  // Byte-exact forms for changes replayed by offset (undo, operations): the
  // ends are kept inside the text but not moved to a character start, since
  // an edit can join stray bytes into one character and a replay must still
  // take exactly the bytes it recorded.
  Pos bounded(Pos p) const;
  std::string bytes_in(Range r) const;
  Pos replace_bytes(Range r, std::string_view text, LineChange* change);
  Pos pos_of_byte(size_t offset) const;

  size_t utf16_offset(Pos p) const;
  Pos pos_at_utf16(size_t offset) const;
  size_t utf16_size() const;
  size_t byte_offset(Pos p) const;
  Pos pos_at_byte(size_t offset) const;

  // One grapheme cluster or line break forward or back; the ends stay put.
  Pos next(Pos p) const;
  Pos prev(Pos p) const;
};

}  // namespace tvu::code
