#include "script/vm/utf8.h"

#include <cstring>

#include "script/values/utf8_form.h"

namespace tavlo_script::detail {

std::uint32_t utf8_count(std::string_view text) {
  // Eight bytes at a time: a continuation byte has its top bit set and the next
  // one clear. Every new string is counted, so this runs over most text made.
  // The marks, one per byte, are summed by one multiplication (the processors
  // built for need not have a population-count instruction).
  constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
  constexpr std::uint64_t kOnePerByte = 0x0101010101010101ull;
  std::uint64_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    const std::uint64_t marks = (word & ~(word << 1) & kTopBits) >> 7;
    continuations += (marks * kOnePerByte) >> 56;
  }
  for (; i < text.size(); ++i) continuations += is_utf8_continuation(static_cast<unsigned char>(text[i])) ? 1 : 0;
  return static_cast<std::uint32_t>(text.size() - continuations);
}

std::uint64_t utf8_width(std::string_view text, std::uint64_t i) {
  if (i >= text.size()) return 0;
  std::uint64_t end = i + 1;
  while (end < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[end]))) ++end;
  return end - i;
}

std::uint64_t utf8_offset(std::string_view text, std::uint32_t code_points, std::int64_t n) {
  if (n <= 0 || text.empty()) return 0;
  // An all-ASCII text has one byte per code point.
  if (code_points == text.size()) return n < static_cast<std::int64_t>(text.size()) ? static_cast<std::uint64_t>(n) : text.size();
  std::uint64_t offset = 0;
  for (std::int64_t i = 0; i < n && offset < text.size(); ++i) offset += utf8_width(text, offset);
  return offset;
}

std::uint32_t utf8_decode(std::string_view text, std::uint64_t i, std::uint64_t* length) {
  if (length) *length = 0;
  if (i >= text.size()) return kUtf8Invalid;
  std::size_t read = 0;
  const std::uint32_t code_point = decode_utf8(text, static_cast<std::size_t>(i), &read);
  if (length) *length = read;
  return code_point;
}

bool utf8_append(std::string& out, std::int64_t code_point) {
  if (code_point < 0 || code_point > 0x10FFFF) return false;
  append_utf8(out, static_cast<std::uint32_t>(code_point));
  return true;
}

std::string ascii_escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::uint64_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++at;
      continue;
    }
    std::uint64_t width = 0;
    std::uint32_t code_point = utf8_decode(text, at, &width);
    if (code_point == kUtf8Invalid) {
      code_point = byte;
      width = 1;
    }
    const int digits = code_point < 0x100 ? 2 : code_point < 0x10000 ? 4 : 8;
    out += digits == 2 ? "\\x" : digits == 4 ? "\\u" : "\\U";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHex[(code_point >> shift) & 15]);
    at += width;
  }
  return out;
}

}  // namespace tavlo_script::detail
