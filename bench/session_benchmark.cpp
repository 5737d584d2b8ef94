// The editor's game session stepping a game of 10,000 script-moved sprites
// through advance(): the whole tick, the Engine's update inside it, and the
// session's own share (input record, audio block hand-off, console, counters),
// which is what the session adds to every tick of the preview.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/sprite_crowd.h"
#include "editor/project/game_session.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kSprites = 10000;
// Ticks run before measuring, so the crowd is spawned and the caches are warm.
constexpr int kWarmUpTicks = 30;

void BM_SessionAdvance(benchmark::State& state) {
  tvu::game::Session session;
  const std::vector<uint8_t> hero =
      tavlo_test::solidPng(tavlo_bench::kCrowdSpriteSide, tavlo_bench::kCrowdSpriteSide);
  session.setFile("hero.png", hero.data(), hero.size());
  const std::string script = tavlo_bench::spriteCrowdScript(static_cast<int>(state.range(0)));
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  session.run(0);
  for (int i = 0; i < kWarmUpTicks; ++i) session.advance();
  if (session.state != tvu::game::kRunning) {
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
  state.counters["session_us"] = (tickUs - updateUs) / ticks;
}
BENCHMARK(BM_SessionAdvance)->ArgName("sprites")->Arg(kSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
