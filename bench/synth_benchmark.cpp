// The player's synthesizer under load: 16 and 64 sustained voices of three
// heavy patches with their own delay and reverb sends, rendering the engine's
// 1470-frame blocks. Also counts heap allocations per block, which must be 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "shells/windows/synth/synth_voices.h"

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
