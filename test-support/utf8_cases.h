// The byte strings every UTF-8 reader is tested on, with the code point each
// starts with and how many bytes that takes: where no code point starts, U+FFFD
// over the longest start of a sequence the bytes hold, at least one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_test {

inline constexpr std::uint32_t kReplaced = 0xFFFD;

struct Utf8Case {
  std::string_view name;
  std::string_view bytes;
  std::uint32_t codePoint;
  std::size_t length;
};

inline constexpr Utf8Case kUtf8Cases[] = {
    {"ascii", "A", 'A', 1},
    {"two bytes", "\xC3\xA9", 0xE9, 2},
    {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
    {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
    {"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"overlong two-byte", "\xC0\xAF", kReplaced, 1},
    {"overlong three-byte", "\xE0\x80\xAF", kReplaced, 1},
    {"lone continuation", "\x80", kReplaced, 1},
    {"cut at the end", "\xE2\x82", kReplaced, 2},
    {"cut by a letter", "\xF0\x9F\x98" "A", kReplaced, 3},
    {"surrogate", "\xED\xA0\x80", kReplaced, 1},
    {"past U+10FFFF", "\xF4\x90\x80\x80", kReplaced, 1},
    {"no lead", "\xFF", kReplaced, 1},
};

// The case's bytes with `after` behind them.
inline std::string utf8CaseFollowedBy(const Utf8Case& c, std::string_view after) {
  std::string text(c.bytes);
  text += after;
  return text;
}

// For readers that give only a text's code points: `read` of the case's bytes
// starts with its code point, its first `length` bytes read as that one code
// point alone, and the rest reads as everything after the first.
template <typename Read>
void expectReadsCaseAsSequence(const Utf8Case& c, Read read, std::vector<std::string>& failures) {
  const std::vector<std::uint32_t> whole = read(c.bytes);
  const std::vector<std::uint32_t> first = read(c.bytes.substr(0, c.length));
  const std::vector<std::uint32_t> rest = read(c.bytes.substr(c.length));
  if (whole.empty() || whole[0] != c.codePoint) failures.push_back(std::string(c.name) + ": first code point");
  if (first != std::vector<std::uint32_t>{c.codePoint}) failures.push_back(std::string(c.name) + ": its length");
  if (whole.size() != rest.size() + 1) failures.push_back(std::string(c.name) + ": what follows it");
}

}  // namespace tavlo_test
