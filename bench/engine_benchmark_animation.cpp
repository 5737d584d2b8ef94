// The engine's own animation work: N sprites spawned once, each with a tween, an
// endless oscillation and a looping sprite animation, and no script running per tick.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_scenario.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kFrameSide = 16;
constexpr int kAnimationFrames = 4;

// A strip of four 16 x 16 frames and its sidecar naming a walk cycle over them.
constexpr std::string_view kWalkMetadata =
    R"({"gridSize": 16, "animations": [{"id": 1, "name": "walk", "fps": 8, "tiles": [0, 1, 2, 3]}]})";

void BM_EngineAnimation(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.files["walker.png"] = tavlo_test::solidPng(kFrameSide * kAnimationFrames, kFrameSide);
  project.files["walker.meta.json"] = std::vector<std::uint8_t>(kWalkMetadata.begin(), kWalkMetadata.end());
  project.script("COUNT = " + std::to_string(state.range(0)) +
                 "\n"
                 "def start():\n"
                 "    random.seed(1)\n"
                 "    for i in range(COUNT):\n"
                 "        e = world.spawn(sprite=Sprite('walker', animation='walk', loop=True),\n"
                 "                        x=random.randint(0, 320), y=random.randint(0, 180))\n"
                 "        e.tween('rotation', to=360, duration=3600)\n"
                 "        e.animate('y', by=4, speed=2)\n");
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_EngineAnimation)->ArgName("sprites")->Arg(1000)->Arg(10000)->Arg(50000)->Apply(tavlo_bench::scenarioTicks);

}  // namespace
