// Any bytes as a MIDI music file: the reader, then a decoder over a small SoundFont
// that renders, seeks and answers every beat question. A song may be any length, so
// only a bounded number of frames is rendered.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/midi_decoder.h"
#include "test-support/soundfont_writer.h"

namespace {

constexpr int kBlockFrames = 1470;
constexpr int kMaxBlocks = 32;

const TvSoundFontSynth& font() {
  static const std::unique_ptr<TvSoundFontSynth> loaded = [] {
    const std::vector<std::uint8_t> bytes = tavlo_test::writeSf2({});
    return TvSoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
  }();
  if (!loaded) std::abort();
  return *loaded;
}

void play(TvMusicDecoder& decoder, int seekTo) {
  std::vector<float> buffer(2 * kBlockFrames);
  for (int block = 0; block < kMaxBlocks; ++block) {
    const int got = decoder.render(buffer.data(), kBlockFrames);
    if (got < 0 || got > kBlockFrames) std::abort();
    for (int i = 0; i < 2 * got; ++i) {
      if (!(buffer[i] > -100.0f && buffer[i] < 100.0f)) std::abort();
    }
    if (got == 0) break;
    decoder.beat();
    decoder.bar();
    decoder.phase();
    decoder.bpm();
    if (decoder.framesToBeat(30) < 0) std::abort();
    if (block == kMaxBlocks / 2) decoder.seekBeat(seekTo);
  }
  decoder.seekBar(seekTo);
  decoder.seekStart();
  decoder.render(buffer.data(), kBlockFrames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TvMidiFile midi;
  if (!parseMidiFile(data, size, midi)) return 0;
  midiFileDuration(midi);
  TvMidiDecoder::collectPrograms(midi);
  TvMidiDecoder::usesDrumChannel(midi);
  const int seekTo = size > 0 ? data[size - 1] * 3 - 20 : 0;
  TvMidiDecoder silent(std::unique_ptr<TvSoundFontSynth>(), midi);
  silent.setTempo(size % 2 ? 8.0f : 0.05f);
  play(silent, seekTo);
  TvMidiDecoder sounding(font().copy(), midi);
  play(sounding, seekTo);
  return 0;
}
