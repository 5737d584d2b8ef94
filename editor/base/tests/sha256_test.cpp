// SHA-256 against the published test vectors, across the padding boundaries and incremental feeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/base/sha256.h"
#include "editor/base/sha256_blocks.h"

namespace tvu {
namespace {

// Tests SHA-256 digests against known values, then checks that other routes to a digest agree.
// Feeding a context in pieces must give the same result as the one-call form. The processor's own
// block function must leave the same state as the portable one.
TEST(Sha256, PublishedDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // Padding adds one byte and an 8-byte length: 55 bytes fill one block exactly, 56 spill into a
  // second, and 64 leave the second block for padding alone.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256Hex(c.input.data(), c.input.size()), c.digest) << c.input.size();
}

std::string hexOf(Sha256& context) {
  uint8_t digest[kSha256DigestBytes];
  context.finish(digest);
  std::string hex;
  char two[3];
  for (uint8_t b : digest) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

TEST(Sha256, IncrementalFeedingMatchesOneCall) {
  std::string input;
  // The bytes repeat only after 256, not every 64, so swapping neighbouring blocks would change
  // the digest.
  for (int i = 0; i < 1000; ++i) input.push_back(static_cast<char>(i * 7 + 3));
  const std::string whole = sha256Hex(input.data(), input.size());

  Sha256 byByte;
  for (char c : input) {
    byByte.add(&c, 1);
    byByte.add(nullptr, 0);  // empty additions change nothing
  }
  EXPECT_EQ(hexOf(byByte), whole);

  Sha256 uneven;  // pieces that straddle block boundaries
  size_t at = 0;
  // Piece sizes run 1, 4, 13, 40, 24, 73 and so on, from 1 to 97, so the loop always moves
  // forward.
  for (size_t piece = 1; at < input.size(); piece = piece * 3 % 97 + 1) {
    const size_t n = std::min(piece, input.size() - at);
    uneven.add(input.data() + at, n);
    at += n;
  }
  EXPECT_EQ(hexOf(uneven), whole);
}

TEST(Sha256, MillionAs) {
  // 1000000 is 15625 whole blocks, so the padding again gets a block of its own.
  const std::string input(1000000, 'a');
  EXPECT_EQ(sha256Hex(input.data(), input.size()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, AcceleratedBlocksMatchThePortableOnes) {
  const Sha256BlockFunction accelerated = sha256BlocksAccelerated();
  if (!accelerated) GTEST_SKIP() << "this processor has no SHA extensions";
  std::vector<uint8_t> data(64 * 9);
  uint32_t seed = 12345;
  // Takes bits 16 to 23 of the generator, since its lowest bits repeat after short periods.
  for (uint8_t& b : data) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  uint32_t portable[8] = {1, 2, 3, 4, 0x9b05688c, 0xdeadbeef, 7, 0xffffffff};
  uint32_t fast[8];
  // Copied before the portable run, which updates its state in place.
  std::copy(portable, portable + 8, fast);
  sha256BlocksPortable(portable, data.data(), 9);
  accelerated(fast, data.data(), 9);
  EXPECT_TRUE(std::equal(portable, portable + 8, fast));
}

}  // namespace
}  // namespace tvu
