// randomHexToken over the kernel's secure source.
#include "shells/linux/app/mcp/random_token.h"

#include <vector>

#include "platform/net/secure_random.h"

namespace tavlo_mcp {

// Turns bytes from the given source, or the kernel's when none is given, into hex, high half
// first: 0x3f becomes "3f", and 16 bytes become 32 characters. A failed fill yields no text.
std::optional<std::string> randomHexToken(size_t byteCount, const RandomSource& source) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<uint8_t> bytes(byteCount);
  const bool filled = source ? source(bytes.data(), byteCount) : tavlo_net::secureRandom(bytes.data(), byteCount);
  if (!filled) return std::nullopt;
  std::string out;
  out.reserve(byteCount * 2);
  for (uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

}  // namespace tavlo_mcp
