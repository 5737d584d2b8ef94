// The player's Python runtime: the first boot of a process (the interpreter starts,
// the module table is made, the game's entry module is imported), a later boot over
// the running interpreter, an empty tick of a game whose `update` does nothing, and
// ticks of a game moving 1,000 marked entities, beside the same game in Tavlo Script,
// and a walk of `world.all` over 10,000. The printed lines go to /dev/null, outside the
// timed part.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "platform/python/python_api.h"
#include "shells/player/core/script_compiler.h"
#include "shells/player/python/python_runtime.h"

namespace {

// A game the size of a small one: a helper module, a class and its hooks.
constexpr const char* kMain =
    "import helper\n"
    "class Ball:\n"
    "    def __init__(self):\n"
    "        self.x = 0\n"
    "    def step(self):\n"
    "        self.x = helper.wrap(self.x + 1)\n"
    "ball = Ball()\n"
    "def start():\n"
    "    ball.step()\n";
constexpr const char* kHelper = "def wrap(x):\n    return x % 320\n";

// Standard output sent to /dev/null while it lives.
class QuietOutput {
 public:
  QuietOutput() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    dup2(sink, STDOUT_FILENO);
    close(sink);
  }
  ~QuietOutput() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

// Marks `count` entities in `start`; each `update` moves every marked one.
std::string moversGame(int count) {
  return "from tavlo import world\n"
         "def start():\n"
         "    for i in range(" +
         std::to_string(count) +
         "):\n"
         "        e = world.spawn(x=i)\n"
         "        e.mover = True\n"
         "def update():\n"
         "    for e in world.all('mover'):\n"
         "        e.x += 1\n";
}
constexpr int kMovers = 1000;
constexpr int kWalked = 10000;

struct PythonGame {
  explicit PythonGame(const std::string& main) {
    delegate.files["main.py"] = std::vector<std::uint8_t>(main.begin(), main.end());
    delegate.files["helper.py"] = std::vector<std::uint8_t>(kHelper, kHelper + std::strlen(kHelper));
    engine.setScriptRuntime(&runtime);
  }
  // Boot and the first tick, which imports the entry module and calls `start`.
  void bootAndImport() {
    engine.start();
    engine.update(TvInputData{}, nullptr);
  }
  TestDelegate delegate;
  PythonRuntime runtime;
  Engine engine{&delegate};
};

// One boot and first tick of a new game per iteration; the game is made and ended untimed.
void measureBoots(benchmark::State& state) {
  QuietOutput quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<PythonGame>(kMain);
    state.ResumeTiming();
    game->bootAndImport();
    state.PauseTiming();
    if (game->engine.hasError) state.SkipWithError(game->engine.error.message);
    game.reset();
    state.ResumeTiming();
  }
}

void BM_PythonFirstBoot(benchmark::State& state) {
  if (Py_IsInitialized()) {
    state.SkipWithError("the interpreter was started before this benchmark");
    return;
  }
  measureBoots(state);
}
// A process starts its interpreter once, so this is measured once, before the others.
BENCHMARK(BM_PythonFirstBoot)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PythonLaterBoot(benchmark::State& state) { measureBoots(state); }
BENCHMARK(BM_PythonLaterBoot)->Unit(benchmark::kMillisecond);

void BM_PythonEmptyTick(benchmark::State& state) {
  PythonGame game("def update():\n    pass\n");
  {
    QuietOutput quiet;
    game.bootAndImport();
  }
  const TvInputData input{};
  for (auto _ : state) game.engine.update(input, nullptr);
  if (game.engine.hasError) state.SkipWithError(game.engine.error.message);
}
BENCHMARK(BM_PythonEmptyTick)->Unit(benchmark::kMicrosecond);

// Ticks after the first, which runs `start`.
void measureTicks(benchmark::State& state, Engine& engine) {
  {
    QuietOutput quiet;
    engine.start();
    engine.update(TvInputData{}, nullptr);
  }
  const TvInputData input{};
  for (auto _ : state) engine.update(input, nullptr);
  if (engine.hasError) state.SkipWithError(engine.error.message);
}

void BM_PythonMoversTick(benchmark::State& state) {
  PythonGame game(moversGame(kMovers));
  measureTicks(state, game.engine);
}
BENCHMARK(BM_PythonMoversTick)->Unit(benchmark::kMillisecond);

void BM_TavloScriptMoversTick(benchmark::State& state) {
  // The runtime outlives the Engine, whose end shuts it down.
  CompiledScripts compiled = compileGameScripts({{"main", moversGame(kMovers)}}, "");
  if (!compiled.runtime) {
    state.SkipWithError(compiled.errorText.c_str());
    return;
  }
  TestDelegate delegate;
  Engine engine{&delegate};
  engine.setScriptRuntime(compiled.runtime.get());
  measureTicks(state, engine);
}
BENCHMARK(BM_TavloScriptMoversTick)->Unit(benchmark::kMillisecond);

// `world.all` over more marked entities than a listed query holds, walked live in
// each tick's `update`.
void BM_PythonWorldAllWalk(benchmark::State& state) {
  PythonGame game("from tavlo import world\n"
                  "def start():\n"
                  "    for i in range(" + std::to_string(kWalked) + "):\n"
                  "        world.spawn().mover = True\n"
                  "def update():\n"
                  "    for e in world.all('mover'):\n"
                  "        pass\n");
  measureTicks(state, game.engine);
}
BENCHMARK(BM_PythonWorldAllWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
