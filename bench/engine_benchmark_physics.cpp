// Physics through a game's scripts: B bodies of 8 x 8 under one wrapping 256 x 256 map
// of 16-pixel cells, one cell in 16 solid, each moving 1 to 8 pixels a tick on each
// axis. Sparse spreads them over the whole map; packed crowds them into 200 x 200 pixels.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_scenario.h"

namespace {

constexpr int kMapPixels = 256 * 16;
constexpr int kPackedSpan = 200;

void BM_ScriptPhysics(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.script("COUNT = " + std::to_string(state.range(0)) + "\nSPAN = " + std::to_string(state.range(1)) +
                 "\n"
                 "def speed():\n"
                 "    return random.choice([-1, 1]) * random.randint(1, 8)\n"
                 "def start():\n"
                 "    random.seed(7)\n"
                 "    level = world.spawn(map=GridMap(rows=256, columns=256, size=(16, 16), wrap_x=True, wrap_y=True))\n"
                 "    for row in range(256):\n"
                 "        for column in range(256):\n"
                 "            if random.randint(0, 15) == 0:\n"
                 "                level.map.set(row=row, column=column, tile=(0, 0))\n"
                 "    for i in range(COUNT):\n"
                 "        at = (random.randint(0, SPAN - 8), random.randint(0, SPAN - 8))\n"
                 "        world.spawn(parent=level, body=GridBody(pos=at, size=(8, 8), move=(speed(), speed())))\n");
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_ScriptPhysics)
    ->ArgNames({"bodies", "span"})
    ->ArgsProduct({{500, 2000}, {kMapPixels, kPackedSpan}})
    ->Apply(tavlo_bench::scenarioTicks);

}  // namespace
