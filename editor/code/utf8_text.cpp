// The forgiving UTF-8 decoder and the counts built on it.
#include "editor/code/utf8_text.h"

#include "script/values/utf8_form.h"

namespace tvu::code {

uint32_t decode(std::string_view bytes, size_t i, int* length) {
  // Preset to 1 so that a read at or past the end still reports a step; callers must test the end
  // themselves.
  size_t used = 1;
  uint32_t cp = i < bytes.size() ? tavlo_script::decode_utf8(bytes, i, &used) : tavlo_script::kNotUtf8;
  if (cp == tavlo_script::kNotUtf8) cp = kReplacementCharacter;
  if (length) *length = static_cast<int>(used);
  return cp;
}

void append_utf8(std::string& out, uint32_t code_point) {
  char bytes[4];
  out.append(bytes, tavlo_script::encode_utf8(code_point, bytes));
}

// Characters above U+FFFF take a surrogate pair: "a" and U+1F600 give 1 + 2 = 3 units.
size_t utf16_length(std::string_view bytes) {
  size_t units = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      units += 1;
      i += 1;
      continue;
    }
    int length = 1;
    units += decode(bytes, i, &length) > kLastBmpCodePoint ? 2 : 1;
    i += static_cast<size_t>(length);
  }
  return units;
}

size_t byte_for_utf16(std::string_view bytes, size_t n) {
  size_t units = 0;
  for (size_t i = 0; i < bytes.size();) {
    int length = 1;
    units += decode(bytes, i, &length) > kLastBmpCodePoint ? 2 : 1;
    // An offset inside a surrogate pair resolves to the start of its character: in "a" and
    // U+1F600, n = 2 gives byte 1.
    if (units > n) return i;
    i += static_cast<size_t>(length);
  }
  return bytes.size();
}

// Counts lead bytes without decoding, so a stray continuation byte adds nothing here, although
// utf16_length counts a unit for it.
size_t code_points(std::string_view bytes) {
  size_t count = 0;
  for (const char b : bytes) count += is_continuation(static_cast<unsigned char>(b)) ? 0 : 1;
  return count;
}

size_t byte_for_code_points(std::string_view bytes, size_t count) {
  size_t i = 0;
  for (size_t k = 0; k < count && i < bytes.size(); ++k) {
    int length = 1;
    decode(bytes, i, &length);
    i += static_cast<size_t>(length);
  }
  // The clamp keeps the result within the text whatever length the last step reported.
  return i < bytes.size() ? i : bytes.size();
}

}  // namespace tvu::code
