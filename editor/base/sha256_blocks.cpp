// SHA-256 block compression. The accelerated form uses the x86 SHA instructions
// (a 20 MB share body must hash in well under a second on the machines we run
// on); it is chosen at run time, so the build needs no special target.
#include "editor/base/sha256_blocks.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
// Advances an eight-word SHA-256 state over consecutive 64-byte blocks. sha256Blocks picks an
// implementation on its first call and keeps it: the one built on the x86 SHA instructions where
// hasShaExtensions finds them, else the portable one. Both update the state in place and must give
// the same result. For other processors this macro stays undefined and the accelerated code is
// left out.
#define TVU_SHA256_X86 1
#endif

namespace tvu {
namespace {

constexpr uint32_t kBlockBytes = 64;

// Aligned to 16 bytes because the accelerated form reads four constants at a time with
// _mm_load_si128, which requires it.
alignas(16) constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must lie within 1 to 31, as a shift by 32 is undefined.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t loadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

#ifdef TVU_SHA256_X86
// The target attribute allows these instructions in this one function without build flags, so it
// must not be called unless hasShaExtensions has confirmed them.
__attribute__((target("sha,sse4.1,ssse3"))) void blocksWithShaExtensions(uint32_t state[8], const uint8_t* data,
                                                                         uint64_t blocks) {
  // Reverses the bytes of each 32-bit lane, since message words are big-endian: 01 02 03 04
  // becomes 0x01020304.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
  __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  tmp = _mm_shuffle_epi32(tmp, 0xB1);           // CDAB
  state1 = _mm_shuffle_epi32(state1, 0x1B);     // EFGH
  // Has to come before the next line, which overwrites the EFGH value read here.
  __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
  state1 = _mm_blend_epi16(state1, tmp, 0xF0);  // CDGH

  for (; blocks; --blocks, data += kBlockBytes) {
    const __m128i abefSaved = state0;
    const __m128i cdghSaved = state1;
    __m128i w[4];
    // Sixteen groups of four rounds; `w` is a ring of sixteen message words, so group 4 replaces
    // words 0 to 3 with 16 to 19.
    for (int group = 0; group < 16; ++group) {
      __m128i& m = w[group & 3];
      if (group < 4) {
        m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteSwap);
      } else {
        // w[group & 3] still holds the words of group - 4.
        const __m128i previous = w[(group - 1) & 3];
        // These three steps add the terms of the portable schedule: msg1 the s0 of the words 15
        // back, alignr the words 7 back, msg2 the s1 of the words 2 back.
        m = _mm_sha256msg1_epu32(m, w[(group - 3) & 3]);
        m = _mm_add_epi32(m, _mm_alignr_epi8(previous, w[(group - 2) & 3], 4));
        m = _mm_sha256msg2_epu32(m, previous);
      }
      __m128i message = _mm_add_epi32(m, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
      // Does two rounds from the two low lanes and returns the new ABEF; the old ABEF serves as
      // the new CDGH, so the variables swap roles here and the second call swaps them back.
      state1 = _mm_sha256rnds2_epu32(state1, state0, message);
      message = _mm_shuffle_epi32(message, 0x0E);
      state0 = _mm_sha256rnds2_epu32(state0, state1, message);
    }
    state0 = _mm_add_epi32(state0, abefSaved);
    state1 = _mm_add_epi32(state1, cdghSaved);
  }

  tmp = _mm_shuffle_epi32(state0, 0x1B);        // FEBA
  state1 = _mm_shuffle_epi32(state1, 0xB1);     // DCHG
  state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // DCBA
  state1 = _mm_alignr_epi8(state1, tmp, 8);     // HGFE
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), state0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), state1);
}

bool hasShaExtensions() {
  constexpr unsigned kSsse3 = 1u << 9, kSse41 = 1u << 19;  // leaf 1, ecx
  constexpr unsigned kSha = 1u << 29;                       // leaf 7, ebx
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // SSSE3 and SSE4.1 are needed besides SHA, for the byte shuffle, alignr and blend.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & (kSsse3 | kSse41)) != (kSsse3 | kSse41)) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & kSha) != 0;
}
#endif

}  // namespace

void sha256BlocksPortable(uint32_t state[8], const uint8_t* data, uint64_t blocks) {
  for (; blocks; --blocks, data += kBlockBytes) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = loadBigEndian(data + 4 * i);
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      // Sums wrap modulo 2^32, as the algorithm requires; word 16 draws on words 0, 1, 9 and 14.
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // Going from `h` back to `a` lets each variable take its neighbour's old value; `e` must
      // read `d` before `d` is replaced.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // The block's result is added to the incoming state, not stored over it, which chains the
    // blocks.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

Sha256BlockFunction sha256BlocksAccelerated() {
#ifdef TVU_SHA256_X86
  static const bool available = hasShaExtensions();
  return available ? blocksWithShaExtensions : nullptr;
#else
  return nullptr;
#endif
}

void sha256Blocks(uint32_t state[8], const uint8_t* data, uint64_t blocks) {
  static const Sha256BlockFunction chosen = sha256BlocksAccelerated() ? sha256BlocksAccelerated() : sha256BlocksPortable;
  chosen(state, data, blocks);
}

}  // namespace tvu

#undef TVU_SHA256_X86
