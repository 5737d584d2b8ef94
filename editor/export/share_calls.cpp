// The instant share's C calls over tvu::share.
#include <cstring>
#include <string>

#include "editor/capi/tvu_settings.h"
#include "editor/export/share.h"

// Writes 64 hexadecimal digits and a closing zero, so `out` needs 65 bytes. It is emptied first,
// so a refusal leaves no old signature behind. With a null `out` only the checks run.
extern "C" uint32_t tvu_share_sign(const uint8_t* body, uint32_t length, const uint8_t* key, uint32_t keyLength,
                                   char* out) {
  if (out != nullptr) out[0] = '\0';
  if (key == nullptr || keyLength == 0) return tvu::share::kUnavailable;
  if (length > tvu::share::kMaxShareBody) return tvu::share::kTooLarge;
  if (body == nullptr && length != 0) return tvu::share::kBadRequest;
  if (out != nullptr) {
    const std::string signature = tvu::share::hmacSha256Hex(key, keyLength, body, length);
    std::memcpy(out, signature.c_str(), signature.size() + 1);
  }
  return tvu::share::kShared;
}

extern "C" uint32_t tvu_share_answer(const char* base, int status, const uint8_t* answer, uint32_t length, char* link,
                                     uint32_t capacity) {
  std::string made;
  uint32_t code = tvu::share::readAnswer(base, status, answer, length, &made);
  if (link != nullptr && capacity > 0) {
    // The closing zero needs room too: a link of 40 characters takes a capacity of 41. One that
    // doesn't fit is never cut short but becomes kFailed with an empty link, which always fits.
    if (made.size() + 1 > capacity) {
      made.clear();
      if (code == tvu::share::kShared) code = tvu::share::kFailed;
    }
    std::memcpy(link, made.c_str(), made.size() + 1);
  }
  return code;
}

extern "C" const char* tvu_share_words(uint32_t code, int status) { return tvu::share::words(code, status); }
