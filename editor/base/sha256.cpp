// The SHA-256 context: buffering, padding and the hex form.
#include "editor/base/sha256.h"

#include "editor/base/sha256_blocks.h"

#include <algorithm>
#include <cstring>

namespace tvu {
namespace {

// Hashes input that arrives in pieces of arbitrary size. add() sends whole 64-byte blocks straight
// to sha256Blocks and keeps a remainder below one block in buffer_; finish() appends the padding
// and the bit length, then writes the state out as bytes. Both advance state_ in place, so input
// order matters and finish() comes last.
constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kLengthOffset = 56;  // where the bit length starts in the last block

}  // namespace

Sha256::Sha256() { std::memcpy(state_, kInitial, sizeof state_); }

void Sha256::add(const void* data, uint64_t length) {
  // Also keeps a null pointer with length 0 away from memcpy.
  if (length == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  total_ += length;
  // Earlier bytes must be hashed first, so a waiting partial block is filled before input is taken
  // directly. With 60 bytes waiting and 10 added, 4 complete the block and 6 wait.
  if (buffered_) {
    const uint64_t take = std::min<uint64_t>(length, kSha256BlockBytes - buffered_);
    std::memcpy(buffer_ + buffered_, p, take);
    buffered_ += static_cast<uint32_t>(take);
    p += take;
    length -= take;
    if (buffered_ < kSha256BlockBytes) return;
    sha256Blocks(state_, buffer_, 1);
    buffered_ = 0;
  }
  const uint64_t whole = length / kSha256BlockBytes;
  if (whole) {
    sha256Blocks(state_, p, whole);
    p += whole * kSha256BlockBytes;
    length -= whole * kSha256BlockBytes;
  }
  if (length) {
    std::memcpy(buffer_, p, length);
    buffered_ = static_cast<uint32_t>(length);
  }
}

void Sha256::finish(uint8_t out[kSha256DigestBytes]) {
  const uint64_t bits = total_ * 8;
  buffer_[buffered_++] = 0x80;
  // The 0x80 byte and the eight length bytes must fit in the last block: after 55 waiting bytes
  // they just do, while 56 need a further block.
  if (buffered_ > kLengthOffset) {
    std::memset(buffer_ + buffered_, 0, kSha256BlockBytes - buffered_);
    sha256Blocks(state_, buffer_, 1);
    buffered_ = 0;
  }
  std::memset(buffer_ + buffered_, 0, kLengthOffset - buffered_);
  // Most significant byte first: three bytes of input are 24 bits, so the last byte is 0x18 and
  // the other seven are zero.
  for (int i = 0; i < 8; ++i) buffer_[kLengthOffset + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  sha256Blocks(state_, buffer_, 1);
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    out[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    out[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    out[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
}

std::string sha256Hex(const void* data, uint64_t length) {
  Sha256 context;
  context.add(data, length);
  return finishHex(context);
}

std::string finishHex(Sha256& context) {
  static const char kHex[] = "0123456789abcdef";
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
