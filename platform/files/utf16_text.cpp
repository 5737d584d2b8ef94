// The strict UTF-8 and UTF-16 conversions.
#include "platform/files/utf16_text.h"

#include <cstdint>

namespace tavlo_files {
namespace {

constexpr std::uint32_t kFirstSupplementary = 0x10000;  // the first code point that takes a surrogate pair
constexpr char16_t kHighSurrogate = 0xD800;
// Marks both the first low surrogate and the end of the high ones: high is 0xD800 to 0xDBFF, low
// is 0xDC00 to 0xDFFF.
constexpr char16_t kLowSurrogate = 0xDC00;
constexpr char16_t kPastSurrogates = 0xE000;
constexpr unsigned kSurrogateBits = 10;
constexpr std::uint32_t kSurrogateMask = 0x3FF;
constexpr unsigned char kContinuationLow = 0x80;   // 10xxxxxx
constexpr unsigned char kContinuationHigh = 0xBF;
constexpr unsigned kContinuationBits = 6;
constexpr std::uint32_t kContinuationMask = 0x3F;

// What a lead byte starts: the sequence's length, the bits the lead holds, and the
// range its second byte must fall in, which is what rules out overlong forms,
// surrogates and code points past U+10FFFF. Length 0: no sequence starts there.
struct Lead {
  std::size_t length = 0;
  std::uint32_t bits = 0;
  unsigned char secondLow = kContinuationLow;
  unsigned char secondHigh = kContinuationHigh;
};

// 0xED has to be tested before the 0xE1 to 0xEF range that contains it, or its narrower second
// byte would be lost. Continuation bytes, 0xC0, 0xC1 and everything from 0xF5 up fall through to
// length 0.
Lead leadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu};
  if (byte == 0xE0) return {3, byte & 0x0Fu, 0xA0, kContinuationHigh};  // no overlong three-byte form
  if (byte == 0xED) return {3, byte & 0x0Fu, kContinuationLow, 0x9F};  // no surrogate
  if (byte >= 0xE1 && byte <= 0xEF) return {3, byte & 0x0Fu};
  if (byte == 0xF0) return {4, byte & 0x07u, 0x90, kContinuationHigh};  // no overlong four-byte form
  if (byte == 0xF4) return {4, byte & 0x07u, kContinuationLow, 0x8F};  // nothing past U+10FFFF
  if (byte >= 0xF1 && byte <= 0xF3) return {4, byte & 0x07u};
  return {};
}

// Checks nothing itself, so callers must pass a code point that is no surrogate and not past
// U+10FFFF. U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & kContinuationMask)));
  } else if (code < kFirstSupplementary) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & kContinuationMask)));
    out.push_back(static_cast<char>(0x80 | (code & kContinuationMask)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & kContinuationMask)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & kContinuationMask)));
    out.push_back(static_cast<char>(0x80 | (code & kContinuationMask)));
  }
}

}  // namespace

std::optional<std::u16string> utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: sequences of one to three bytes become one unit and those of four become
  // two.
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < kContinuationLow) {
      out.push_back(byte);
      ++at;
      continue;
    }
    const Lead lead = leadOf(byte);
    // Checking the remaining length first keeps the reads at `at + k` inside the text.
    if (lead.length == 0 || utf8.size() - at < lead.length) return std::nullopt;
    std::uint32_t code = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[at + k]);
      // Only the second byte has a range set by the lead. ED A0 80, an encoded surrogate, stops
      // here because A0 is above 9F.
      const unsigned char low = k == 1 ? lead.secondLow : kContinuationLow;
      const unsigned char high = k == 1 ? lead.secondHigh : kContinuationHigh;
      if (next < low || next > high) return std::nullopt;
      // Each byte adds six low bits: E3 82 B2 goes from 0x3 to 0xC2 to 0x30B2.
      code = code << kContinuationBits | (next & kContinuationMask);
    }
    at += lead.length;
    if (code < kFirstSupplementary) {
      out.push_back(static_cast<char16_t>(code));
    } else {
      // Leaves at most 20 bits, ten for each half. U+1F600 becomes 0xF600, whose upper bits 0x3D
      // give D83D and lower bits 0x200 give DE00.
      code -= kFirstSupplementary;
      out.push_back(static_cast<char16_t>(kHighSurrogate + (code >> kSurrogateBits)));
      out.push_back(static_cast<char16_t>(kLowSurrogate + (code & kSurrogateMask)));
    }
  }
  return out;
}

std::optional<std::string> utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  // Only a starting size, as one unit can take up to three bytes; the string grows when needed.
  out.reserve(utf16.size());
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const char16_t unit = utf16[at];
    if (unit < kHighSurrogate || unit >= kPastSurrogates) {
      appendUtf8(out, unit);
      continue;
    }
    // A low surrogate in first place fails the first test, and the size test comes before the next
    // unit is read, so a high one at the end is refused too.
    const bool pairs = unit < kLowSurrogate && at + 1 < utf16.size() && utf16[at + 1] >= kLowSurrogate &&
                       utf16[at + 1] < kPastSurrogates;
    if (!pairs) return std::nullopt;
    const std::uint32_t high = unit - kHighSurrogate;
    // The increment steps onto the low half, and the loop's own then moves past the pair.
    const std::uint32_t low = utf16[++at] - kLowSurrogate;
    appendUtf8(out, kFirstSupplementary + (high << kSurrogateBits | low));
  }
  return out;
}

}  // namespace tavlo_files
