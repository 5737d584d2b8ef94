// UTF-8 decoding with replacement: overlong forms, surrogates, values past U+10FFFF,
// stray continuation bytes and cut sequences each give one U+FFFD per bad byte run.
#include "platform/fonts/utf8_decode.h"

namespace tavlo_fonts {
namespace {

constexpr char32_t kLargestCodePoint = 0x10FFFF;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void decodeUtf8(const char* bytes, std::size_t length, std::vector<char32_t>& out) {
  out.clear();
  if (bytes == nullptr) return;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = data[i];
    int extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, value = lead & 0x07, smallest = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    int taken = 0;
    while (taken < extra && i + 1 + taken < length && isContinuation(data[i + 1 + taken])) {
      value = (value << 6) | (data[i + 1 + taken] & 0x3F);
      ++taken;
    }
    if (taken < extra || value < smallest || value > kLargestCodePoint || (value >= 0xD800 && value <= 0xDFFF)) {
      out.push_back(kReplacementCharacter);
      i += 1 + taken;  // the lead and the continuation bytes it claimed
      continue;
    }
    out.push_back(value);
    i += 1 + extra;
  }
}

}  // namespace tavlo_fonts
