#include "script/vm/text_search.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tavlo_script::detail {

namespace {

// How many bytes the plain scan may compare beyond what it has passed over before
// the search changes to the method that never looks at a byte twice.
constexpr std::size_t kPlainAllowance = 256;

bool plain_search_too_costly(std::size_t compared, std::size_t passed, std::size_t needle) {
  return compared > 4 * passed + 2 * needle + kPlainAllowance;
}

// Matched prefix lengths of the needle read forwards (or backwards when reversed).
std::vector<std::uint32_t> prefix_table(std::string_view needle, bool reversed) {
  const std::size_t m = needle.size();
  auto at = [&](std::size_t k) { return reversed ? needle[m - 1 - k] : needle[k]; };
  std::vector<std::uint32_t> table(m, 0);
  std::uint32_t k = 0;
  for (std::size_t q = 1; q < m; ++q) {
    while (k > 0 && at(q) != at(k)) k = table[k - 1];
    if (at(q) == at(k)) ++k;
    table[q] = k;
  }
  return table;
}

// First match starting at or after `from`.
std::size_t kmp_forward(std::string_view text, std::string_view needle, std::size_t from) {
  const std::vector<std::uint32_t> table = prefix_table(needle, false);
  const std::size_t m = needle.size();
  std::size_t matched = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    while (matched > 0 && text[i] != needle[matched]) matched = table[matched - 1];
    if (text[i] == needle[matched] && ++matched == m) return i + 1 - m;
  }
  return kTextNotFound;
}

// Last match starting before `limit`, reading the text from the right.
std::size_t kmp_backward(std::string_view text, std::string_view needle, std::size_t limit) {
  const std::vector<std::uint32_t> table = prefix_table(needle, true);
  const std::size_t m = needle.size();
  std::size_t matched = 0;
  for (std::size_t q = limit - 1 + m; q-- > 0;) {
    while (matched > 0 && text[q] != needle[m - 1 - matched]) matched = table[matched - 1];
    if (text[q] == needle[m - 1 - matched] && ++matched == m) return q;
  }
  return kTextNotFound;
}

// Bytes of the needle after its first that agree with the text at `at`.
std::size_t agreeing_tail(const char* at, std::string_view needle) {
  std::size_t k = 1;
  while (k < needle.size() && at[k] == needle[k]) ++k;
  return k;
}

}  // namespace

std::size_t find_text(std::string_view text, std::string_view needle, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t m = needle.size();
  if (from > n || m > n - from) return kTextNotFound;
  if (m == 0) return from;
  const char* base = text.data();
  const std::size_t last = n - m;
  std::size_t compared = 0;
  for (std::size_t i = from; i <= last; ++i) {
    const void* hit = std::memchr(base + i, needle[0], last - i + 1);
    if (!hit) return kTextNotFound;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    const std::size_t agreed = agreeing_tail(base + i, needle);
    if (agreed == m) return i;
    compared += agreed;
    if (plain_search_too_costly(compared, i - from, m)) return kmp_forward(text, needle, i + 1);
  }
  return kTextNotFound;
}

std::size_t rfind_text(std::string_view text, std::string_view needle, std::size_t end) {
  if (end > text.size()) end = text.size();
  const std::size_t m = needle.size();
  if (m > end) return kTextNotFound;
  if (m == 0) return end;
  const char* base = text.data();
  std::size_t compared = 0;
  const std::size_t first_candidate = end - m;
  for (std::size_t i = first_candidate + 1; i > 0;) {
    // string_view's rfind rather than GNU memrchr, which not every C library has.
    const std::size_t hit = std::string_view(base, i).rfind(needle[0]);
    if (hit == std::string_view::npos) return kTextNotFound;
    i = hit;
    const std::size_t agreed = agreeing_tail(base + i, needle);
    if (agreed == m) return i;
    compared += agreed;
    if (plain_search_too_costly(compared, first_candidate - i, m)) {
      return i == 0 ? kTextNotFound : kmp_backward(text, needle, i);
    }
  }
  return kTextNotFound;
}

}  // namespace tavlo_script::detail
