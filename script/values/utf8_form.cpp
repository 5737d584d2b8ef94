// Checking UTF-8 sequences byte by byte.
#include "script/values/utf8_form.h"

namespace tavlo_script {

// Two exits report failure: a byte that can't lead anything, and a following byte that is absent
// or out of range. Both leave in *length the part to skip, so a reader that adds it moves on every
// time.
std::uint32_t decode_utf8(std::string_view text, std::size_t i, std::size_t* length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  *length = 1;
  if (lead < 0x80) return lead;
  std::size_t needed = 0;
  std::uint32_t value = 0;
  // The second byte's range is what rules out overlong forms, surrogates and
  // values past U+10FFFF; later bytes are any continuation byte.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out because they could only spell values below 0x80, which already have a
  // one-byte form.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 3;
    value = lead & 0x0Fu;
    // E0 followed by less than A0 would spell a value below 0x800, and ED followed by more than 9F
    // would land in D800 to DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kNotUtf8;
  }
  // The length grows only after a byte is accepted: E2 82 'x' fails at 'x' with length 2, so
  // reading resumes at 'x' itself.
  for (std::size_t k = 1; k < needed; ++k) {
    if (i + k >= text.size()) return kNotUtf8;
    const unsigned char next = byte(i + k);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return kNotUtf8;
    value = (value << 6) | (next & 0x3Fu);
    *length = k + 1;
  }
  return value;
}

std::size_t well_formed_utf8_length(std::string_view text, std::size_t i) {
  std::size_t length = 0;
  return decode_utf8(text, i, &length) == kNotUtf8 ? 0 : length;
}

// An empty text passes, since the loop never runs.
bool is_well_formed_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = well_formed_utf8_length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t utf8_lead_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Each continuation byte carries six bits, highest first: 0x20AC becomes E2, 82, AC.
std::uint32_t encode_utf8(std::uint32_t code_point, char out[4]) {
  constexpr std::uint32_t kContinuationMark = 0x80;
  constexpr std::uint32_t kContinuationBits = 0x3F;
  const auto continuation = [&](int shift) {
    return static_cast<char>(kContinuationMark | ((code_point >> shift) & kContinuationBits));
  };
  if (code_point < 0x80) {
    out[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code_point >> 6));
    out[1] = continuation(0);
    return 2;
  }
  if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = continuation(6);
    out[2] = continuation(0);
    return 3;
  }
  // The mask keeps an oversized value from spilling into the lead byte's marker bits.
  out[0] = static_cast<char>(0xF0 | ((code_point >> 18) & 0x07));
  out[1] = continuation(12);
  out[2] = continuation(6);
  out[3] = continuation(0);
  return 4;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  char bytes[4];
  out.append(bytes, encode_utf8(code_point, bytes));
}

}  // namespace tavlo_script
