// Time stamps, UUIDs and the end test of the exporter's texts.
#include <cstdio>

#include "editor/export/export_texts.h"

namespace tvu::exporter {
namespace {

constexpr size_t kShortestStamp = 20;  // "2025-03-01T10:20:30Z"
constexpr size_t kFractionDigits = 3;
constexpr uint64_t kZeroStateSeed = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kScramble = 0x2545F4914F6CDD1Dull;

// Zero maps to zero, so callers must start from a non-zero value; a non-zero input never becomes
// zero because each step can be undone.
uint64_t xorshift(uint64_t x) {
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  return x;
}

}  // namespace

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string isoTimestamp(const char* time) {
  const std::string_view text = time != nullptr ? std::string_view(time) : std::string_view();
  if (text.size() < kShortestStamp || text.back() != 'Z') return std::string(text);
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::string(text.substr(0, text.size() - 1)) + ".000Z";
  // The text between the dot and the final Z; resize then pads or cuts without rounding: "30.5Z"
  // ends as "30.500Z" and "30.123456Z" as "30.123Z".
  std::string fraction(text.substr(dot + 1, text.size() - 1 > dot ? text.size() - 1 - dot - 1 : 0));
  fraction.resize(kFractionDigits, '0');
  return std::string(text.substr(0, dot)) + "." + fraction + "Z";
}

std::string uuidText(uint64_t* state) {
  // A zero state would stay zero for ever, so it is replaced by the seed. With a null pointer
  // nothing is stored back, and each such call gives the same text.
  uint64_t s = state != nullptr && *state != 0 ? *state : kZeroStateSeed;
  const uint64_t x1 = xorshift(s);
  const uint64_t x2 = xorshift(x1);
  if (state != nullptr) *state = x2;
  const uint64_t a = x1 * kScramble;
  const uint64_t b = x2 * kScramble;
  uint8_t bytes[16];
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<uint8_t>(a >> (8 * i));
  // The mask keeps bits 48 to 51 of a, and the version takes the place of bits 52 to 55.
  bytes[6] = static_cast<uint8_t>(((a >> 48) & 0x0F) | 0x40);  // version 4
  bytes[7] = static_cast<uint8_t>(a >> 56);
  bytes[8] = static_cast<uint8_t>((b & 0x3F) | 0x80);  // the RFC 4122 variant
  for (int i = 1; i < 8; ++i) bytes[8 + i] = static_cast<uint8_t>(b >> (8 * i));
  // 32 hex digits, four hyphens and the closing zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

}  // namespace tvu::exporter
