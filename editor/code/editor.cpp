// The editing model's primitives: setting the text, the raw change and the
// recorded edit, undo groups, replacing ranges and undo and redo.
#include "editor/code/editor.h"

#include <algorithm>
#include <utility>

namespace tvu::code {

// Only the part after the last break decides the column: inserting "ab\ncd" at {3, 5} ends at {4,
// 2}, since 5 - 2 - 1 = 2.
Pos end_of(Pos pos, std::string_view text) {
  const auto breaks = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
  if (breaks == 0) return {pos.line, pos.column + static_cast<int32_t>(text.size())};
  return {pos.line + breaks, static_cast<int32_t>(text.size() - text.rfind('\n') - 1)};
}

Editor::Editor() {
  lexer.reset(buffer);
  layout.reset(buffer);
}

size_t Editor::line_start(int32_t line) const {
  line = std::clamp(line, 0, buffer.line_count() - 1);
  LineStart& k = known_start_;
  // Walk from the known line, or from the top when that is nearer.
  if (k.line < 0 || k.line >= buffer.line_count() || line < k.line - line) k = {0, 0};
  for (; k.line < line; ++k.line) k.start += buffer.lines[static_cast<size_t>(k.line)].size() + 1;
  for (; k.line > line; --k.line) k.start -= buffer.lines[static_cast<size_t>(k.line - 1)].size() + 1;
  return k.start;
}

uint32_t Editor::offset_of(Pos p) const {
  const Pos b = buffer.bounded(p);
  return static_cast<uint32_t>(line_start(b.line) + static_cast<size_t>(b.column));
}

// The cached line serves as the starting point only when it begins at or before the offset,
// because the loop below goes downward only.
Pos Editor::exact_pos(size_t offset) const {
  const int32_t last = buffer.line_count() - 1;
  int32_t line = known_start_.line >= 0 && known_start_.line <= last && known_start_.start <= offset ? known_start_.line : 0;
  size_t start = line_start(line);
  // An offset at a line's end stays on that line: with "abc" and "de", offset 3 gives {0, 3} and 4
  // gives {1, 0}. Past the end of the text the result is the end of the last line.
  while (line < last && start + buffer.lines[static_cast<size_t>(line)].size() < offset) {
    start += buffer.lines[static_cast<size_t>(line)].size() + 1;
    ++line;
  }
  known_start_ = {line, start};
  const size_t length = buffer.lines[static_cast<size_t>(line)].size();
  return {line, static_cast<int32_t>(std::min(offset - start, length))};
}

void Editor::place(Pos p) {
  caret = buffer.clamp(p);
  anchor = caret;
}

// A running composition is dropped here, not ended: nothing of it is recorded, and operations
// waiting in `deferred` are discarded with the old text's history.
void Editor::set_text(std::string_view text) {
  marked = false;
  marked_replaced.clear();
  buffer.set_text(text);
  // The cached start was measured in the old text; kept, it would give wrong byte offsets in the
  // new one.
  known_start_.line = -1;
  lexer.reset(buffer);
  layout.reset(buffer);
  history.clear();
  outbox.clear();
  deferred.clear();
  place({0, 0});
  goal_x = -1;
  generation += 1;
  changed_first = 0;
  changed_end = buffer.line_count();
  changed_delta = 0;
  changes.clear();
  changes_overflowed = false;
}

// Changes the text without recording or emitting anything and without moving the caret; callers
// see to those. The buffer has to change first, as the lexer and layout read the new lines from
// it.
Pos Editor::apply(Range range, std::string_view text) {
  LineChange change;
  const Pos end = buffer.replace_bytes(range, text, &change);
  // The first changed line still starts where it did, so a cached line up to and including it
  // stays valid; one below it may have moved.
  if (known_start_.line > change.first) known_start_.line = -1;
  const int32_t relexed = lexer.update(buffer, change);
  layout.update(buffer, change);
  generation += 1;
  changed_first = change.first;
  changed_end = std::max(change.first + change.added, relexed);
  changed_delta = change.added - change.removed;
  if (changes.size() < kChangeLogLimit) {
    changes.push_back(change);
  } else {
    changes_overflowed = true;
  }
  return end;
}

// Opens no undo group itself, so callers put it between begin() and end(). Returns where the
// inserted text ends, for them to place the caret.
Pos Editor::edit(Range range, std::string_view text) {
  Pos a = buffer.clamp(range.start);
  Pos b = buffer.clamp(range.end);
  // Callers pass {anchor, caret}, which runs backward when the selection was made toward the
  // start.
  if (b < a) std::swap(a, b);
  const uint32_t at = offset_of(a);
  // Has to be read before apply(), which takes these bytes out of the buffer.
  std::string removed = buffer.text_in({a, b});
  std::string inserted = TextBuffer::sanitize(text);
  if (removed.empty() && inserted.empty()) return a;
  const Pos end = apply({a, b}, inserted);
  // Comes before record(), which moves both strings away.
  emit(at, removed, inserted);
  history.record({at, std::move(removed), std::move(inserted)});
  return end;
}

// The selection is kept as byte offsets, which undo() turns back into positions once the old text
// stands again. Call it before the caret moves.
void Editor::begin(EditKind kind, bool merge) { history.open(kind, offset_of(anchor), offset_of(caret), merge); }

// Call it after the caret is placed, since redo() returns to the offsets taken here.
void Editor::end() { history.close(offset_of(anchor), offset_of(caret)); }

void Editor::end_composition() {
  if (!marked) return;
  // Placed first because the composition's undo group closes with the caret's offset.
  place(marked_end);
  end_composition_record();
}

// Ending the composition comes first, so that its own undo group is closed before this one opens.
void Editor::replace_range(Range range, std::string_view text, EditKind kind) {
  end_composition();
  begin(kind, false);
  place(edit(range, text));
  end();
  goal_x = -1;
}

void Editor::pick_range(Range range, std::string_view text, bool merge) {
  end_composition();
  begin(EditKind::picking, merge);
  place(edit(range, text));
  end();
  goal_x = -1;
}

// Acts only when the newest group is a pick; otherwise the history stays as it is.
bool Editor::undo_pick() {
  end_composition();
  if (history.undo_groups.empty() || history.undo_groups.back().kind != EditKind::picking) return false;
  if (!undo()) return false;
  // Steps still waiting in redo were made on top of the pick; with it gone
  // they would replay their bytes onto another text.
  history.redo_groups.clear();
  return true;
}

void Editor::replace_all(const std::vector<Range>& ranges, std::string_view text) {
  end_composition();
  if (ranges.empty()) return;
  history.sealed = true;
  begin(EditKind::plain, false);
  const std::string inserted = TextBuffer::sanitize(text);
  // Offsets and removed texts of every range, read before anything changes;
  // the ranges ascend, so one walk down the lines finds every offset.
  struct Part {
    uint32_t at;
    std::string removed;
  };
  std::vector<Part> parts;
  parts.reserve(ranges.size());
  int32_t line = 0;
  size_t line_start = 0;
  // Carries the line and its start from one call to the next, and starts over from the top if a
  // range steps back.
  const auto offset = [&](Pos p) {
    if (p.line < line) {
      line = 0;
      line_start = 0;
    }
    for (; line < p.line; ++line) line_start += buffer.lines[static_cast<size_t>(line)].size() + 1;
    return static_cast<uint32_t>(line_start + static_cast<size_t>(p.column));
  };
  bool apart = true;
  for (const Range& r : ranges) {
    Pos a = buffer.clamp(r.start);
    Pos b = buffer.clamp(r.end);
    if (b < a) std::swap(a, b);
    const uint32_t at = offset(a);
    // Touching ranges still count as apart: after 4 bytes at 10, a range at 14 passes and one at
    // 13 does not.
    if (!parts.empty() && at < parts.back().at + parts.back().removed.size()) apart = false;
    parts.push_back({at, buffer.text_in({a, b})});
  }
  if (apart) {
    std::vector<Replacement> batch;
    batch.reserve(parts.size());
    // Going from the last range to the first keeps the offsets true: of ranges at 2 and 8,
    // changing 8 first leaves 2 where it was.
    for (auto p = parts.rbegin(); p != parts.rend(); ++p) {
      if (p->removed.empty() && inserted.empty()) continue;
      // The size is read here, before record() below moves the removed text away. The batch only
      // views `inserted`, which outlives it.
      batch.push_back({p->at, p->removed.size(), inserted});
      emit(p->at, p->removed, inserted);
      history.record({p->at, std::move(p->removed), inserted});
    }
    apply_batch(std::move(batch));
  } else {
    // Overlapping ranges are edited one by one, each clamped to the text as the edits before it
    // left it.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) edit(*r, text);
  }
  Pos first = buffer.clamp(std::min(ranges.front().start, ranges.front().end));
  place(buffer.clamp(end_of(first, inserted)));
  end();
  goal_x = -1;
}

void Editor::paste(std::string_view text) {
  end_composition();
  goal_x = -1;
  history.sealed = true;
  begin(EditKind::plain, false);
  place(edit({anchor, caret}, text));
  end();
}

// Takes the newest group's records in reverse, putting each removed text back over its inserted
// one. Several records go through one batch; a single record, or a batch that is refused with the
// text untouched, is applied step by step.
bool Editor::undo() {
  end_composition();
  if (history.undo_groups.empty()) return false;
  EditGroup group = history.take_undo();
  std::vector<Replacement> batch;
  for (auto r = group.records.rbegin(); r != group.records.rend(); ++r) {
    batch.push_back({r->at, r->inserted.size(), r->removed});
  }
  const bool batched = batch.size() > 1 && apply_batch(std::move(batch));
  for (auto r = group.records.rbegin(); r != group.records.rend(); ++r) {
    // Both positions are looked up inside the loop, as each offset belongs to the text at that
    // step. The operation is emitted either way.
    if (!batched) apply({exact_pos(r->at), exact_pos(r->at + r->inserted.size())}, r->removed);
    emit(r->at, r->inserted, r->removed);
  }
  anchor = buffer.clamp(exact_pos(group.anchor_before));
  caret = buffer.clamp(exact_pos(group.caret_before));
  goal_x = -1;
  // Moved only now, because the batch and the loop above read their strings from the group.
  history.redo_groups.push_back(std::move(group));
  return true;
}

// Mirrors undo(): records run oldest first, the inserted text replaces the removed one, and the
// selection returns to where it stood after the edit.
bool Editor::redo() {
  end_composition();
  if (history.redo_groups.empty()) return false;
  EditGroup group = history.take_redo();
  std::vector<Replacement> batch;
  for (const EditRecord& r : group.records) batch.push_back({r.at, r.removed.size(), r.inserted});
  const bool batched = batch.size() > 1 && apply_batch(std::move(batch));
  for (const EditRecord& r : group.records) {
    if (!batched) apply({exact_pos(r.at), exact_pos(r.at + r.removed.size())}, r.inserted);
    emit(r.at, r.removed, r.inserted);
  }
  anchor = buffer.clamp(exact_pos(group.anchor_after));
  caret = buffer.clamp(exact_pos(group.caret_after));
  goal_x = -1;
  history.undo_groups.push_back(std::move(group));
  return true;
}

std::string Editor::selected_text() const { return buffer.text_in({anchor, caret}); }

}  // namespace tvu::code
