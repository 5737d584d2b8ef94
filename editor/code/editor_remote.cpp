// The editor's side of text operations: emitting local changes, applying
// operations only where the text still holds what they delete, landing them
// with the caret and history rebased, and holding them back during a
// composition.
#include <utility>

#include "editor/code/editor.h"
#include "editor/base/text_hash.h"

namespace tvu::code {
namespace {

bool other_document(const std::string& mine, const std::string& theirs) {
  return !mine.empty() && !theirs.empty() && mine != theirs;
}

// An offset that an operation lying wholly before it shifts by its length
// change; otherwise moved as any offset is.
uint32_t carried(uint32_t offset, const TextOp& op) {
  if (uint64_t{op.position} + op.deleted.size() <= offset) {
    return static_cast<uint32_t>(offset + op.inserted.size() - op.deleted.size());
  }
  return transformOffset(offset, op, false);
}

}  // namespace

void Editor::push_outbox(TextOp op) {
  outbox.push_back(std::move(op));
  if (outbox.size() > kOutboxLimit) outbox.pop_front();
}

void Editor::emit(uint32_t at, std::string_view deleted, std::string_view inserted) {
  push_outbox({doc, at, std::string(deleted), std::string(inserted)});
}

bool Editor::apply(const TextOp& op) {
  if (other_document(doc, op.doc)) return false;
  const uint64_t end = uint64_t{op.position} + op.deleted.size();
  if (end > buffer.byte_size()) return false;
  // The buffer would clean such text on the way in, and the copies would part.
  if (TextBuffer::sanitize(op.inserted) != op.inserted) return false;
  const Pos a = buffer.pos_of_byte(op.position);
  const Pos b = buffer.pos_of_byte(end);
  if (buffer.bytes_in({a, b}) != op.deleted) return false;
  apply(Range{a, b}, op.inserted);
  return true;
}

bool Editor::land_remote(const TextOp& op) {
  const uint32_t anchor_at = offset_of(anchor);
  const uint32_t caret_at = offset_of(caret);
  if (!apply(op)) return false;
  anchor = buffer.pos_at_byte(transformOffset(anchor_at, op, false));
  caret = buffer.pos_at_byte(transformOffset(caret_at, op, false));
  rebased += history.transform(op);
  return true;
}

bool Editor::apply_remote(const TextOp& op) {
  if (other_document(doc, op.doc)) return false;
  if (!marked) return land_remote(op);
  const uint32_t s = offset_of(marked_start);
  const uint32_t m = offset_of(marked_end);
  const auto r = static_cast<uint32_t>(marked_replaced.size());
  const uint64_t op_end = uint64_t{op.position} + op.deleted.size();
  const bool before = op_end <= s;
  const bool after = uint64_t{op.position} >= uint64_t{s} + r && !(op.position == s && r == 0);
  if (!deferred.empty() || !(before || after)) {
    deferred.push_back(op);
    return true;
  }
  TextOp local = op;
  if (!before) local.position = static_cast<uint32_t>(op.position + (int64_t{m} - (int64_t{s} + r)));
  const uint32_t offsets[] = {offset_of(anchor), offset_of(caret), s, m};
  if (!apply(local)) return false;
  anchor = buffer.pos_at_byte(carried(offsets[0], local));
  caret = buffer.pos_at_byte(carried(offsets[1], local));
  marked_start = buffer.pos_of_byte(carried(offsets[2], local));
  marked_end = buffer.pos_of_byte(carried(offsets[3], local));
  marked_anchor_before = carried(marked_anchor_before, op);
  marked_caret_before = carried(marked_caret_before, op);
  rebased += history.transform(op);
  return true;
}

uint64_t Editor::hash() const {
  uint64_t state = kFnvOffsetBasis;
  const auto mix = [&state](unsigned char byte) {
    state ^= byte;
    state *= kFnvPrime;
  };
  for (size_t i = 0; i < buffer.lines.size(); ++i) {
    if (i > 0) mix('\n');
    for (const char c : buffer.lines[i]) mix(static_cast<unsigned char>(c));
  }
  return state;
}

}  // namespace tvu::code
