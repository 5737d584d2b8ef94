#pragma once
// String methods of an ASCII text whose answers need no decoding, each one rule
// that the method and the call instruction (which answers them where the call
// stands: a lexer's `text.startswith(op, i)`, `text.find("\n", i)`, a word
// report's `word.lower()`) both read.

#include <cstdint>
#include <string_view>

#include "script/vm/argument_checks.h"
#include "script/vm/heap.h"
#include "script/vm/text_search.h"

namespace tavlo_script::detail {

// A start or end bound of a search as the script gave it: negative counts from
// the end, and one still before the text's start is its start.
inline std::int64_t search_bound(std::int64_t x, std::int64_t length) {
  if (x < 0) x = x < -length ? 0 : x + length;
  return x;
}

// text.startswith(prefix, start) of an ASCII text: a start past the end selects
// nothing, where not even the empty prefix is found.
inline bool ascii_starts_with(const StringObj* text, std::string_view prefix, std::int64_t start) {
  const std::int64_t length = text->length;
  start = search_bound(start, length);
  if (start > length || prefix.size() > static_cast<std::uint64_t>(length - start)) return false;
  return std::string_view(text->data() + start, prefix.size()) == prefix;
}

// text.find(sub, start) of an ASCII text: the code-point index is the byte offset.
inline std::int64_t ascii_find(const StringObj* text, std::string_view sub, std::int64_t start) {
  const std::int64_t length = text->length;
  start = search_bound(start, length);
  if (start > length) return -1;
  const std::size_t at = find_text(std::string_view(text->data(), text->length), sub, static_cast<std::size_t>(start));
  return at == kTextNotFound ? -1 : static_cast<std::int64_t>(at);
}

// upper() or lower() of an ASCII text; a short result is the heap's shared
// string of it, as a word folded to one case is mostly a key about to be counted
// or looked up. Null when the frame region is spent.
inline StringObj* ascii_case_string(Heap& heap, const StringObj* text, bool upper) {
  const char from = upper ? 'a' : 'A';
  const int shift = upper ? 'A' - 'a' : 'a' - 'A';
  auto fold = [&](char c) { return static_cast<unsigned char>(c - from) < 26 ? static_cast<char>(c + shift) : c; };
  const std::string_view source(text->data(), text->length);
  // A shared word already in the wanted case (most words a report folds) is
  // its own answer: the table would give back this very string.
  if (text->is_immortal() && source.size() > 1 && source.size() <= Heap::kSharedTextLength) {
    bool same = true;
    for (char c : source) same = same && fold(c) == c;
    if (same) return const_cast<StringObj*>(text);
  }
  if (source.size() <= Heap::kSharedTextLength) {
    char folded[Heap::kSharedTextLength];
    std::size_t n = 0;
    for (char c : source) folded[n++] = fold(c);
    return heap.new_piece_text(std::string_view(folded, n));
  }
  return heap.new_frame_string(source.size(), text->code_points, [&](char* data) {
    for (char c : source) *data++ = fold(c);
  });
}

// The ASCII bytes strip removes, as a bit set: those of chars, or whitespace when
// chars is null. False when chars holds a byte outside ASCII (a code point, or a
// byte that is not UTF-8 at all), which only the general method's decoding
// strip answers.
struct AsciiStripSet {
  std::uint64_t bits[2] = {0, 0};
  bool contains(unsigned char c) const { return c < 128 && ((bits[c / 64] >> (c % 64)) & 1) != 0; }
};
// Every ASCII whitespace byte is below 64.
inline constexpr std::uint64_t kAsciiWhitespaceBits = [] {
  std::uint64_t bits = 0;
  for (unsigned c = 0; c < 64; ++c) {
    if (is_ascii_space(static_cast<unsigned char>(c))) bits |= std::uint64_t{1} << c;
  }
  return bits;
}();
inline bool ascii_strip_set(const StringObj* chars, AsciiStripSet* set) {
  if (!chars) {
    set->bits[0] = kAsciiWhitespaceBits;
    return true;
  }
  for (std::uint32_t i = 0; i < chars->length; ++i) {
    const auto c = static_cast<unsigned char>(chars->data()[i]);
    if (c >= 128) return false;
    set->bits[c / 64] |= std::uint64_t{1} << (c % 64);
  }
  return true;
}

// strip, lstrip or rstrip of an ASCII text by an ASCII set.
inline std::string_view ascii_stripped(std::string_view text, const AsciiStripSet& set, bool from_left,
                                       bool from_right) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (from_left) {
    while (begin < end && set.contains(static_cast<unsigned char>(text[begin]))) ++begin;
  }
  if (from_right) {
    while (end > begin && set.contains(static_cast<unsigned char>(text[end - 1]))) --end;
  }
  return text.substr(begin, end - begin);
}

// The call instruction's answer to method `id` of an ASCII text with `count`
// arguments where they lie: startswith or find of a string from an int start or
// none, strip, lstrip or rstrip by ASCII chars or whitespace, lower or upper.
// False, with nothing made, for anything else (a non-ASCII text, other
// arguments, a spent frame region), which the method itself then answers.
bool answer_ascii_text_call(Heap& heap, std::uint16_t id, const StringObj* text, const Value* args, std::uint32_t count,
                            Value* out);

}  // namespace tavlo_script::detail
