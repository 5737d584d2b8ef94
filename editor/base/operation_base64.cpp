// Standard base64 for binary payloads of the operation text and the assistant server.
#include <array>

#include "editor/base/operation_text.h"

namespace tvu::ops {
namespace {

// Converts bytes to base64 text and back. Encoding indexes this alphabet with six bits at a time,
// three bytes giving four characters; decoding uses the inverse table, built from the same
// alphabet at compile time so the two agree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> kDecode = [] {
  std::array<int8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}();

}  // namespace

std::string base64(const void* bytes, uint64_t length) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  uint64_t at = 0;
  for (; at + 3 <= length; at += 3) {
    const uint32_t v = (uint32_t{p[at]} << 16) | (uint32_t{p[at + 1]} << 8) | p[at + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const uint64_t rest = length - at;
  if (rest) {
    // One or two bytes remain, and absent ones count as zero bits: "Ma" gives "TWE=" and "M" gives
    // "TQ==".
    const uint32_t v = (uint32_t{p[at]} << 16) | (rest == 2 ? uint32_t{p[at + 1]} << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<uint8_t> unbase64(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int waiting = 0;
  for (char c : text) {
    const int8_t v = kDecode[static_cast<unsigned char>(c)];
    if (v == kNotInAlphabet) continue;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    waiting += 6;
    if (waiting >= 8) {
      waiting -= 8;
      // At most twelve bits are held here; the top eight form a byte and the rest wait. For
      // "TQ==", 19 and 16 make 1232, whose top eight bits are 77, "M"; the four left over are
      // dropped at the end.
      out.push_back(static_cast<uint8_t>(bits >> waiting));
      bits &= (1u << waiting) - 1;
    }
  }
  return out;
}

}  // namespace tvu::ops
