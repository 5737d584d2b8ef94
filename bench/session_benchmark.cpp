// The editor's game session stepping a game of script-moved sprites: the whole
// tick through advance() (the Engine's update, the snapshot of the World and the
// session's own share), the snapshot's record() alone, the memory estimate the
// history budget counts against what a World copy really allocates, the game
// picture rebuilt for the host, and the host's sound pull.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/allocation_count.h"
#include "bench/sprite_crowd.h"
#include "editor/project/game_session.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kFewSprites = 1000;
// Ticks run before measuring, so the crowd is spawned and the caches are warm.
constexpr int kWarmUpTicks = 30;
constexpr uint32_t kPullFrames = 512;
// A tick queues 1470 frames: about three pulls of 512.
constexpr int kPullsPerTick = 3;

// A session running the crowd of `sprites` under the preference's history budget,
// warmed up for `warmUp` ticks; false when it did not run.
bool startCrowd(tvu::game::Session& session, int sprites, int warmUp = kWarmUpTicks) {
  const std::vector<uint8_t> hero =
      tavlo_test::solidPng(tavlo_bench::kCrowdSpriteSide, tavlo_bench::kCrowdSpriteSide);
  session.setFile("hero.png", hero.data(), hero.size());
  const std::string script = tavlo_bench::spriteCrowdScript(sprites);
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  session.run(0);
  for (int i = 0; i < warmUp; ++i) session.advance();
  return session.state == tvu::game::kRunning;
}

// Ticks once the ring has gone round: every tick's snapshot replaces a kept one,
// or, where the budget holds fewer frames, one the budget let go.
void BM_SessionAdvance(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, static_cast<int>(state.range(0)), tvu::game::kHistoryFrames + kWarmUpTicks)) {
    state.SkipWithError("the game did not run");
    return;
  }
  double tickUs = 0;
  double updateUs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    session.advance();
    const auto end = std::chrono::steady_clock::now();
    tickUs += std::chrono::duration<double, std::micro>(end - start).count();
    updateUs += static_cast<double>(session.engine->updateUs);
  }
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["tick_us"] = tickUs / ticks;
  state.counters["update_us"] = updateUs / ticks;
  // The snapshot and the session's bookkeeping together.
  state.counters["session_us"] = (tickUs - updateUs) / ticks;
  state.counters["frame_bytes"] = static_cast<double>(session.frameBytes(session.frame));
  state.counters["frames_kept"] = session.historyLast - session.historyFirst + 1;
}
BENCHMARK(BM_SessionAdvance)->ArgName("sprites")->Arg(kFewSprites)->Arg(kSprites)->Unit(benchmark::kMillisecond);

void BM_SessionRecord(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, kSprites)) {
    state.SkipWithError("the game did not run");
    return;
  }
  for (auto _ : state) session.record();
  state.counters["frame_bytes"] = static_cast<double>(session.frameBytes(session.frame));
}
BENCHMARK(BM_SessionRecord)->Unit(benchmark::kMillisecond);

// How close the budget's estimate comes to the bytes a fresh copy allocates.
void BM_WorldBytes(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the game did not run");
    return;
  }
  const size_t before = tavlo_bench::allocatedBytes();
  const World copy = session.engine->world;
  const double allocated = static_cast<double>(tavlo_bench::allocatedBytes() - before);
  uint64_t estimate = 0;
  for (auto _ : state) {
    estimate = tvu::game::worldBytes(copy);
    benchmark::DoNotOptimize(estimate);
  }
  state.counters["estimate_bytes"] = static_cast<double>(estimate);
  state.counters["allocated_bytes"] = allocated;
  state.counters["ratio"] = static_cast<double>(estimate) / allocated;
}
BENCHMARK(BM_WorldBytes)->ArgName("sprites")->Arg(kFewSprites)->Arg(kSprites)->Unit(benchmark::kMicrosecond);

void BM_SessionFrame(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, kSprites)) {
    state.SkipWithError("the game did not run");
    return;
  }
  uint32_t quads = 0;
  for (auto _ : state) {
    ++session.generation;  // as after a tick: the picture is built anew
    quads = session.gameFrame()->quad_count;
  }
  state.counters["quads"] = quads;
}
BENCHMARK(BM_SessionFrame)->Unit(benchmark::kMicrosecond);

void BM_SessionAudioPull(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, kFewSprites)) {
    state.SkipWithError("the game did not run");
    return;
  }
  std::vector<float> out(2 * kPullFrames);
  size_t allocated = 0;
  int pulls = 0;
  for (auto _ : state) {
    if (++pulls % kPullsPerTick == 0) {
      state.PauseTiming();
      session.advance();
      state.ResumeTiming();
    }
    const size_t before = tavlo_bench::allocatedBytes();
    session.audioPull(out.data(), kPullFrames);
    allocated += tavlo_bench::allocatedBytes() - before;
  }
  state.counters["allocated_bytes"] = static_cast<double>(allocated);
}
BENCHMARK(BM_SessionAudioPull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
