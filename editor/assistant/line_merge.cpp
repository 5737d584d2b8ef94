// The longest-common-subsequence diff of lines, the three-way merge over two
// of them, and the order-free line counter.
#include "editor/assistant/line_merge.h"

#include <algorithm>
#include <limits>

namespace tvu::mcp {

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    const size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

bool hunks(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b, std::vector<Hunk>& out) {
  const uint64_t n = a.size();
  const uint64_t m = b.size();
  // In 64 bits: two line counts past 65,536 each would wrap a 32-bit product
  // below the limit.
  if (n * m > kMaxDiffCells) return false;
  const uint64_t width = m + 1;
  // L[i][j]: the longest common subsequence of a[i...] and b[j...].
  std::vector<uint32_t> table((n + 1) * width, 0);
  auto at = [&](uint64_t i, uint64_t j) -> uint32_t& { return table[i * width + j]; };
  for (uint64_t i = n; i-- > 0;) {
    for (uint64_t j = m; j-- > 0;) {
      at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  uint64_t i = 0;
  uint64_t j = 0;
  bool open = false;
  Hunk hunk;
  auto openAt = [&](uint64_t start) {
    if (open) return;
    hunk = Hunk{start, start, {}};
    open = true;
  };
  auto close = [&] {
    if (!open) return;
    out.push_back(std::move(hunk));
    open = false;
  };
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      close();
      ++i;
      ++j;
    } else if (j < m && (i == n || at(i + 1, j) <= at(i, j + 1))) {
      // Inserting is taken first when it is as good as deleting, so a replaced
      // line comes out as one hunk.
      openAt(i);
      hunk.lines.push_back(b[j]);
      ++j;
    } else {
      openAt(i);
      ++i;
      hunk.end = i;
    }
  }
  close();
  return true;
}

namespace {

bool collide(const Hunk& h1, const Hunk& h2) {
  if (h1.start < h2.end && h2.start < h1.end) return true;
  // An insertion inside or at either end of the other side's lines: the two
  // would land in one place with no order between them.
  if (h1.start == h1.end && h2.start <= h1.start && h1.start <= h2.end) return true;
  if (h2.start == h2.end && h1.start <= h2.start && h2.start <= h1.end) return true;
  return false;
}

// Where h2's lines stand in theirs: its start moved by what their earlier hunks
// added or removed.
Conflict conflictIn(const std::vector<Hunk>& theirs, const Hunk& h2) {
  int64_t shift = 0;
  for (const Hunk& h : theirs) {
    if (h.start < h2.start) {
      shift += static_cast<int64_t>(h.lines.size()) - static_cast<int64_t>(h.end - h.start);
    }
  }
  const uint64_t first = h2.start + static_cast<uint64_t>(shift) + 1;
  return Conflict{first, first + std::max<uint64_t>(1, h2.lines.size()) - 1};
}

}  // namespace

bool merge3(std::string_view base, std::string_view mine, std::string_view theirs, std::string& merged,
            Conflict& conflict) {
  const std::vector<std::string_view> a = splitLines(base);
  std::vector<Hunk> h1;
  std::vector<Hunk> h2;
  if (!hunks(a, splitLines(mine), h1) || !hunks(a, splitLines(theirs), h2)) return false;
  for (const Hunk& x : h1) {
    for (const Hunk& y : h2) {
      if (collide(x, y)) {
        conflict = conflictIn(h2, y);
        return false;
      }
    }
  }
  std::vector<const Hunk*> all;
  for (const Hunk& h : h1) all.push_back(&h);
  for (const Hunk& h : h2) all.push_back(&h);
  std::sort(all.begin(), all.end(), [](const Hunk* x, const Hunk* y) { return x->start < y->start; });
  std::string out;
  uint64_t k = 0;
  for (const Hunk* h : all) {
    for (; k < h->start; ++k) out.append(a[k]);
    for (std::string_view line : h->lines) out.append(line);
    k = h->end;
  }
  for (; k < a.size(); ++k) out.append(a[k]);
  merged = std::move(out);
  return true;
}

std::map<std::string_view, int64_t> lineCounts(std::string_view bytes) {
  std::map<std::string_view, int64_t> counts;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t feed = bytes.find('\n', start);
    if (feed == std::string_view::npos) {
      ++counts[bytes.substr(start)];
      break;
    }
    ++counts[bytes.substr(start, feed - start)];
    start = feed + 1;
  }
  return counts;
}

namespace {

// Lines of `more` beyond what `fewer` has of each; held inside int32 for the
// counts' type.
int32_t surplus(const std::map<std::string_view, int64_t>& more, const std::map<std::string_view, int64_t>& fewer) {
  int64_t total = 0;
  for (const auto& [line, count] : more) {
    const auto other = fewer.find(line);
    total += std::max<int64_t>(0, count - (other == fewer.end() ? 0 : other->second));
  }
  return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void lineDelta(std::string_view before, std::string_view after, int32_t& added, int32_t& removed) {
  const auto cb = lineCounts(before);
  const auto ca = lineCounts(after);
  added = surplus(ca, cb);
  removed = surplus(cb, ca);
}

}  // namespace tvu::mcp
