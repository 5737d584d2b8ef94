// Hashing a draw list number by number.
#include "shells/web/frame_hash.h"

#include <bit>

namespace {

// Folds the numbers of a frame into one running 64-bit hash, so that two runs can be compared by a
// single value. Everything passes through Fnv::word in a fixed order, so moving, adding or leaving
// out a field changes the results.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

class Fnv {
 public:
  void word(std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
      // Shifting picks the bytes by value, so the host's byte order does not matter: 0x01020304
      // feeds 04, 03, 02, 01.
      hash_ ^= (value >> (8 * byte)) & 0xFFu;
      hash_ *= kFnvPrime;
    }
  }
  // Hashing the bits makes the comparison exact: 0.0 and -0.0 count as different.
  void number(float value) { word(std::bit_cast<std::uint32_t>(value)); }
  void effect(const TvRenderEffect& effect) {
    word(effect.enabled);
    number(effect.intensity);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = kFnvOffset;
};

}  // namespace

std::uint64_t frameHash(const TvRenderFrame& frame) {
  Fnv fnv;
  for (float value : frame.view.m) fnv.number(value);
  for (float value : frame.projection.m) fnv.number(value);
  fnv.word(frame.fx.enabled);
  for (const TvRenderEffect* effect :
       {&frame.fx.bloom, &frame.fx.scanlines, &frame.fx.curvature, &frame.fx.vignette, &frame.fx.aberration}) {
    fnv.effect(*effect);
  }
  for (float value : frame.flash) fnv.number(value);
  // A null list counts as empty whatever its count says, and its length is hashed ahead of its
  // entries.
  const std::uint32_t batches = frame.batches != nullptr ? frame.batchCount : 0;
  fnv.word(batches);
  for (std::uint32_t i = 0; i < batches; ++i) {
    fnv.word(frame.batches[i].firstQuad);
    fnv.word(frame.batches[i].quadCount);
  }
  const std::uint32_t quads = frame.quads != nullptr ? frame.quadCount : 0;
  fnv.word(quads);
  for (std::uint32_t i = 0; i < quads; ++i) {
    for (const TvVertex& v : frame.quads[i].v) {
      for (float value : {v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a}) fnv.number(value);
    }
  }
  return fnv.value();
}
