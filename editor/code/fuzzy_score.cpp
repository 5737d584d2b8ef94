// Scoring typed queries against names, and the closest name to a misspelt one.
#include <algorithm>
#include <vector>

#include "editor/code/navigation.h"

namespace tvu::code {
namespace {

// Scores how well a typed query fits a name, and picks the nearest known name for a misspelt one.
// The score tries an equal, leading, contained and then scattered match and returns at the first
// that fits, with a bonus for short names; 0 means no match. The closest name is chosen by edit
// distance, and the score, taken in both directions, only settles ties. Both ignore ASCII case and
// compare bytes.
constexpr int32_t kEqualScore = 1000;
constexpr int32_t kPrefixScore = 800;
constexpr int32_t kContainsScore = 600;
constexpr int32_t kSubsequenceScore = 400;
constexpr int32_t kShortBonusLength = 50;
constexpr int32_t kEarlyMatch = 20;   // a match among the first characters
constexpr size_t kEarlyPositions = 3;
constexpr int32_t kRunStep = 10;      // a match right after the previous one

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Optimal string alignment distance, in bytes.
size_t osa_distance(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<size_t> d((n + 1) * (m + 1));
  // Cell (i, j) holds the distance between the first i bytes of a and the first j bytes of b, row
  // after row in one vector.
  const auto at = [&](size_t i, size_t j) -> size_t& { return d[i * (m + 1) + j]; };
  for (size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (size_t j = 0; j <= m; ++j) at(0, j) = j;
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      size_t v = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      // Two swapped neighbours cost one step instead of two: "pirnt" is 1 from "print".
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, at(i - 2, j - 2) + 1);
      at(i, j) = v;
    }
  }
  return at(n, m);
}

constexpr size_t kContainedLength = 3;

}  // namespace

int32_t fuzzy_score(std::string_view query, std::string_view candidate) {
  // An empty query matches every name equally.
  if (query.empty()) return 1;
  // Compared through ASCII case folding in place: the score runs once per name
  // of every ranked list, so it takes no copies.
  const auto same = [&](size_t qi, size_t ci) { return fold(query[qi]) == fold(candidate[ci]); };
  const size_t n = query.size();
  const size_t m = candidate.size();
  // A name of 8 bytes gets 42; from 50 bytes on it is 0. The length is capped before the cast, so
  // a huge one cannot overflow.
  const int32_t bonus =
      std::max<int32_t>(kShortBonusLength - static_cast<int32_t>(std::min<size_t>(m, kShortBonusLength)), 0);
  const auto matches_at = [&](size_t at) {
    for (size_t i = 0; i < n; ++i) {
      if (!same(i, at + i)) return false;
    }
    return true;
  };
  // The length test comes first, since matches_at reads n bytes without checking. "pos" in
  // "position" scores 800 + 42.
  if (n <= m && matches_at(0)) return n == m ? kEqualScore : bonus + kPrefixScore;
  for (size_t at = 1; n <= m && at + n <= m; ++at) {
    if (matches_at(at)) return bonus + kContainsScore;
  }
  size_t qi = 0;
  int32_t earned = 0;
  int32_t streak = 0;
  size_t previous = 0;
  bool any = false;
  for (size_t j = 0; j < m && qi < n; ++j) {
    if (!same(qi, j)) continue;
    if (j < kEarlyPositions) earned += kEarlyMatch;
    // The first match counts as a run only at the name's very start. "gn" in "get_node": "g" earns
    // 20 + 10, "n" earns nothing, so the score is 42 + 400 + 30 = 472.
    const bool follows = any ? j == previous + 1 : j == 0;
    if (follows) {
      // Each further match in a run earns 10 more than the one before: 10, 20, 30.
      earned += kRunStep + kRunStep * streak;
      ++streak;
    } else {
      streak = 0;
    }
    previous = j;
    any = true;
    ++qi;
  }
  // Query characters left over mean the name does not hold them all in order.
  return qi == n ? bonus + kSubsequenceScore + earned : 0;
}

std::string closest_name(std::string_view name, const std::vector<std::string>& candidates) {
  if (name.empty()) return {};
  const std::string n = lower(name);
  // A third of the length may be wrong, but at least one byte: 5 letters allow 1, 9 allow 3.
  const size_t threshold = std::max<size_t>(1, n.size() / 3);
  const std::string* best = nullptr;
  size_t best_distance = 0;
  int32_t best_tie = 0;
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::string c = lower(candidate);
    // Equal but for case ends the search and gives the candidate's own spelling.
    if (c == n) return candidate;
    const size_t d = osa_distance(n, c);
    const bool contained = n.size() >= kContainedLength && c.size() >= kContainedLength &&
                           (n.find(c) != std::string::npos || c.find(n) != std::string::npos);
    if (d > threshold && !contained) continue;
    // A distance as long as the longer name means nothing lines up. Without this, "a" would
    // suggest "b", as 1 is within the threshold.
    if (d >= std::max(n.size(), c.size())) continue;
    // A name let in only by containment counts as being at the threshold, so it cannot beat a
    // closer one.
    const size_t effective = d > threshold ? threshold : d;
    // Scored both ways, because the misspelt name may be the longer or the shorter one. On a full
    // tie the earlier candidate stays.
    const int32_t tie = std::max(fuzzy_score(name, candidate), fuzzy_score(candidate, name));
    if (!best || effective < best_distance || (effective == best_distance && tie > best_tie)) {
      best = &candidate;
      best_distance = effective;
      best_tie = tie;
    }
  }
  return best ? *best : std::string();
}

}  // namespace tvu::code
