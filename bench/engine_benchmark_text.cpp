// Text: N texts of 32 glyphs in the built-in font, spawned once and drawn every tick.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_scenario.h"

namespace {

void BM_Texts(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.script("COUNT = " + std::to_string(state.range(0)) +
                 "\n"
                 "def start():\n"
                 "    for i in range(COUNT):\n"
                 "        world.spawn(text=Text('Score 0123456789 Lives 3 Level 7'), x=i % 320, y=(i // 32) % 180)\n");
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_Texts)->ArgName("texts")->Arg(100)->Arg(1000)->Arg(5000)->Apply(tavlo_bench::scenarioTicks);

}  // namespace
