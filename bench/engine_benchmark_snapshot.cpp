// World copy, the editor's snapshot of every tick: the World a game built, copied over
// the previous tick's copy, by entity count and by the mix of components it holds.
// Counters give the bytes one copy allocates into an empty World (what a snapshot
// holds) and over a previous copy (what the ring reallocates each tick).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocation_count.h"
#include "bench/engine_scenario.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kSpriteSide = 16;

// Sprites only; then with a dict component, a marker and tweens; then a game's mix,
// adding names, text children and the scripts' stored values.
enum Mix { kSprites, kComponents, kGame };
constexpr const char* kMixNames[] = {"sprites", "sprites+components+tweens", "game"};

void BM_WorldSnapshot(benchmark::State& state) {
  const auto mix = static_cast<int>(state.range(1));
  tavlo_bench::ScenarioProject project;
  project.files["hero.png"] = tavlo_test::solidPng(kSpriteSide, kSpriteSide);
  project.script("COUNT = " + std::to_string(state.range(0)) + "\nMIX = " + std::to_string(mix) +
                 "\n"
                 "def start():\n"
                 "    random.seed(3)\n"
                 "    for i in range(COUNT):\n"
                 "        e = world.spawn(sprite=Sprite('hero'), x=random.randint(0, 4000), y=random.randint(0, 4000))\n"
                 "        if MIX >= 1:\n"
                 "            e.health = {'value': 3, 'regen': 0.5}\n"
                 "            if i % 5 == 0:\n"
                 "                e.enemy = True\n"
                 "            if i % 10 == 0:\n"
                 "                e.tween('x', by=100, duration=600)\n"
                 "        if MIX >= 2:\n"
                 "            if i % 3 == 0:\n"
                 "                e.name = 'entity ' + str(i)\n"
                 "            if i % 20 == 0:\n"
                 "                world.spawn(parent=e, text=Text('hp 3'), y=-8)\n"
                 "    if MIX >= 2:\n"
                 "        for k in range(50):\n"
                 "            storage.save('key ' + str(k), k)\n");
  tavlo_bench::ScenarioGame game(project);
  if (!game.run(tavlo_bench::kWarmUpTicks)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  const World& world = game.engine().world;
  std::size_t before = tavlo_bench::allocatedBytes();
  World snapshot = world;
  const std::size_t freshBytes = tavlo_bench::allocatedBytes() - before;
  std::size_t overBytes = 0;
  for (auto _ : state) {
    before = tavlo_bench::allocatedBytes();
    snapshot = world;
    overBytes += tavlo_bench::allocatedBytes() - before;
    benchmark::DoNotOptimize(snapshot.liveCount);
  }
  state.SetLabel(kMixNames[mix]);
  state.counters["entities"] = static_cast<double>(world.liveCount);
  state.counters["bytes_fresh"] = static_cast<double>(freshBytes);
  state.counters["bytes_over_previous"] =
      static_cast<double>(overBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldSnapshot)
    ->ArgNames({"entities", "mix"})
    ->ArgsProduct({{1000, 10000, 50000}, {kSprites, kComponents, kGame}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
