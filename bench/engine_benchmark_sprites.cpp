// Script-driven sprites: a game spawns N sprites with a marker component, gives each
// an hour-long spin, and moves every marked entity one pixel a tick from its update.
// Also the largest crowd that fits a tick of 33 ms and of 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/engine_scenario.h"
#include "bench/sprite_crowd.h"
#include "test-support/png_writer.h"

namespace {

tavlo_bench::ScenarioProject spriteCrowd(int count) {
  tavlo_bench::ScenarioProject project;
  project.files["hero.png"] = tavlo_test::solidPng(tavlo_bench::kCrowdSpriteSide, tavlo_bench::kCrowdSpriteSide);
  project.script(tavlo_bench::spriteCrowdScript(count));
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

// The search's probes measure fewer ticks than a case; the size found is then measured
// as a case is, and those medians are the counters.
constexpr int kProbeTicks = 60;
constexpr int kFirstProbe = 10000;
constexpr int kLargestProbe = 1 << 22;
// The search stops when the bracket is narrower than this, or than a fiftieth of the size.
constexpr int kSearchStep = 1000;
constexpr int kSearchFraction = 50;

struct Probe {
  bool fits = false;
  std::string error;  // the game failed when not empty
};

Probe probe(int count, double budgetUs) {
  const tavlo_bench::ScenarioRun run =
      tavlo_bench::measureScenario(spriteCrowd(count), tavlo_bench::kWarmUpTicks, kProbeTicks);
  return {run.ok && run.medians.frameUs <= budgetUs, run.error};
}

// The largest crowd whose median tick (update and render) fits the budget, doubling
// from kFirstProbe until one does not, then halving the bracket.
void BM_ScriptSpritesWithinBudget(benchmark::State& state) {
  const double budgetUs = static_cast<double>(state.range(0)) * 1000.0;
  int fits = 0;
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
    }
    while (over != 0 && over - fits > std::max(kSearchStep, fits / kSearchFraction)) {
      const int middle = fits + (over - fits) / 2;
      const Probe p = probe(middle, budgetUs);
      if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
      }
      if (p.fits) {
        fits = middle;
      } else {
        over = middle;
      }
    }
  }
  if (fits == 0) {
    state.SkipWithError("not even the first probe fits the budget");
    return;
  }
  const tavlo_bench::ScenarioRun atFit = tavlo_bench::measureScenario(spriteCrowd(fits));
  if (!atFit.ok) {
    state.SkipWithError(atFit.error.c_str());
    return;
  }
  tavlo_bench::reportMedians(state, atFit.medians);
  state.counters["sprites"] = fits;
  std::printf("script-driven sprites: at most %d within %lld ms a tick (update %.0f us + render %.0f us)\n", fits,
              static_cast<long long>(state.range(0)), atFit.medians.updateUs, atFit.medians.renderUs);
}
BENCHMARK(BM_ScriptSpritesWithinBudget)
    ->ArgName("budget_ms")
    ->Arg(33)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
