// The per-line lexed records of a whole buffer and their incremental update:
// after a change, lexing goes on past the changed lines only while end states
// differ from the ones recorded, so opening or closing a triple quote re-lexes
// down to the next line whose state was already right.
#include "editor/code/lexer.h"

namespace tvu::code {

void Lexer::reset(const TextBuffer& buffer) {
  lines.clear();
  lines.reserve(buffer.lines.size());
  LexState state = LexState::normal;
  for (const std::string& line : buffer.lines) {
    lines.push_back(lex_line(line, state));
    state = lines.back().end_state;
  }
}

int32_t Lexer::update(const TextBuffer& buffer, const LineChange& change) {
  const int32_t first = change.first;
  const auto old_count = static_cast<int64_t>(lines.size());
  // A record per line is the invariant every reader relies on; a change that
  // does not fit the records and the buffer is answered with a full lex.
  if (first < 0 || change.removed < 1 || change.added < 1 || int64_t{first} + change.removed > old_count ||
      old_count - change.removed + change.added != buffer.line_count()) {
    reset(buffer);
    return buffer.line_count();
  }
  if (change.added > change.removed) {
    lines.insert(lines.begin() + first, static_cast<size_t>(change.added - change.removed), LexedLine{});
  } else if (change.added < change.removed) {
    lines.erase(lines.begin() + first, lines.begin() + first + (change.removed - change.added));
  }
  LexState state = first > 0 ? lines[static_cast<size_t>(first - 1)].end_state : LexState::normal;
  const int32_t count = buffer.line_count();
  const int32_t last_changed = first + change.added - 1;
  int32_t line = first;
  for (; line < count; ++line) {
    const LexState old_state = lines[static_cast<size_t>(line)].end_state;
    lines[static_cast<size_t>(line)] = lex_line(buffer.lines[static_cast<size_t>(line)], state);
    state = lines[static_cast<size_t>(line)].end_state;
    if (line >= last_changed && state == old_state) break;
  }
  return line < count ? line + 1 : count;
}

}  // namespace tvu::code
