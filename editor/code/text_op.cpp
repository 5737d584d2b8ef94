// The text form of operations and their transforms against each other.
#include "editor/code/text_op.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "editor/base/operation_text.h"

namespace tvu::code {
namespace {

uint32_t length_of(const std::string& text) { return static_cast<uint32_t>(text.size()); }

TextOp moved(const TextOp& op, int64_t by) {
  TextOp out = op;
  out.position = static_cast<uint32_t>(int64_t{op.position} + by);
  return out;
}

}  // namespace

std::string encodeOp(const TextOp& op) {
  ops::Writer w;
  w.str(op.doc).u(op.position).str(op.deleted).str(op.inserted);
  return w.finish();
}

bool decodeOp(std::string_view text, TextOp& out) {
  ops::Reader r(text);
  TextOp op;
  op.doc = r.str();
  const uint64_t position = r.u();
  op.deleted = r.str();
  op.inserted = r.str();
  // A position past 32 bits would wrap into another place in the text.
  if (!r.ok || position > std::numeric_limits<uint32_t>::max()) return false;
  op.position = static_cast<uint32_t>(position);
  out = std::move(op);
  return true;
}

uint32_t transformOffset(uint32_t offset, const TextOp& op, bool after_insert) {
  const uint64_t p = op.position;
  const uint64_t d = op.deleted.size();
  const uint64_t i = op.inserted.size();
  if (offset < p) return offset;
  if (offset > p + d) return static_cast<uint32_t>(offset + i - d);
  if (d > 0) return static_cast<uint32_t>(offset == p ? p : p + i);
  return after_insert ? static_cast<uint32_t>(p + i) : offset;
}

bool transform(const TextOp& a, const TextOp& b, bool a_after, std::vector<TextOp>& out) {
  const uint32_t p = a.position;
  const uint32_t d = length_of(a.deleted);
  const uint32_t q = b.position;
  const uint32_t e = length_of(b.deleted);
  const uint32_t n = length_of(b.inserted);
  if (b.is_noop()) {
    out.push_back(a);
    return true;
  }
  if (d == 0 && e == 0 && p == q) {
    out.push_back(a_after ? moved(a, n) : a);
    return true;
  }
  if (uint64_t{q} >= uint64_t{p} + d) {
    out.push_back(a);
    return true;
  }
  if (uint64_t{q} + e <= p) {
    out.push_back(moved(a, int64_t{n} - int64_t{e}));
    return true;
  }
  // The spans overlap: what b already removed is dropped from a's deletion.
  const std::string pre = p < q ? a.deleted.substr(0, q - p) : std::string();
  const uint64_t b_end = uint64_t{q} + e;
  const std::string post = b_end < uint64_t{p} + d ? a.deleted.substr(static_cast<size_t>(b_end - p)) : std::string();
  const uint32_t start = std::min(p, q);
  if (!post.empty()) out.push_back({a.doc, q + n, post, a_after ? a.inserted : std::string()});
  if (a_after) {
    if (!pre.empty()) out.push_back({a.doc, p, pre, std::string()});
    if (post.empty() && !a.inserted.empty()) out.push_back({a.doc, start + n, std::string(), a.inserted});
  } else if (!pre.empty()) {
    out.push_back({a.doc, p, pre, a.inserted});
  } else if (!a.inserted.empty()) {
    out.push_back({a.doc, start, std::string(), a.inserted});
  }
  return false;
}

// Row by row: each operation of `as` is carried through every operation of
// `bs` in turn, and `bs` is replaced by what came through it. A piece split
// off an operation carries on through the remaining columns as a sequence of
// its own, which keeps the recursion as deep as the splits, not the lists.
size_t transformSeq(std::vector<TextOp>& as, std::vector<TextOp>& bs, bool a_after) {
  if (as.empty() || bs.empty()) return 0;
  size_t cut = 0;
  std::vector<TextOp> out_as;
  for (const TextOp& a : as) {
    std::vector<TextOp> pieces{a};
    std::vector<TextOp> out_bs;
    for (size_t j = 0; j < bs.size(); ++j) {
      if (pieces.size() != 1) {
        std::vector<TextOp> rest(std::make_move_iterator(bs.begin() + static_cast<std::ptrdiff_t>(j)),
                                 std::make_move_iterator(bs.end()));
        cut += transformSeq(pieces, rest, a_after);
        for (TextOp& op : rest) out_bs.push_back(std::move(op));
        break;
      }
      std::vector<TextOp> next_pieces;
      if (!transform(pieces[0], bs[j], a_after, next_pieces)) ++cut;
      transform(bs[j], pieces[0], !a_after, out_bs);
      pieces = std::move(next_pieces);
    }
    bs = std::move(out_bs);
    for (TextOp& op : pieces) out_as.push_back(std::move(op));
  }
  as = std::move(out_as);
  return cut;
}

}  // namespace tvu::code
