// UTF-8 encoding of single code points.
#include "editor/project/readers/utf8_append.h"

namespace tvu {
namespace {

// Appends a code point to a string as one to four UTF-8 bytes, choosing the length by these limits
// and refusing no value.
constexpr std::uint32_t kOneByteLimit = 0x80;
constexpr std::uint32_t kTwoByteLimit = 0x800;
constexpr std::uint32_t kThreeByteLimit = 0x10000;
constexpr std::uint32_t kContinuationMark = 0x80;
constexpr std::uint32_t kContinuationBits = 0x3F;

char continuation(std::uint32_t codePoint, int shift) {
  return static_cast<char>(kContinuationMark | ((codePoint >> shift) & kContinuationBits));
}

}  // namespace

void appendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < kOneByteLimit) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < kTwoByteLimit) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += continuation(codePoint, 0);
  } else if (codePoint < kThreeByteLimit) {
    // 0x20AC becomes E2 82 AC: its top 4 bits go here, then two groups of 6.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += continuation(codePoint, 6);
    out += continuation(codePoint, 0);
  } else {
    // The mask keeps the lead byte within F0 to F7; bits above the lowest 21 are dropped.
    out += static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
    out += continuation(codePoint, 12);
    out += continuation(codePoint, 6);
    out += continuation(codePoint, 0);
  }
}

}  // namespace tvu
