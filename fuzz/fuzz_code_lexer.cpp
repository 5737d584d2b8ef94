// Any bytes as a script in the code editor: set into a buffer, lexed and laid
// out, then edited by ranges and texts cut from the same bytes. After each step
// the records must match a fresh lex and layout of the text, the tokens must
// cover their lines, cluster steps must move and stay inside their line, and
// positions must survive the trip through byte and UTF-16 offsets.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/code/layout.h"
#include "editor/code/lexer.h"
#include "editor/code/text_buffer.h"
#include "editor/code/unicode_classes.h"
#include "editor/code/utf8_text.h"

using namespace tvu::code;

namespace {

// Edits per input; each takes kEditHeaderBytes from the input plus its text.
constexpr size_t kMaxEdits = 16;
constexpr size_t kEditHeaderBytes = 5;
constexpr size_t kMaxEditText = 32;

void check(bool ok) {
  if (!ok) std::abort();
}

void check_lines(const TextBuffer& buffer, const Lexer& lexer, const Layout& layout) {
  const size_t count = buffer.lines.size();
  check(count >= 1 && lexer.lines.size() == count && layout.lines.size() == count);
  check(buffer.utf16_lengths.size() == count);
  for (size_t i = 0; i < count; ++i) {
    const std::string& line = buffer.lines[i];
    const LexedLine& lexed = lexer.lines[i];
    int32_t at = 0;
    for (const Token& t : lexed.tokens) {
      check(t.start == at && t.end > t.start);
      at = t.end;
    }
    check(at == static_cast<int32_t>(line.size()));
    check(lexed.indent >= 0 && lexed.indent <= static_cast<int32_t>(line.size()));
    check(buffer.utf16_lengths[i] == static_cast<int32_t>(utf16_length(line)));
    for (size_t c = 0; c < line.size();) {
      const size_t next = next_cluster(line, c);
      check(next > c && next <= line.size());
      c = next;
    }
    for (size_t c = line.size(); c > 0;) {
      const size_t prev = prev_cluster(line, c);
      check(prev < c);
      c = prev;
    }
  }
  Lexer fresh_lexer;
  fresh_lexer.reset(buffer);
  check(fresh_lexer.lines == lexer.lines);
  Layout fresh_layout;
  fresh_layout.reset(buffer);
  for (size_t i = 0; i < count; ++i) {
    check(fresh_layout.lines[i].width == layout.lines[i].width && fresh_layout.lines[i].xs == layout.lines[i].xs);
  }
}

void check_round_trip(const TextBuffer& buffer, Pos p) {
  const Pos clamped = buffer.clamp(p);
  check(buffer.pos_at_byte(buffer.byte_offset(p)) == clamped);
  check(buffer.pos_at_utf16(buffer.utf16_offset(p)) == clamped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TextBuffer buffer;
  buffer.set_text(input);
  Lexer lexer;
  lexer.reset(buffer);
  Layout layout;
  layout.reset(buffer);
  check_lines(buffer, lexer, layout);

  // Signed bytes, so ranges also reach before the start and past the ends.
  const auto at = [&](size_t i) { return static_cast<int32_t>(static_cast<int8_t>(data[i % size])); };
  size_t cursor = 0;
  for (size_t edit = 0; edit < kMaxEdits && cursor + kEditHeaderBytes <= size; ++edit) {
    const Range range{{at(cursor), at(cursor + 1)}, {at(cursor + 2), at(cursor + 3)}};
    const size_t length = static_cast<size_t>(data[cursor + 4]) % (kMaxEditText + 1);
    cursor += kEditHeaderBytes;
    const std::string_view text = input.substr(cursor, length);
    cursor += text.size();
    check_round_trip(buffer, range.start);
    check_round_trip(buffer, range.end);

    LineChange change;
    const Pos after = buffer.replace(range, text, &change);
    check(after.line >= 0 && after.line < buffer.line_count() && after.column >= 0 &&
          after.column <= static_cast<int32_t>(buffer.lines[static_cast<size_t>(after.line)].size()));
    check(change.first >= 0 && change.removed >= 1 && change.added >= 1);
    lexer.update(buffer, change);
    layout.update(buffer, change);
    Layout fresh;
    fresh.reset(buffer);
    check(layout.max_width() == fresh.max_width());
    check_lines(buffer, lexer, layout);
    check_round_trip(buffer, after);
  }
  return 0;
}
