// Queries from a game's update: world.near asked Q times a tick over N entities, with
// and without entities moved between the queries; world.all for a rare component, a
// common one and none, ten times a tick.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_scenario.h"

namespace {

constexpr int kQueryEntities = 10000;

// N entities spread over 4000 x 4000 pixels; each tick Q queries of radius 64 at random
// points, with M of the entities moved to random points spread evenly between them.
void BM_ScriptNear(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.script("COUNT = " + std::to_string(kQueryEntities) + "\nQUERIES = " + std::to_string(state.range(0)) +
                 "\nMOVES = " + std::to_string(state.range(1)) +
                 "\n"
                 "crowd = []\n"
                 "found = 0\n"
                 "def start():\n"
                 "    random.seed(5)\n"
                 "    for i in range(COUNT):\n"
                 "        crowd.append(world.spawn(x=random.uniform(0, 4000), y=random.uniform(0, 4000)))\n"
                 "def update():\n"
                 "    global found\n"
                 "    moved = 0\n"
                 "    for q in range(QUERIES):\n"
                 "        while moved < MOVES * (q + 1) // QUERIES:\n"
                 "            e = crowd[random.randint(0, COUNT - 1)]\n"
                 "            e.x = random.uniform(0, 4000)\n"
                 "            e.y = random.uniform(0, 4000)\n"
                 "            moved += 1\n"
                 "        found += len(world.near(random.uniform(0, 4000), random.uniform(0, 4000), 64))\n");
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_ScriptNear)
    ->ArgNames({"queries", "moves"})
    ->ArgsProduct({{100, 1000}, {0, 100}})
    ->Apply(tavlo_bench::scenarioTicks);

// 10,000 sprites, one in a hundred a boss (a marker), one in two with a health dict.
constexpr const char* kAllQueries[] = {"world.all('boss')", "world.all('health')", "world.all()"};
constexpr const char* kAllLabels[] = {"rare", "common", "none"};

void BM_ScriptAll(benchmark::State& state) {
  const auto which = static_cast<std::size_t>(state.range(0));
  tavlo_bench::ScenarioProject project;
  project.script("COUNT = " + std::to_string(kQueryEntities) +
                 "\n"
                 "listed = 0\n"
                 "def start():\n"
                 "    for i in range(COUNT):\n"
                 "        e = world.spawn(x=i % 320, y=(i // 320) % 180)\n"
                 "        if i % 100 == 0:\n"
                 "            e.boss = True\n"
                 "        if i % 2 == 0:\n"
                 "            e.health = {'value': 3}\n"
                 "def update():\n"
                 "    global listed\n"
                 "    for k in range(10):\n"
                 "        listed += len(" +
                 std::string(kAllQueries[which]) + ")\n");
  state.SetLabel(kAllLabels[which]);
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_ScriptAll)->ArgName("component")->DenseRange(0, 2)->Apply(tavlo_bench::scenarioTicks);

}  // namespace
