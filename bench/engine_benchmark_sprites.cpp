// Script-driven sprites: a game spawns N sprites with a marker component, gives each
// an hour-long spin, and moves every marked entity one pixel a tick from its update.
// Also the largest crowd that fits a tick of 33 ms and of 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/engine_scenario.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kSpriteSide = 16;

tavlo_bench::ScenarioProject spriteCrowd(int count) {
  tavlo_bench::ScenarioProject project;
  project.files["hero.png"] = tavlo_test::solidPng(kSpriteSide, kSpriteSide);
  project.script("COUNT = " + std::to_string(count) +
                 "\n"
                 "def start():\n"
                 "    for i in range(COUNT):\n"
                 "        e = world.spawn(sprite=Sprite('hero'), x=i % 320, y=(i // 320) % 180)\n"
                 "        e.mover = True\n"
                 "        e.tween('rotation', to=360, duration=3600)\n"
                 "def update():\n"
                 "    for e in world.all('mover'):\n"
                 "        e.x = e.x + 1\n");
  return project;
}

void BM_ScriptSprites(benchmark::State& state) {
  tavlo_bench::runScenario(state, spriteCrowd(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ScriptSprites)
    ->ArgName("sprites")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Apply(tavlo_bench::scenarioTicks);

// The search's probes run fewer ticks than a case: the answer is a size, not a figure.
constexpr int kProbeWarmUpTicks = 10;
constexpr int kProbeTicks = 60;
constexpr int kFirstProbe = 10000;
constexpr int kLargestProbe = 1 << 22;
// The search stops when the bracket is narrower than this, or than a fiftieth of the size.
constexpr int kSearchStep = 1000;
constexpr int kSearchFraction = 50;

struct Probe {
  bool fits = false;
  std::string error;
  tavlo_bench::TickMedians medians;
};

Probe probe(int count, double budgetUs) {
  const tavlo_bench::ScenarioRun run = tavlo_bench::measureScenario(spriteCrowd(count), kProbeWarmUpTicks, kProbeTicks);
  return {run.ok && run.medians.frameUs <= budgetUs, run.error, run.medians};
}

// The largest crowd whose median tick (update and render) fits the budget, doubling
// from kFirstProbe until one does not, then halving the bracket.
void BM_ScriptSpritesWithinBudget(benchmark::State& state) {
  const double budgetUs = static_cast<double>(state.range(0)) * 1000.0;
  int fits = 0;
  tavlo_bench::TickMedians atFit;
  for (auto _ : state) {
    int over = 0;
    for (int count = kFirstProbe; count <= kLargestProbe; count *= 2) {
      const Probe p = probe(count, budgetUs);
      if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
      }
      if (!p.fits) {
        over = count;
        break;
      }
      fits = count;
      atFit = p.medians;
    }
    while (over != 0 && over - fits > std::max(kSearchStep, fits / kSearchFraction)) {
      const int middle = fits + (over - fits) / 2;
      const Probe p = probe(middle, budgetUs);
      if (p.fits) {
        fits = middle;
        atFit = p.medians;
      } else {
        over = middle;
      }
    }
  }
  tavlo_bench::reportMedians(state, atFit);
  state.counters["sprites"] = fits;
  std::printf("script-driven sprites: at most %d within %lld ms a tick (update %.0f us + render %.0f us)\n", fits,
              static_cast<long long>(state.range(0)), atFit.updateUs, atFit.renderUs);
}
BENCHMARK(BM_ScriptSpritesWithinBudget)
    ->ArgName("budget_ms")
    ->Arg(33)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
