// HMAC-SHA256 (RFC 2104) over the foundation's SHA-256.
#include <cstring>

#include "editor/export/share.h"
#include "editor/base/sha256.h"

namespace tvu::share {
namespace {

constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;

}  // namespace

std::string hmacSha256Hex(const uint8_t* key, uint64_t keyLength, const uint8_t* message, uint64_t length) {
  uint8_t block[kSha256BlockBytes] = {};
  // HMAC wants a key of exactly one block. A longer key is replaced by its digest, a shorter one
  // is used as it is, and the zeros set above fill the rest.
  if (keyLength > kSha256BlockBytes) {
    Sha256 digest;
    digest.add(key, keyLength);
    digest.finish(block);
  } else if (keyLength > 0) {
    std::memcpy(block, key, keyLength);
  }
  uint8_t pad[kSha256BlockBytes];
  for (uint32_t i = 0; i < kSha256BlockBytes; ++i) pad[i] = block[i] ^ kInnerPad;
  Sha256 inner;
  inner.add(pad, sizeof pad);
  // Skipped for an empty message, whose pointer may be null.
  if (length > 0) inner.add(message, length);
  uint8_t innerDigest[kSha256DigestBytes];
  inner.finish(innerDigest);
  // Starts again from the key block, not from the inner pad, which is why the two are separate
  // buffers.
  for (uint32_t i = 0; i < kSha256BlockBytes; ++i) pad[i] = block[i] ^ kOuterPad;
  Sha256 outer;
  outer.add(pad, sizeof pad);
  outer.add(innerDigest, sizeof innerDigest);
  uint8_t mac[kSha256DigestBytes];
  outer.finish(mac);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * kSha256DigestBytes);
  for (const uint8_t b : mac) {
    // High half first: the byte 0xA3 becomes "a3".
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

}  // namespace tvu::share
