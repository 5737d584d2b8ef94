// Any bytes cut at their first NUL into an old and a new text, diffed line by
// line: every line of both texts appears once, in order, the counts agree with
// the rows, and folding and pairing keep every changed line.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/settings/origin.h"

using namespace tvu::origin;

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find('\0');
  const std::string_view oldText = all.substr(0, cut);
  const std::string_view newText = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  const std::vector<std::string> a = splitLines(oldText);
  const std::vector<std::string> b = splitLines(newText);
  const std::vector<Line> lines = diff(oldText, newText);

  // Old lines are the same and removed rows, new lines the same and added rows, each in order.
  size_t nextOld = 0;
  size_t nextNew = 0;
  int added = 0;
  int removed = 0;
  for (const Line& l : lines) {
    if (l.kind == kSame || l.kind == kRemovedLine) {
      require(static_cast<size_t>(l.oldLine) == nextOld + 1 && a[nextOld] == l.text);
      ++nextOld;
    }
    if (l.kind == kSame || l.kind == kAddedLine) {
      require(static_cast<size_t>(l.newLine) == nextNew + 1 && b[nextNew] == l.text);
      ++nextNew;
    }
    require(l.kind != kFold);
    if (l.kind == kAddedLine) ++added;
    if (l.kind == kRemovedLine) ++removed;
  }
  require(nextOld == a.size() && nextNew == b.size());
  int countedAdded = -1;
  int countedRemoved = -1;
  counts(lines, &countedAdded, &countedRemoved);
  require(countedAdded == added && countedRemoved == removed);

  // Folding with context 3 keeps every changed line and hides exactly the rest.
  const std::vector<Line> shown = folded(lines, 3);
  size_t kept = 0;
  for (const Line& l : shown) kept += l.kind == kFold ? static_cast<size_t>(l.oldLine) : 1;
  require(kept == lines.size());
  int shownAdded = -1;
  int shownRemoved = -1;
  counts(shown, &shownAdded, &shownRemoved);
  require(shownAdded == added && shownRemoved == removed);

  // Pairing never drops a changed line.
  size_t left = 0;
  size_t right = 0;
  for (const SideRow& r : sideBySide(shown)) {
    if (r.kind == kSideChange) {
      left += r.leftLine != 0 ? 1 : 0;
      right += r.rightLine != 0 ? 1 : 0;
    }
  }
  require(left == static_cast<size_t>(removed) && right == static_cast<size_t>(added));
  return 0;
}
