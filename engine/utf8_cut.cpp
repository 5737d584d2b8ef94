// Cutting texts on UTF-8 sequence boundaries.
#include "engine/utf8_cut.h"

#include <cstring>

#include "script/values/utf8_form.h"

namespace {

// The longest UTF-8 sequence: a lead byte and three continuation bytes.
constexpr std::size_t kMaxSequenceBytes = 4;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t tvUtf8FitLength(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The first byte left out starts a new character: the cut is already clean.
  if (!isContinuation(byteAt(maxBytes))) return maxBytes;
  // Otherwise find the lead byte of the sequence the cut falls into.
  for (std::size_t back = 1; back < kMaxSequenceBytes && back <= maxBytes; ++back) {
    const std::size_t lead = maxBytes - back;
    if (isContinuation(byteAt(lead))) continue;
    // A sequence that runs past the limit is left out whole; stray continuation
    // bytes after a complete one are kept as they stand.
    return lead + tavlo_script::utf8_lead_length(byteAt(lead)) > maxBytes ? lead : maxBytes;
  }
  return maxBytes;
}

void tvCopyUtf8Cut(char* dest, std::size_t capacity, std::string_view text) {
  if (capacity == 0) return;
  const std::size_t length = tvUtf8FitLength(text, capacity - 1);
  // An empty view may carry a null pointer, which memcpy must never be given.
  if (length > 0) std::memcpy(dest, text.data(), length);
  std::memset(dest + length, 0, capacity - length);
}
