// Changes of a script's text in whole-text byte offsets, so that they can be
// written out, sent between copies of a document, applied only where the text
// is still what the sender saw, and rebased over each other (operational
// transformation).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::code {

// Both texts empty: a no-op. The inverse swaps `deleted` and `inserted`.
struct TextOp {
  std::string doc;        // the document's tag; empty for none
  uint32_t position = 0;  // whole-text byte offset where the change starts
  std::string deleted;    // the exact bytes removed at `position`
  std::string inserted;   // the bytes put there

  bool is_noop() const { return deleted.empty() && inserted.empty(); }
  friend bool operator==(const TextOp&, const TextOp&) = default;
};

// A JSON array of the document, the position, the deleted and the inserted text.
std::string encodeOp(const TextOp& op);
// Overwrites `out` only when all four elements read with the right kinds.
bool decodeOp(std::string_view text, TextOp& out);

// Where an offset stands once `op` is applied; `after_insert` puts an offset at
// a pure insertion's position after the inserted text.
uint32_t transformOffset(uint32_t offset, const TextOp& op, bool after_insert);
// Appends to `out` what `a` meant once `b` has been applied, in the order the
// pieces apply; true when `a` came through whole. Of two insertions at one
// offset, the one transformed with `a_after` set ends up after the other.
bool transform(const TextOp& a, const TextOp& b, bool a_after, std::vector<TextOp>& out);
// Transforms two sequences made on one text against each other, in place, so
// that `as` applies after `bs` and `bs` after `as`; returns how many
// operations of `as` were cut.
size_t transformSeq(std::vector<TextOp>& as, std::vector<TextOp>& bs, bool a_after);

}  // namespace tvu::code
