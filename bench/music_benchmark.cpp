// Music decoders rendering the engine's 1470-frame blocks: a 16-channel MIDI song
// over Debian's General MIDI font (TimGM6mb), a four-channel tracker module and a
// resampled Ogg Vorbis stream; and the cost of the SoundFont copy each MIDI music
// makes when it starts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/midi_decoder.h"
#include "engine/tracker_decoder.h"
#include "engine/vorbis_decoder.h"
#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/tracker_writer.h"

namespace {

// Each decoder is built over a song made in memory and then asked for one block after another
// through a shared loop, which starts the song again when it runs out. Only the General MIDI font
// comes from disk, and the benchmarks that need it are skipped with a message when it cannot be
// loaded. Loading, parsing and building the decoder happen before the timed loop.
constexpr int kBlockFrames = 1470;
constexpr const char* kGeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> readFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (FILE* file = std::fopen(path, "rb")) {
    std::uint8_t chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
  }
  return bytes;
}

// A missing file reaches the loader as zero bytes, so callers test the result for null before
// using it.
std::unique_ptr<TvSoundFontSynth> generalMidiFont() {
  const std::vector<std::uint8_t> bytes = readFile(kGeneralMidiFont);
  return TvSoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
}

// Every channel plays a chord that changes each beat (the shared dense song), parsed once.
TvMidiFile busySong() {
  const std::vector<std::uint8_t> bytes = tavlo_test::writeBusySmf();
  TvMidiFile midi;
  parseMidiFile(bytes.data(), bytes.size(), midi);
  return midi;
}

void renderBlocks(benchmark::State& state, TvMusicDecoder& decoder) {
  // Two floats per frame, for stereo.
  std::vector<float> block(2 * kBlockFrames);
  for (auto _ : state) {
    // A short block means the song has ended, so the decoder goes back to the start and the next
    // iteration has music to render. The short block still counts as a full 1470 frames in the
    // total below.
    if (decoder.render(block.data(), kBlockFrames) < kBlockFrames) decoder.seekStart();
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

void midiOverGeneralMidiFont(benchmark::State& state) {
  std::unique_ptr<TvSoundFontSynth> font = generalMidiFont();
  if (!font) {
    state.SkipWithError("TimGM6mb.sf2 is not installed (package timgm6mb-soundfont)");
    return;
  }
  // The decoder takes over the font here; the local pointer is null afterwards.
  TvMidiDecoder decoder(std::move(font), busySong());
  renderBlocks(state, decoder);
}
BENCHMARK(midiOverGeneralMidiFont)->Unit(benchmark::kMicrosecond);

void soundFontCopy(benchmark::State& state) {
  std::unique_ptr<TvSoundFontSynth> font;
  if (state.range(0) == 0) {
    const std::vector<std::uint8_t> bytes = tavlo_test::writeSf2({});
    font = TvSoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
  } else {
    font = generalMidiFont();
  }
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(font->copy());
}
// 0: a one-preset fixture font; 1: TimGM6mb (6 MB).
BENCHMARK(soundFontCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void trackerModule(benchmark::State& state) {
  tavlo_test::ModFixture fixture;
  for (int row = 0; row < tavlo_test::kModRows; ++row) {
    for (int channel = 0; channel < tavlo_test::kModChannels; ++channel) {
      // A new note on each row of each channel keeps all of them busy. The value drops by 20 per
      // channel, so the last of four channels gets 60 less than the first and no two play the same
      // pitch.
      fixture.patterns[0].cells[row][channel] = {static_cast<std::uint16_t>(tavlo_test::kModMiddleC - 20 * channel), 1, 0, 0};
    }
  }
  const std::vector<std::uint8_t> bytes = tavlo_test::writeMod(fixture);
  TvTrackerDecoder decoder(bytes.data(), bytes.size());
  renderBlocks(state, decoder);
}
BENCHMARK(trackerModule)->Unit(benchmark::kMicrosecond);

void vorbisResampled(benchmark::State& state) {
  // 22050 * 4 mono samples at 22050 Hz last four seconds, so a long run reaches the end and starts
  // over many times. The bytes are declared before the decoder, which gets only a pointer to them,
  // and so outlive it.
  const std::vector<std::uint8_t> bytes =
      tavlo_test::writeOggVorbis(tavlo_test::sineSamples(22050 * 4, 1, 22050, 440.0, 0.5f), 1, 22050);
  TvVorbisDecoder decoder(bytes.data(), bytes.size());
  renderBlocks(state, decoder);
}
BENCHMARK(vorbisResampled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
