// The player's synthesizer under load: 16 and 64 sustained voices of three
// heavy patches with their own delay and reverb sends, rendering the engine's
// 1470-frame blocks; and a dense 16-channel song played through the synth
// music decoder at 64 voices, sequencer and all. Also counts heap allocations
// per block, which must be 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "shells/player/synth/synth_decoder.h"
#include "shells/player/synth/synth_voices.h"
#include "test-support/smf_writer.h"

namespace {

std::atomic<long> allocations{0};

constexpr float kRate = 44100.0f;
constexpr int kBlockFrames = 1470;
constexpr int kPatches[] = {0, 3, 4};  // warm_pad, choir_pad, reese_bass
constexpr int kPatchCount = 3;
constexpr int kLowestNote = 36;
constexpr int kNoteSpread = 48;

void sustainedVoices(benchmark::State& state) {
  const int voiceCount = static_cast<int>(state.range(0));
  std::vector<TvSynthPatch> patches;
  for (int index : kPatches) patches.push_back(synthPatch(index));

  auto bank = std::make_unique<TvSynthVoices>();
  bank->init(kRate, kBlockFrames);
  bank->setVoiceLimit(voiceCount);
  for (int c = 0; c < kPatchCount; ++c) bank->setChannelPatch(c, &patches[c]);
  for (int i = 0; i < voiceCount; ++i) bank->noteOn(i % kPatchCount, kLowestNote + (i * 7) % kNoteSpread, 0.8f, kSynthNoPan);

  std::vector<float> left(kBlockFrames);
  std::vector<float> right(kBlockFrames);
  bank->render(left.data(), right.data(), kBlockFrames);

  const long before = allocations.load();
  for (auto _ : state) {
    bank->render(left.data(), right.data(), kBlockFrames);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
  const long made = allocations.load() - before;
  state.counters["voices"] = static_cast<double>(bank->activeVoices());
  state.counters["allocs_per_block"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

BENCHMARK(sustainedVoices)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

constexpr int kSongChannels = 16;
constexpr int kSongBars = 8;
constexpr int kTicksPerBeat = 480;
constexpr int kEighth = kTicksPerBeat / 2;
constexpr int kEighthsPerBar = 8;
constexpr int kSongVoices = 64;
// The patch of each channel: pads, basses, leads and plucks, then drums on 9 to 15.
constexpr const char* kSongPatches[kSongChannels] = {
    "warm_pad", "choir_pad", "reese_bass", "sub_bass", "mod_lead", "mod_acid", "pluck", "bell",
    "glass_pad", "kick", "snare", "clap", "hat", "ride", "mod_hoover", "hat"};

// Every channel strikes a two-note chord on every eighth, held to the next.
std::unique_ptr<TvSynthDecoder> denseSong() {
  std::vector<tavlo_test::SmfTrack> tracks;
  std::string doc = R"({"programs": {)";
  for (int c = 0; c < kSongChannels; ++c) {
    doc += std::string(c == 0 ? "" : ", ") + "\"" + std::to_string(c) + R"(": {"patch": ")" + kSongPatches[c] + "\"}";
    tavlo_test::SmfTrack track;
    track.programChange(0, c, c);
    const int root = 36 + (c * 5) % 36;
    for (int step = 0; step < kSongBars * kEighthsPerBar; ++step) {
      const int note = root + (step * 7) % 12;
      track.noteOn(0, c, note, 90).noteOn(0, c, note + 7, 80);
      track.noteOff(kEighth, c, note).noteOff(0, c, note + 7);
    }
    tracks.push_back(track.endOfTrack());
  }
  doc += "}}";
  const std::vector<std::uint8_t> midi = tavlo_test::writeSmf(kTicksPerBeat, tracks);
  TvSynthSong song;
  if (!loadSynthSong(midi.data(), midi.size(), reinterpret_cast<const std::uint8_t*>(doc.data()), doc.size(), song)) {
    std::abort();
  }
  return std::make_unique<TvSynthDecoder>(std::move(song), 44100, kSongVoices);
}

void denseSongThroughDecoder(benchmark::State& state) {
  auto decoder = denseSong();
  decoder->setLoop(true);
  std::vector<float> out(2 * kBlockFrames);
  for (int warm = 0; warm < 8; ++warm) decoder->render(out.data(), kBlockFrames);

  const long before = allocations.load();
  for (auto _ : state) {
    decoder->setLoop(true);
    decoder->render(out.data(), kBlockFrames);
    benchmark::DoNotOptimize(out.data());
  }
  const long made = allocations.load() - before;
  state.counters["voices"] = static_cast<double>(decoder->voices().activeVoices());
  state.counters["allocs_per_block"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

BENCHMARK(denseSongThroughDecoder)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting every allocation of the program; the benchmark reads the count
// around its render loop only. Kept out of line: inlined into their callers,
// GCC takes the malloc inside for a mismatch with the new they pair with.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
