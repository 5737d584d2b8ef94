// Any bytes as Ogg Vorbis music: open, render to the end (bounded), start again.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/vorbis_decoder.h"

namespace {
constexpr int kBlockFrames = 1470;
constexpr int kMaxBlocks = 256;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TvVorbisDecoder decoder(data, size);
  if (!decoder.opened()) return 0;
  decoder.duration();
  std::vector<float> buffer(2 * kBlockFrames);
  for (int pass = 0; pass < 2; ++pass) {
    for (int block = 0; block < kMaxBlocks; ++block) {
      const int got = decoder.render(buffer.data(), kBlockFrames);
      if (got < 0 || got > kBlockFrames) std::abort();
      if (got == 0) break;
    }
    decoder.seekStart();
  }
  return 0;
}
