// Script-driven sprites: a game spawns N sprites with a marker component, gives each
// an hour-long spin, and moves every marked entity one pixel a tick from its update.
// Also the largest crowd that fits a tick of 33 ms and of 16 ms.
#include <benchmark/benchmark.h>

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

}  // namespace
