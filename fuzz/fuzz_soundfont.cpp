// Any bytes as a SoundFont for the web and Windows players' sampler: read, and when
// it loads, played on a melodic and a drum channel across the keyboard with the
// wheel at both ends, a bounded number of frames; every frame must be finite.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/soundfont/soundfont.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr int kBlocks = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<tavlo_soundfont::SoundFontSynth> synth = tavlo_soundfont::SoundFontSynth::loadFromMemory(data, size);
  if (!synth) return 0;
  synth->setMaxVoices(8);
  synth->channelSetPresetNumber(9, 0, true);
  synth->channelSetPitchRange(0, 24);
  std::vector<float> out(2 * kBlockFrames);
  for (int block = 0; block < kBlocks; ++block) {
    for (int key = block; key < 128; key += 37) {
      synth->channelNoteOn(block % 2 == 0 ? 0 : 9, key, (block + 1) / float(kBlocks));
    }
    synth->channelSetPitchWheel(0, block % 2 == 0 ? 0 : 16383);
    if (block == kBlocks / 2) synth->channelNoteOffAll(0);
    synth->renderFloat(out.data(), kBlockFrames, block % 3 == 0);
    for (float sample : out) {
      if (!std::isfinite(sample)) std::abort();
    }
  }
  std::unique_ptr<tavlo_soundfont::SoundFontSynth> copy = synth->copy();
  if (!copy) std::abort();
  synth->reset();
  return 0;
}
