// Any bytes as an edit script over a starting text in the code editor: typing
// (with the language's rules), newline, indent, outdent, comment toggling, the
// five deletions, paste, ranges and Replace All, composition, picker edits and
// their cancel, caret and selection moves, undo and redo. The harness keeps the
// text after each undo step and runs the range edits also on a plain string.
// After each step the lexer, layout and symbol index must equal a fresh build;
// at the end undo must walk back through every kept text to the start, redo
// forward again, and the emitted operations replayed on the starting text must
// give the final one.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/editor.h"
#include "editor/code/symbol_follow.h"
#include "editor/code/symbols.h"

using namespace tvu::code;

namespace {

constexpr size_t kMaxStartText = 96;
constexpr size_t kMaxSteps = 200;  // well below the undo bound, so nothing is dropped
constexpr size_t kMaxStepText = 12;
constexpr size_t kMaxReplaceAllRanges = 6;
// Single characters that the typing rules treat apart.
constexpr std::string_view kRuleCharacters = "()[]{}'\"\\: a#\t\n,=";

void check(bool ok) {
  if (!ok) std::abort();
}

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  bool done() const { return at >= size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  std::string_view text(size_t limit) {
    const size_t length = std::min<size_t>(byte() % (limit + 1), size - std::min(at, size));
    const std::string_view out(reinterpret_cast<const char*>(data) + at, length);
    at += length;
    return out;
  }
  // Mostly inside the text, sometimes beyond its ends.
  Pos pos(const Editor& e) {
    const int32_t lines = e.buffer.line_count();
    const auto line = static_cast<int32_t>(byte() % (lines + 1)) - (byte() % 8 == 0 ? 1 : 0);
    const int32_t column = static_cast<int32_t>(byte() % 48) - 2;
    return {line, column};
  }
};

void check_derived(Editor& e, SymbolIndex& index) {
  follow_changes(e, index);
  Lexer lexer;
  lexer.reset(e.buffer);
  check(lexer.lines == e.lexer.lines);
  Layout layout;
  layout.reset(e.buffer);
  check(layout.lines.size() == e.layout.lines.size());
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    check(layout.lines[i].width == e.layout.lines[i].width && layout.lines[i].xs == e.layout.lines[i].xs);
  }
  check(index.all() == collect_symbols(e.text()));
  check(e.caret == e.buffer.clamp(e.caret) && e.anchor == e.buffer.clamp(e.anchor));
}

std::string replaced(std::string text, size_t from, size_t to, std::string_view with) {
  text.replace(from, to - from, TextBuffer::sanitize(with));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const std::string start = TextBuffer::sanitize(in.text(kMaxStartText));
  Editor e;
  e.set_text(start);
  SymbolIndex index;
  index.reset(e.buffer, e.lexer);
  std::vector<std::string> kept{start};  // the text after each undo step, the starting text first
  std::vector<std::string> redone;       // what redo walks to, the next last

  for (size_t step = 0; step < kMaxSteps && !in.done(); ++step) {
    const uint8_t kind = in.byte() % 26;
    const std::string before = e.text();
    const bool was_marked = e.marked;
    // Caret and selection moves and settings leave a composition alone; typing
    // and set_marked carry it on or commit it; every other command ends it
    // first, which records a step of its own when there was anything to keep.
    const bool keeps_composition = (kind >= 19 && kind <= 21) || kind == 25;
    const bool carries_composition = kind == 0 || kind == 1 || kind == 14 || kind == 15;
    const bool ends_composition = was_marked && !keeps_composition && !carries_composition;
    const bool composition_step =
        ends_composition && (!e.buffer.bytes_in({e.marked_start, e.marked_end}).empty() || !e.marked_replaced.empty());
    if (composition_step) {
      kept.push_back(before);
      redone.clear();
    }
    const size_t groups = e.history.undo_groups.size() + (composition_step ? 1 : 0);
    // Where the selection will stand once a composition has ended.
    const size_t sel_from = was_marked ? e.buffer.byte_offset(e.marked_end) : e.buffer.byte_offset(e.anchor);
    const size_t sel_to = was_marked ? sel_from : e.buffer.byte_offset(e.caret);
    std::string model;
    bool modelled = false;
    int outcome = -1;  // undo, redo and undo_pick: whether they did something

    switch (kind) {
      case 0:
        e.type(in.text(kMaxStepText));
        break;
      case 1:
        e.type(std::string(1, kRuleCharacters[in.byte() % kRuleCharacters.size()]));
        break;
      case 2:
        e.newline();
        break;
      case 3:
        e.indent();
        break;
      case 4:
        e.outdent();
        break;
      case 5:
        e.toggle_comment();
        break;
      case 6:
        e.delete_backward();
        break;
      case 7:
        e.delete_forward();
        break;
      case 8:
        e.delete_word_backward();
        break;
      case 9:
        e.delete_word_forward();
        break;
      case 10:
        e.delete_to_line_start();
        break;
      case 11: {
        const std::string_view text = in.text(kMaxStepText);
        model = replaced(before, std::min(sel_from, sel_to), std::max(sel_from, sel_to), text);
        modelled = true;
        e.paste(text);
        break;
      }
      case 12: {
        const Range r{in.pos(e), in.pos(e)};
        const std::string_view text = in.text(kMaxStepText);
        const size_t a = e.buffer.byte_offset(r.start);
        const size_t b = e.buffer.byte_offset(r.end);
        model = replaced(before, std::min(a, b), std::max(a, b), text);
        modelled = true;
        e.replace_range(r, text);
        break;
      }
      case 13: {
        const size_t count = 1 + in.byte() % kMaxReplaceAllRanges;
        std::vector<Range> ranges;
        size_t offset = 0;
        for (size_t k = 0; k < count; ++k) {
          const size_t from = offset + in.byte() % 8;
          const size_t to = from + in.byte() % 6;
          const Pos a = e.buffer.pos_at_byte(from);
          const Pos b = e.buffer.pos_at_byte(to);
          ranges.push_back({a, b});
          offset = e.buffer.byte_offset(b);
        }
        const std::string_view text = in.text(kMaxStepText);
        model = before;
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
          model = replaced(model, e.buffer.byte_offset(r->start), e.buffer.byte_offset(r->end), text);
        }
        modelled = true;
        e.replace_all(ranges, text);
        break;
      }
      case 14: {
        const uint8_t sel_start = in.byte() % 8;
        const uint8_t sel_length = in.byte() % 4;
        e.set_marked(in.text(6), sel_start, sel_length);
        break;
      }
      case 15:
        e.commit(in.text(6));
        break;
      case 16:
        e.unmark();
        break;
      case 17: {
        const Range r{in.pos(e), in.pos(e)};
        const bool merge = in.byte() % 2 == 0;
        e.pick_range(r, in.text(6), merge);
        break;
      }
      case 18:
        outcome = e.undo_pick();
        break;
      case 19: {
        const uint8_t move = in.byte();
        const bool extend = move & 0x80;
        switch (move % 10) {
          case 0: e.move_left(extend); break;
          case 1: e.move_right(extend); break;
          case 2: e.move_word_left(extend); break;
          case 3: e.move_word_right(extend); break;
          case 4: e.move_line_start(extend); break;
          case 5: e.move_line_end(extend); break;
          case 6: e.move_doc_start(extend); break;
          case 7: e.move_doc_end(extend); break;
          case 8: e.move_up(extend, 1 + (move >> 4) % 3); break;
          default: e.move_down(extend, 1 + (move >> 4) % 3); break;
        }
        break;
      }
      case 20: {
        const Pos a = in.pos(e);
        if (in.byte() % 2) {
          e.set_selection(a, in.pos(e));
        } else {
          e.set_caret(a, false);
        }
        break;
      }
      case 21: {
        const uint8_t which = in.byte() % 3;
        if (which == 0) e.select_all();
        if (which == 1) e.select_word_at(in.pos(e));
        if (which == 2) e.select_line(in.pos(e).line);
        break;
      }
      case 22:
        outcome = e.undo();
        break;
      case 23:
        outcome = e.redo();
        break;
      case 24:
        e.delete_selection();
        break;
      default: {
        const uint8_t setting = in.byte();
        e.indent_width = setting % 2 ? 2 : 4;
        e.auto_pairs = setting & 2;
        break;
      }
    }

    if (modelled) check(e.text() == model);
    check_derived(e, index);
    if (e.marked) continue;  // the composing text is no step yet
    if (kind == 22 || kind == 23 || kind == 18) {
      if (outcome == 1 && kind == 22) {
        redone.push_back(kept.back());
        kept.pop_back();
      } else if (outcome == 1 && kind == 23) {
        kept.push_back(redone.back());
        redone.pop_back();
      } else if (outcome == 1) {
        kept.pop_back();
        redone.clear();
      }
    } else if (e.history.undo_groups.size() == groups + 1) {
      kept.push_back(e.text());
      redone.clear();
    } else {
      check(e.history.undo_groups.size() == groups);
      kept.back() = e.text();
      // A command that opened a step and changed nothing has still cleared redo.
      if (e.history.redo_groups.empty()) redone.clear();
    }
    check(e.text() == kept.back());
    check(kept.size() == e.history.undo_groups.size() + 1 && redone.size() == e.history.redo_groups.size());
  }

  if (e.marked) {
    const bool recorded = !e.buffer.bytes_in({e.marked_start, e.marked_end}).empty() || !e.marked_replaced.empty();
    e.unmark();
    if (recorded) {
      kept.push_back(e.text());
      redone.clear();
    }
  }
  check(e.text() == kept.back());
  check_derived(e, index);

  // Every operation emitted, replayed on the starting text, gives the text.
  if (e.outbox.size() < kOutboxLimit) {
    std::string replay = start;
    for (const TextOp& op : e.outbox) {
      check(op.position + op.deleted.size() <= replay.size());
      check(replay.compare(op.position, op.deleted.size(), op.deleted) == 0);
      replay.replace(op.position, op.deleted.size(), op.inserted);
    }
    check(replay == e.text());
  }

  for (size_t i = kept.size() - 1; i > 0; --i) {
    check(e.undo());
    check(e.text() == kept[i - 1]);
  }
  check(!e.undo());
  check_derived(e, index);
  for (size_t i = 1; i < kept.size(); ++i) {
    check(e.redo());
    check(e.text() == kept[i]);
  }
  for (auto text = redone.rbegin(); text != redone.rend(); ++text) {
    check(e.redo());
    check(e.text() == *text);
  }
  check(!e.redo());
  check_derived(e, index);
  return 0;
}
