// Which parts of an edited text the edit left alone, found without a table
// over the whole text: the common start and end first; where what lies
// between still holds bytes shown as something else, its lines are matched
// (lines unique to both sides anchor the rest, changed stretches of equal
// length pair line by line, lines moved whole are found by their text); and
// inside a changed line its U+FFFD are matched in order, or by a shortest
// edit of bounded work.
#include "editor/base/kept_bytes.h"

#include <algorithm>
#include <unordered_map>

#include "editor/base/line_breaks.h"
#include "script/values/utf8_form.h"

namespace tvu {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// Unique lines split a changed stretch at most this deep; below, its lines
// are only matched whole.
constexpr int kAnchorDepth = 8;
// A changed line's shortest edit stops past this many steps (edit distance
// times length) or this edit distance; its U+FFFD are then matched in order
// when both sides hold as many, else written anew.
constexpr uint64_t kLineEditWork = uint64_t{1} << 22;
constexpr size_t kLineEditDistance = 512;

// A stretch of a file not shown as its own bytes: a sequence that is not
// UTF-8 (shown as U+FFFD), a CR LF or a lone CR (a line feed) or a control
// byte (nothing). Offsets into the shown text and into the file.
struct Odd {
  size_t shownAt;
  size_t shownEnd;
  size_t rawAt;
  size_t rawEnd;
};

// Calls plain(at, end) for bytes shown as themselves and odd(at, end, shown)
// for the others, in order.
template <typename Plain, typename Other>
void walkShown(std::string_view raw, Plain&& plain, Other&& odd) {
  for (size_t i = 0; i < raw.size();) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x80) {
      size_t length = 0;
      if (tavlo_script::decode_utf8(raw, i, &length) == tavlo_script::kNotUtf8) {
        length = std::max<size_t>(length, 1);
        odd(i, i + length, kReplacement);
      } else {
        plain(i, i + length);
      }
      i += length;
    } else if (c == '\r') {
      const size_t end = i + 1 < raw.size() && raw[i + 1] == '\n' ? i + 2 : i + 1;
      odd(i, end, std::string_view("\n"));
      i = end;
    } else if (c == '\t' || c == '\n' || (c >= 0x20 && c != 0x7F)) {
      // A run of such bytes at once: most of a script is one.
      size_t end = i + 1;
      while (end < raw.size()) {
        const auto next = static_cast<unsigned char>(raw[end]);
        if (next >= 0x80 || next == 0x7F || (next < 0x20 && next != '\t' && next != '\n')) break;
        ++end;
      }
      plain(i, end);
      i = end;
    } else {
      odd(i, i + 1, std::string_view());
      ++i;
    }
  }
}

// A file's shown text with its odd stretches, and where each shown offset
// lies in the file.
class Shown {
 public:
  explicit Shown(std::string_view raw) : raw_(raw) {
    text.reserve(raw.size());
    size_t run = 0;
    size_t runEnd = 0;
    walkShown(
        raw,
        [&](size_t at, size_t end) {
          if (at != runEnd) run = at;
          runEnd = end;
        },
        [&](size_t at, size_t end, std::string_view shown) {
          if (runEnd > run) text.append(raw.substr(run, runEnd - run));
          run = runEnd = end;
          odd.push_back({text.size(), text.size() + shown.size(), at, end});
          text += shown;
        });
    if (runEnd > run) text.append(raw.substr(run, runEnd - run));
  }

  // Where the shown offset `at` (not inside an odd stretch) starts in the
  // file, before the control bytes there: they go with what follows them.
  size_t rawStart(size_t at) const {
    const size_t k = before(at);
    if (k == 0) return at;
    const Odd& o = odd[k - 1];
    return o.rawEnd + (at - o.shownEnd);
  }
  // The end in the file of a part ending at `at`: the end of the file for the
  // end of the text, so that control bytes closing the file stay.
  size_t rawEnd(size_t at) const { return at == text.size() ? raw_.size() : rawStart(at); }
  // `at` moved back, or on, out of an odd stretch it lies inside.
  size_t startOf(size_t at) const {
    const size_t k = before(at);
    return k > 0 && odd[k - 1].shownEnd > at ? odd[k - 1].shownAt : at;
  }
  size_t endOf(size_t at) const {
    const size_t k = before(at);
    return k > 0 && odd[k - 1].shownEnd > at ? odd[k - 1].shownEnd : at;
  }
  // Whether [at, end) holds an odd stretch, or the control bytes before its first character.
  bool holdsOdd(size_t at, size_t end) const {
    const size_t k = before(at);
    return k < odd.size() && odd[k].shownAt < end;
  }

  std::string text;
  std::vector<Odd> odd;

 private:
  // How many odd stretches start before `at`.
  size_t before(size_t at) const {
    return static_cast<size_t>(
        std::lower_bound(odd.begin(), odd.end(), at, [](const Odd& o, size_t value) { return o.shownAt < value; }) -
        odd.begin());
  }

  std::string_view raw_;
};

// A part of the shown text, [shownAt, shownEnd), that stands unchanged at textAt in the new text.
struct Kept {
  size_t shownAt;
  size_t shownEnd;
  size_t textAt;
};

struct Span {
  size_t at;
  size_t end;
};

class Aligner {
 public:
  Aligner(const Shown& shown, std::string_view text, size_t editEnd)
      : shown_(shown), s_(shown.text), t_(text), editEnd_(editEnd) {}

  std::vector<Kept> run() {
    stretch(0, s_.size(), 0, t_.size(), true);
    std::sort(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.textAt < b.textAt; });
    return std::move(kept_);
  }

 private:
  void keep(size_t at, size_t end, size_t textAt) {
    if (end > at) kept_.push_back({at, end, textAt});
  }

  // S[a0, a1) became T[b0, b1): their common start and end are kept; what lies
  // between is matched further only where it holds odd stretches.
  // Whether every odd stretch between was matched or the work gave up.
  bool stretch(size_t a0, size_t a1, size_t b0, size_t b1, bool byLines) {
    const size_t shortest = std::min(a1 - a0, b1 - b0);
    size_t head = 0;
    while (head < shortest && s_[a0 + head] == t_[b0 + head]) ++head;
    size_t tail = 0;
    while (tail < shortest - head && s_[a1 - 1 - tail] == t_[b1 - 1 - tail]) ++tail;
    if (a0 == 0 && b0 == 0 && byLines) {
      const size_t removed = a1 - head - tail;
      head = whereTheEditEnded(head, removed, b1 - head - tail);
      tail = a1 - head - removed;
    }
    size_t m0 = shown_.startOf(a0 + head);
    size_t m1 = shown_.endOf(a1 - tail);
    // Nothing to match between: no odd stretch there, or all of it deleted.
    if (!shown_.holdsOdd(m0, m1) || b1 - (a1 - m1) == b0 + (m0 - a0)) {
      keep(a0, m0, b0);
      keep(m1, a1, b1 - (a1 - m1));
      return true;
    }
    if (byLines) {
      // Whole lines: the common start and end end where a line does.
      while (m0 > a0 && s_[m0 - 1] != '\n') --m0;
      while (m1 < a1 && (m1 == 0 || s_[m1 - 1] != '\n')) ++m1;
    }
    const size_t n0 = b0 + (m0 - a0);
    const size_t n1 = b1 - (a1 - m1);
    keep(a0, m0, b0);
    const bool matched = byLines ? (lines(m0, m1, n0, n1), true) : changedLines(m0, m1, n0, n1);
    keep(m1, a1, n1);
    return matched;
  }

  // Where a lone deletion (or insertion) after `head` equal bytes starts,
  // moved back to end at the caret where it may stand there as well.
  size_t whereTheEditEnded(size_t head, size_t removed, size_t added) const {
    if ((removed != 0) == (added != 0) || editEnd_ > t_.size()) return head;
    const std::string_view longer = removed != 0 ? s_ : t_;
    const size_t length = removed + added;
    if (removed == 0 && editEnd_ < length) return head;
    const size_t at = removed != 0 ? editEnd_ : editEnd_ - length;
    if (at >= head) return head;
    for (size_t k = head; k > at; --k) {
      if (longer[k - 1] != longer[k - 1 + length]) return head;
    }
    return at;
  }

  static std::vector<Span> split(std::string_view text, size_t at, size_t end) {
    std::vector<Span> lines;
    while (at < end) {
      const size_t feed = text.find('\n', at);
      const size_t next = feed == std::string_view::npos || feed >= end ? end : feed + 1;
      lines.push_back({at, next});
      at = next;
    }
    return lines;
  }
  std::string_view oldLine(size_t i) const { return s_.substr(old_[i].at, old_[i].end - old_[i].at); }
  std::string_view newLine(size_t j) const { return t_.substr(new_[j].at, new_[j].end - new_[j].at); }

  void lines(size_t m0, size_t m1, size_t n0, size_t n1) {
    old_ = split(s_, m0, m1);
    new_ = split(t_, n0, n1);
    oldTaken_.assign(old_.size(), false);
    newTaken_.assign(new_.size(), false);
    alignLines(0, old_.size(), 0, new_.size(), 0);
    movedLines();
  }

  void matchLines(size_t i, size_t j) {
    keep(old_[i].at, old_[i].end, new_[j].at);
    oldTaken_[i] = newTaken_[j] = true;
  }

  void alignLines(size_t i0, size_t i1, size_t j0, size_t j1, int depth) {
    while (i0 < i1 && j0 < j1 && oldLine(i0) == newLine(j0)) matchLines(i0++, j0++);
    while (i0 < i1 && j0 < j1 && oldLine(i1 - 1) == newLine(j1 - 1)) matchLines(--i1, --j1);
    if (i0 == i1 || j0 == j1) return;
    const std::vector<std::pair<size_t, size_t>> anchors =
        depth < kAnchorDepth ? uniqueAnchors(i0, i1, j0, j1) : std::vector<std::pair<size_t, size_t>>{};
    if (!anchors.empty()) {
      for (const auto& [i, j] : anchors) {
        alignLines(i0, i, j0, j, depth + 1);
        matchLines(i, j);
        i0 = i + 1;
        j0 = j + 1;
      }
      alignLines(i0, i1, j0, j1, depth + 1);
    } else if (i1 - i0 == j1 - j0) {
      // As many lines on both sides and none in common (a replacement on
      // every line, or its undoing): line by line.
      for (size_t k = 0; k < i1 - i0; ++k) {
        stretch(old_[i0 + k].at, old_[i0 + k].end, new_[j0 + k].at, new_[j0 + k].end, false);
        oldTaken_[i0 + k] = newTaken_[j0 + k] = true;
      }
    } else if (stretch(old_[i0].at, old_[i1 - 1].end, new_[j0].at, new_[j1 - 1].end, false)) {
      // Lines split or joined: the stretch as one.
      std::fill(oldTaken_.begin() + static_cast<std::ptrdiff_t>(i0), oldTaken_.begin() + static_cast<std::ptrdiff_t>(i1), true);
      std::fill(newTaken_.begin() + static_cast<std::ptrdiff_t>(j0), newTaken_.begin() + static_cast<std::ptrdiff_t>(j1), true);
    }
  }

  // Lines that occur once on each side, the longest run of them in the same order on both.
  std::vector<std::pair<size_t, size_t>> uniqueAnchors(size_t i0, size_t i1, size_t j0, size_t j1) const {
    struct Seen {
      size_t oldCount = 0;
      size_t newCount = 0;
      size_t oldAt = 0;
      size_t newAt = 0;
    };
    std::unordered_map<std::string_view, Seen> seen;
    for (size_t i = i0; i < i1; ++i) {
      Seen& entry = seen[oldLine(i)];
      ++entry.oldCount;
      entry.oldAt = i;
    }
    for (size_t j = j0; j < j1; ++j) {
      const auto found = seen.find(newLine(j));
      if (found == seen.end()) continue;
      ++found->second.newCount;
      found->second.newAt = j;
    }
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = i0; i < i1; ++i) {
      const Seen& entry = seen.at(oldLine(i));
      if (entry.oldCount == 1 && entry.newCount == 1) pairs.emplace_back(i, entry.newAt);
    }
    // The longest increasing run of new indices, by patience sorting.
    std::vector<size_t> tops;
    std::vector<size_t> below(pairs.size(), pairs.size());
    for (size_t p = 0; p < pairs.size(); ++p) {
      const auto pile = std::lower_bound(tops.begin(), tops.end(), pairs[p].second,
                                         [&pairs](size_t top, size_t value) { return pairs[top].second < value; });
      if (pile != tops.begin()) below[p] = *(pile - 1);
      if (pile == tops.end()) {
        tops.push_back(p);
      } else {
        *pile = p;
      }
    }
    std::vector<std::pair<size_t, size_t>> run;
    for (size_t p = tops.empty() ? pairs.size() : tops.back(); p < pairs.size(); p = below[p]) run.push_back(pairs[p]);
    std::reverse(run.begin(), run.end());
    return run;
  }

  // A line that holds odd stretches and went elsewhere whole keeps its bytes there.
  void movedLines() {
    std::unordered_map<std::string_view, std::vector<size_t>> gone;
    for (size_t i = old_.size(); i-- > 0;) {
      if (!oldTaken_[i] && shown_.holdsOdd(old_[i].at, old_[i].end)) gone[oldLine(i)].push_back(i);
    }
    for (size_t j = 0; j < new_.size(); ++j) {
      if (newTaken_[j]) continue;
      const auto found = gone.find(newLine(j));
      if (found == gone.end() || found->second.empty()) continue;
      matchLines(found->second.back(), j);
      found->second.pop_back();
    }
  }

  // Inside a changed line, or a few lines split or joined.
  bool changedLines(size_t m0, size_t m1, size_t n0, size_t n1) {
    if (shortestEdit(m0, m1, n0, n1)) return true;
    const std::vector<size_t> before = replacements(s_, m0, m1);
    const std::vector<size_t> after = replacements(t_, n0, n1);
    if (before.size() != after.size()) return false;
    for (size_t k = 0; k < before.size(); ++k) keep(before[k], before[k] + kReplacement.size(), after[k]);
    return true;
  }

  static std::vector<size_t> replacements(std::string_view text, size_t at, size_t end) {
    std::vector<size_t> found;
    for (size_t k = text.find(kReplacement, at); k != std::string_view::npos && k + kReplacement.size() <= end;
         k = text.find(kReplacement, k + kReplacement.size())) {
      found.push_back(k);
    }
    return found;
  }

  // Myers' greedy shortest edit between S[m0, m1) and T[n0, n1); its common
  // runs are kept. False, keeping nothing, past the work it may take.
  bool shortestEdit(size_t m0, size_t m1, size_t n0, size_t n1) {
    const auto n = static_cast<std::ptrdiff_t>(m1 - m0);
    const auto m = static_cast<std::ptrdiff_t>(n1 - n0);
    const auto limit = static_cast<std::ptrdiff_t>(std::min<size_t>(kLineEditDistance, static_cast<size_t>(n + m)));
    const std::ptrdiff_t width = 2 * limit + 3;
    std::vector<std::ptrdiff_t> v(static_cast<size_t>(width), 0);
    std::vector<std::vector<std::ptrdiff_t>> trace;
    const auto at = [limit](std::ptrdiff_t k) { return static_cast<size_t>(k + limit + 1); };
    for (std::ptrdiff_t d = 0; d <= limit; ++d) {
      if (static_cast<uint64_t>(d) * static_cast<uint64_t>(n + m) > kLineEditWork) return false;
      trace.push_back(v);
      for (std::ptrdiff_t k = -d; k <= d; k += 2) {
        std::ptrdiff_t x = k == -d || (k != d && v[at(k - 1)] < v[at(k + 1)]) ? v[at(k + 1)] : v[at(k - 1)] + 1;
        std::ptrdiff_t y = x - k;
        while (x < n && y < m && s_[m0 + static_cast<size_t>(x)] == t_[n0 + static_cast<size_t>(y)]) ++x, ++y;
        v[at(k)] = x;
        if (x >= n && y >= m) {
          keepPath(trace, m0, n0, n, m, at);
          return true;
        }
      }
    }
    return false;
  }

  template <typename At>
  void keepPath(const std::vector<std::vector<std::ptrdiff_t>>& trace, size_t m0, size_t n0, std::ptrdiff_t x,
                std::ptrdiff_t y, At at) {
    for (auto d = static_cast<std::ptrdiff_t>(trace.size()) - 1; d >= 0; --d) {
      const std::vector<std::ptrdiff_t>& v = trace[static_cast<size_t>(d)];
      const std::ptrdiff_t k = x - y;
      const std::ptrdiff_t from = k == -d || (k != d && v[at(k - 1)] < v[at(k + 1)]) ? k + 1 : k - 1;
      const std::ptrdiff_t fromX = v[at(from)];
      const std::ptrdiff_t fromY = fromX - from;
      const std::ptrdiff_t common = std::min(x - fromX, y - std::max<std::ptrdiff_t>(fromY, 0));
      if (common > 0) {
        // The run ends where the walk stood; its ends moved out of any odd stretch they cut.
        const size_t end = m0 + static_cast<size_t>(x);
        const size_t start = end - static_cast<size_t>(common);
        const size_t keptStart = shown_.endOf(start);
        const size_t keptEnd = shown_.startOf(end);
        if (keptEnd > keptStart) keep(keptStart, keptEnd, n0 + static_cast<size_t>(y) - (end - keptStart));
      }
      x = fromX;
      y = fromY;
    }
  }

  const Shown& shown_;
  std::string_view s_;
  std::string_view t_;
  size_t editEnd_;
  std::vector<Kept> kept_;
  std::vector<Span> old_;
  std::vector<Span> new_;
  std::vector<bool> oldTaken_;
  std::vector<bool> newTaken_;
};

void appendWritten(std::vector<uint8_t>& out, std::string_view text, std::string_view lineBreak) {
  for (size_t at = 0; at < text.size();) {
    const size_t feed = std::min(text.find('\n', at), text.size());
    out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(feed));
    if (feed < text.size()) out.insert(out.end(), lineBreak.begin(), lineBreak.end());
    at = feed + 1;
  }
}

}  // namespace

std::string shownScriptText(std::string_view bytes) { return Shown(bytes).text; }

std::vector<uint8_t> keptBytes(std::string_view was, std::string_view text, size_t editEnd) {
  const Shown shown(was);
  if (shown.text == text) return {was.begin(), was.end()};
  std::vector<uint8_t> out;
  out.reserve(std::max(was.size(), text.size()));
  if (shown.odd.empty()) {
    out.assign(text.begin(), text.end());
    return out;
  }
  const std::string_view lineBreak = commonLineBreak(was);
  size_t written = 0;
  for (const Kept& part : Aligner(shown, text, editEnd).run()) {
    appendWritten(out, text.substr(written, part.textAt - written), lineBreak);
    const size_t from = shown.rawStart(part.shownAt);
    const size_t to = shown.rawEnd(part.shownEnd);
    out.insert(out.end(), was.begin() + static_cast<std::ptrdiff_t>(from), was.begin() + static_cast<std::ptrdiff_t>(to));
    written = part.textAt + (part.shownEnd - part.shownAt);
  }
  appendWritten(out, text.substr(written), lineBreak);
  return out;
}

}  // namespace tvu
