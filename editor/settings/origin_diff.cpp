// Lines of a text, the line diff of two texts (common ends trimmed, then a
// longest-common-subsequence table of bounded size over the middles), the
// folding of unchanged runs and the pairing into two columns.
#include <algorithm>

#include "editor/settings/origin.h"

namespace tvu::origin {
namespace {

// Compares two texts line by line and prepares the result for display. diff splits both texts,
// sets aside their common start and end, and aligns what is left in between. Its flat list of Line
// records feeds the other functions: counts totals it, folded shortens long unchanged runs and
// sideBySide pairs removed with added lines. Line numbers count from 1, and 0 stands for no line
// on that side.
Line lineOf(uint8_t kind, size_t oldLine, size_t newLine, const std::string& text) {
  Line l;
  l.kind = kind;
  l.oldLine = static_cast<int32_t>(oldLine);
  l.newLine = static_cast<int32_t>(newLine);
  l.text = text;
  return l;
}

}  // namespace

// A final newline adds no empty line, so "a" and "a\n" both give one line, and an empty text gives
// none. One trailing carriage return is dropped per line, so CRLF and LF texts compare equal.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    lines.emplace_back(piece);
    start = end + 1;
  }
  return lines;
}

std::vector<Line> diff(std::string_view oldText, std::string_view newText) {
  const std::vector<std::string> a = splitLines(oldText);
  const std::vector<std::string> b = splitLines(newText);
  const size_t m = a.size();
  const size_t n = b.size();
  size_t p = 0;
  while (p < m && p < n && a[p] == b[p]) ++p;
  // The bounds m - p and n - p keep the common end from overlapping the common start. For two
  // equal lines against three of the same, p is 2 and s must stay 0, which leaves one added line.
  size_t s = 0;
  while (s < m - p && s < n - p && a[m - 1 - s] == b[n - 1 - s]) ++s;
  const size_t h = m - p - s;
  const size_t d = n - p - s;

  std::vector<Line> out;
  out.reserve(m + n);
  for (size_t k = 0; k < p; ++k) out.push_back(lineOf(kSame, k + 1, k + 1, a[k]));

  // The extra row and column count towards the limit: middles of 1999 by 1999 lines need 2000 *
  // 2000 = 4000000 cells and are still compared exactly, while 2000 by 1999 are not.
  const bool exact = h > 0 && d > 0 && h <= kDiffSide && d <= kDiffSide &&
                     static_cast<uint64_t>(h + 1) * static_cast<uint64_t>(d + 1) <= kDiffCells;
  if (exact) {
    const size_t w = d + 1;
    // Cell (x, y) holds the length of the longest common subsequence of the old middle from x and
    // the new middle from y. The last row and column stay 0 as the base, and the fill runs
    // backwards because a cell needs its neighbours at x + 1 and y + 1.
    std::vector<uint16_t> table((h + 1) * w, 0);
    auto at = [&](size_t x, size_t y) -> uint16_t& { return table[x * w + y]; };
    for (size_t x = h; x-- > 0;)
      for (size_t y = d; y-- > 0;)
        at(x, y) = a[p + x] == b[p + y] ? static_cast<uint16_t>(at(x + 1, y + 1) + 1)
                                        : std::max(at(x + 1, y), at(x, y + 1));
    std::vector<size_t> removed;
    std::vector<size_t> added;
    // Holds back a changed stretch so that all its removed lines come out before its added ones.
    // sideBySide pairs rows by that order.
    auto flush = [&] {
      for (size_t i : removed) out.push_back(lineOf(kRemovedLine, p + i + 1, 0, a[p + i]));
      for (size_t i : added) out.push_back(lineOf(kAddedLine, 0, p + i + 1, b[p + i]));
      removed.clear();
      added.clear();
    };
    size_t x = 0;
    size_t y = 0;
    // Walks the table from the front, and a tie favours removal. For old a, b and new b, c, cell
    // (1, 0) is 1 and cell (0, 1) is 0, so a is removed, b is kept and c is added.
    while (x < h || y < d) {
      if (x < h && y < d && a[p + x] == b[p + y]) {
        flush();
        out.push_back(lineOf(kSame, p + x + 1, p + y + 1, a[p + x]));
        ++x;
        ++y;
      } else if (y == d || (x < h && at(x + 1, y) >= at(x, y + 1))) {
        removed.push_back(x++);
      } else {
        added.push_back(y++);
      }
    }
    // A changed stretch at the very end has no equal line after it to flush it.
    flush();
  } else {
    // Also taken when one middle is empty, where the other is purely removed or purely added.
    for (size_t i = 0; i < h; ++i) out.push_back(lineOf(kRemovedLine, p + i + 1, 0, a[p + i]));
    for (size_t i = 0; i < d; ++i) out.push_back(lineOf(kAddedLine, 0, p + i + 1, b[p + i]));
  }

  for (size_t k = 0; k < s; ++k) out.push_back(lineOf(kSame, m - s + k + 1, n - s + k + 1, a[m - s + k]));
  return out;
}

void counts(const std::vector<Line>& lines, int* added, int* removed) {
  int plus = 0;
  int minus = 0;
  for (const Line& l : lines) {
    if (l.kind == kAddedLine) ++plus;
    if (l.kind == kRemovedLine) ++minus;
  }
  if (added != nullptr) *added = plus;
  if (removed != nullptr) *removed = minus;
}

// Keeps the given number of lines on both sides of each change. With 10 lines, a change at index 5
// and a context of 1, indexes 4 to 6 stay and folds of 4 and 3 lines surround them. Lists without
// a change become one fold.
std::vector<Line> folded(const std::vector<Line>& lines, unsigned context) {
  std::vector<uint8_t> kept(lines.size(), 0);
  for (size_t j = 0; j < lines.size(); ++j) {
    if (lines[j].kind == kSame) continue;
    const size_t from = j >= context ? j - context : 0;
    const size_t to = std::min(lines.size() - 1, j + static_cast<size_t>(context));
    for (size_t k = from; k <= to; ++k) kept[k] = 1;
  }
  std::vector<Line> out;
  size_t run = 0;
  auto fold = [&] {
    if (run == 0) return;
    Line f;
    f.kind = kFold;
    f.oldLine = static_cast<int32_t>(run);
    out.push_back(std::move(f));
    run = 0;
  };
  for (size_t j = 0; j < lines.size(); ++j) {
    if (kept[j] != 0 || lines[j].kind != kSame) {
      fold();
      out.push_back(lines[j]);
    } else {
      ++run;
    }
  }
  fold();
  return out;
}

std::vector<SideRow> sideBySide(const std::vector<Line>& lines) {
  std::vector<SideRow> rows;
  size_t j = 0;
  while (j < lines.size()) {
    const Line& l = lines[j];
    if (l.kind == kSame || l.kind == kFold) {
      SideRow r;
      r.kind = l.kind == kSame ? kSideSame : kSideFold;
      r.leftLine = l.oldLine;
      if (l.kind == kSame) {
        r.rightLine = l.newLine;
        r.leftText = l.text;
        r.rightText = l.text;
      }
      rows.push_back(std::move(r));
      ++j;
      continue;
    }
    const size_t removedFrom = j;
    while (j < lines.size() && lines[j].kind == kRemovedLine) ++j;
    const size_t addedFrom = j;
    while (j < lines.size() && lines[j].kind == kAddedLine) ++j;
    const size_t removedCount = addedFrom - removedFrom;
    const size_t addedCount = j - addedFrom;
    for (size_t k = 0; k < std::max(removedCount, addedCount); ++k) {
      SideRow r;
      r.kind = kSideChange;
      if (k < removedCount) {
        r.leftLine = lines[removedFrom + k].oldLine;
        r.leftText = lines[removedFrom + k].text;
      }
      if (k < addedCount) {
        r.rightLine = lines[addedFrom + k].newLine;
        r.rightText = lines[addedFrom + k].text;
      }
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

}  // namespace tvu::origin
