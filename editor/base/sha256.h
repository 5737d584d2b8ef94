// SHA-256 digests (FIPS 180-4): an incremental context and the lowercase-hex
// digest of one buffer, the form behind every "sha256:" content hash.
#pragma once

#include <cstdint>
#include <string>

namespace tvu {

inline constexpr uint32_t kSha256DigestBytes = 32;
inline constexpr uint32_t kSha256BlockBytes = 64;

class Sha256 {
 public:
  Sha256();
  // Any number of calls of any length, 0 included.
  void add(const void* data, uint64_t length);
  // Writes the digest; the context is not used again afterwards.
  void finish(uint8_t out[kSha256DigestBytes]);

 private:
  uint32_t state_[8];
  uint64_t total_ = 0;  // bytes added
  uint8_t buffer_[kSha256BlockBytes];
  uint32_t buffered_ = 0;  // bytes waiting in buffer_
};

// 64 lowercase hex digits.
std::string sha256Hex(const void* data, uint64_t length);
// The same for what was added to a context, which is finished by it.
std::string finishHex(Sha256& context);

}  // namespace tvu
