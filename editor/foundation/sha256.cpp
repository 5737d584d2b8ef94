// The SHA-256 compression function, padding and hex form.
#include "editor/foundation/sha256.h"

#include <algorithm>
#include <cstring>

namespace tvu {
namespace {

// Computes SHA-256 over data that may arrive in pieces. The constructor loads the initial state,
// add compresses each full 64-byte block and keeps the remainder in buffer_, and finish pads that
// remainder and writes the digest. Call finish once, after the last add: it changes the state and
// does not reset it. sha256Hex runs the whole sequence for one block of memory.
constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t kLengthOffset = 56;  // where the bit length starts in the last block

// n must be 1 to 31, since 0 would shift left by 32, which is undefined for a 32-bit value.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Assembles the word byte by byte, so neither the host's byte order nor the pointer's alignment
// matters.
inline uint32_t loadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

Sha256::Sha256() { std::memcpy(state_, kInitial, sizeof state_); }

void Sha256::compress(const uint8_t* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) w[i] = loadBigEndian(block + 4 * i);
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // The order matters: each variable is copied onward before it is overwritten, and e takes the
    // old d before d changes.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
}

void Sha256::add(const void* data, uint64_t length) {
  // Also keeps a null pointer with zero length away from memcpy.
  if (length == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  total_ += length;
  if (buffered_) {
    // Tops up a partial block first. With 60 bytes buffered and 10 arriving, 4 complete the block
    // and 6 go on to the code below.
    const uint64_t take = std::min<uint64_t>(length, kSha256BlockBytes - buffered_);
    std::memcpy(buffer_ + buffered_, p, take);
    buffered_ += static_cast<uint32_t>(take);
    p += take;
    length -= take;
    if (buffered_ < kSha256BlockBytes) return;
    compress(buffer_);
    buffered_ = 0;
  }
  while (length >= kSha256BlockBytes) {
    compress(p);
    p += kSha256BlockBytes;
    length -= kSha256BlockBytes;
  }
  // buffered_ is 0 here and the remainder is under 64 bytes, so a full buffer never waits between
  // calls and finish has room for its marker byte.
  if (length) {
    std::memcpy(buffer_, p, length);
    buffered_ = static_cast<uint32_t>(length);
  }
}

void Sha256::finish(uint8_t out[kSha256DigestBytes]) {
  const uint64_t bits = total_ * 8;
  buffer_[buffered_++] = 0x80;
  // The length needs the last 8 bytes. With 55 bytes buffered the marker makes 56 and one block is
  // enough; with 56 it makes 57, so this block is zero-filled and compressed and the length goes
  // into another.
  if (buffered_ > kLengthOffset) {
    std::memset(buffer_ + buffered_, 0, kSha256BlockBytes - buffered_);
    compress(buffer_);
    buffered_ = 0;
  }
  std::memset(buffer_ + buffered_, 0, kLengthOffset - buffered_);
  // The bit count is stored highest byte first: 3 bytes of input give 24, so the last byte is
  // 0x18.
  for (int i = 0; i < 8; ++i) buffer_[kLengthOffset + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  compress(buffer_);
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    out[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    out[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    out[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
}

std::string sha256Hex(const void* data, uint64_t length) {
  static const char kHex[] = "0123456789abcdef";
  Sha256 context;
  context.add(data, length);
  uint8_t digest[kSha256DigestBytes];
  context.finish(digest);
  std::string hex(2 * kSha256DigestBytes, '0');
  for (uint32_t i = 0; i < kSha256DigestBytes; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace tvu
