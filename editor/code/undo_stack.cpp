// Opening, filling and closing undo groups, and rebasing them over a foreign
// operation.
#include "editor/code/undo_stack.h"

#include <algorithm>
#include <utility>

namespace tvu::code {
namespace {

// Consecutive groups of these two kinds may join into one undo step; picking groups are reopened
// by a separate rule in open.
bool merges(EditKind kind) { return kind == EditKind::typing || kind == EditKind::deleting; }

// Carries one offset through the operations in list order, so each operation must be expressed
// against the text the previous one leaves.
uint32_t through(const std::vector<TextOp>& ops, uint32_t offset) {
  for (const TextOp& op : ops) offset = transformOffset(offset, op, false);
  return offset;
}

}  // namespace

// Starts a group or reopens the newest one. Typing and deleting continue only if the selection is
// exactly where close left it: after a group closed with its caret at 5, typing at 9 starts a new
// group. A reopened group keeps its original before-selection. The returned reference points into
// undo_groups, so it must not be kept across a later change to that vector.
EditGroup& UndoStack::open(EditKind kind, uint32_t anchor, uint32_t caret, bool merge) {
  // A group with redo entries after it is no longer the newest change, so a
  // picker reopening it would leave those entries describing another text.
  if (merge && !undo_groups.empty() && redo_groups.empty()) {
    EditGroup& last = undo_groups.back();
    const bool continues = last.kind == kind &&
                           (kind == EditKind::picking || (merges(kind) && !sealed && last.anchor_after == anchor &&
                                                          last.caret_after == caret));
    if (continues) {
      open_group = true;
      return last;
    }
  }
  redo_groups.clear();
  EditGroup group;
  group.kind = kind;
  group.anchor_before = anchor;
  group.caret_before = caret;
  undo_groups.push_back(std::move(group));
  // The oldest group sits at the front, so the group just pushed stays at the back, where record
  // and close look for it.
  if (undo_groups.size() > kUndoGroupLimit) undo_groups.erase(undo_groups.begin());
  open_group = true;
  sealed = false;
  return undo_groups.back();
}

// Adds a change to the open group, folding it into the last record where both are pure insertions
// or pure deletions that touch. Without an open group the change is dropped.
void UndoStack::record(EditRecord r) {
  if (!open_group || undo_groups.empty()) return;
  std::vector<EditRecord>& records = undo_groups.back().records;
  if (!records.empty()) {
    EditRecord& last = records.back();
    // Insertion running on: "ab" at 4 followed by "c" at 6 becomes "abc" at 4.
    if (r.removed.empty() && last.removed.empty() && last.at + last.inserted.size() == r.at) {
      last.inserted += r.inserted;
      return;
    }
    if (r.inserted.empty() && last.inserted.empty() && !r.removed.empty()) {
      // Backspacing: "b" removed at 5, then "a" at 4, becomes "ab" removed at 4, so the earlier
      // text goes in front.
      if (r.at + r.removed.size() == last.at) {
        last.at = r.at;
        last.removed.insert(0, r.removed);
        return;
      }
      // Forward deletion keeps the same offset while the following text moves up to it, so the
      // removed text is appended.
      if (r.at == last.at) {
        last.removed += r.removed;
        return;
      }
    }
  }
  records.push_back(std::move(r));
}

void UndoStack::close(uint32_t anchor, uint32_t caret) {
  if (!open_group) return;
  open_group = false;
  if (undo_groups.empty()) return;
  EditGroup& group = undo_groups.back();
  // A group that recorded nothing would be an undo step without effect.
  if (group.records.empty()) {
    undo_groups.pop_back();
    return;
  }
  group.anchor_after = anchor;
  group.caret_after = caret;
  if (!merges(group.kind)) sealed = true;
}

// The caller must check that undo_groups is not empty. Sealing makes typing after an undo start
// its own group instead of joining an older one. The group is handed over and not placed on
// redo_groups here.
EditGroup UndoStack::take_undo() {
  sealed = true;
  EditGroup group = std::move(undo_groups.back());
  undo_groups.pop_back();
  return group;
}

EditGroup UndoStack::take_redo() {
  sealed = true;
  EditGroup group = std::move(redo_groups.back());
  redo_groups.pop_back();
  return group;
}

void UndoStack::clear() {
  undo_groups.clear();
  redo_groups.clear();
  open_group = false;
  sealed = true;
}

size_t UndoStack::transform(const TextOp& op) {
  size_t cut = 0;
  std::vector<TextOp> foreign{op};
  // Undo groups, newest first: `foreign` starts on the current text and is
  // carried back through each group to the text before it.
  for (auto group = undo_groups.rbegin(); group != undo_groups.rend(); ++group) {
    // The after-selection belongs to the text that foreign currently applies to, so it is mapped
    // before transformSeq carries foreign back past this group; the before-selection is mapped
    // afterwards.
    group->anchor_after = through(foreign, group->anchor_after);
    group->caret_after = through(foreign, group->caret_after);
    std::vector<TextOp> inverses;
    // Undoing runs the records last to first with removed and inserted swapped: a record that
    // inserted "ab" at 4 becomes a deletion of "ab" at 4.
    for (auto r = group->records.rbegin(); r != group->records.rend(); ++r) {
      inverses.push_back({op.doc, r->at, r->inserted, r->removed});
    }
    cut += transformSeq(inverses, foreign, true);
    group->records.clear();
    // Reversing again restores the order applied, and an inverse's inserted text is the record's
    // removed text.
    for (auto inv = inverses.rbegin(); inv != inverses.rend(); ++inv) {
      group->records.push_back({inv->position, inv->inserted, inv->deleted});
    }
    group->anchor_before = through(foreign, group->anchor_before);
    group->caret_before = through(foreign, group->caret_before);
  }
  // Redo groups, the next to redo first: `foreign` is carried forward.
  foreign.assign(1, op);
  for (auto group = redo_groups.rbegin(); group != redo_groups.rend(); ++group) {
    group->anchor_before = through(foreign, group->anchor_before);
    group->caret_before = through(foreign, group->caret_before);
    std::vector<TextOp> forward;
    for (const EditRecord& r : group->records) forward.push_back({op.doc, r.at, r.removed, r.inserted});
    cut += transformSeq(forward, foreign, true);
    group->records.clear();
    for (const TextOp& f : forward) group->records.push_back({f.position, f.deleted, f.inserted});
    group->anchor_after = through(foreign, group->anchor_after);
    group->caret_after = through(foreign, group->caret_after);
  }
  return cut;
}

}  // namespace tvu::code
