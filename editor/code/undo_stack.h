// The edit history of one script: groups of byte-offset records with the
// selection before and after, merged so that typing and backspacing undo word
// by word, and rebased over operations that came from elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/code/text_op.h"

namespace tvu::code {

enum class EditKind : uint8_t {
  plain = 0,      // an edit that stands alone
  typing = 1,     //
  deleting = 2,   // one character backward or forward
  composing = 3,  // the result of an input-method composition
  picking = 4,    // a value chosen in a picker, rewritten while the picker is open
  assistant = 5,  // an assistant's change as the host landed it
};

struct EditRecord {
  uint32_t at = 0;  // whole-text byte offset where the change starts
  std::string removed;
  std::string inserted;

  friend bool operator==(const EditRecord&, const EditRecord&) = default;
};

// The unit of undo; offsets are whole-text byte offsets.
struct EditGroup {
  std::vector<EditRecord> records;  // in the order applied
  uint32_t anchor_before = 0;
  uint32_t caret_before = 0;
  uint32_t anchor_after = 0;
  uint32_t caret_after = 0;
  EditKind kind = EditKind::plain;
};

// Older groups beyond this are dropped.
inline constexpr size_t kUndoGroupLimit = 1000;

class UndoStack {
 public:
  std::vector<EditGroup> undo_groups;  // newest last
  std::vector<EditGroup> redo_groups;  // newest last; cleared when a new group opens
  bool open_group = false;             // a group is being filled
  bool sealed = true;                  // the next typing or deleting group must not merge

  EditGroup& open(EditKind kind, uint32_t anchor, uint32_t caret, bool merge);
  void record(EditRecord r);
  void close(uint32_t anchor, uint32_t caret);
  EditGroup take_undo();
  EditGroup take_redo();
  void clear();
  // Rebases every group over a foreign operation already applied to the text;
  // returns how many operations were cut.
  size_t transform(const TextOp& op);
};

}  // namespace tvu::code
