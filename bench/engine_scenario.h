// Running a whole game project as a benchmark scenario: its files held in memory,
// its scripts compiled by the compiler tavlo-run uses, and its ticks run on an Engine
// hosted by the runner's delegate, one thread, while the Engine's own durations of
// each tick are kept. Counters are per-tick medians of those durations.
//
// How a scenario uses it:
//
//   void BM_Crowd(benchmark::State& state) {
//     tavlo_bench::ScenarioProject project;
//     project.files["hero.png"] = tavlo_test::solidPng(16, 16);   // test-support writers
//     project.script("def start():\n    ...\ndef update():\n    ...\n");  // main.py
//     tavlo_bench::runScenario(state, project);
//   }
//   BENCHMARK(BM_Crowd)->Arg(1000)->Apply(tavlo_bench::scenarioTicks);
//
// runScenario compiles the project, starts the Engine, runs kWarmUpTicks ticks
// unmeasured and then one tick per benchmark iteration (scenarioTicks sets
// kMeasuredTicks iterations and milliseconds), and reports the medians as counters
// named after the Engine's durations ("scriptUs", "updateUs", ...) plus "frameUs",
// the median of updateUs + renderUs, and "quads", what the last tick drew (so a
// scenario that draws nothing shows it). A compile error or a script error skips the
// case with its text. Code that needs the medians without Google Benchmark's loop
// (a search over sizes, say) calls measureScenario.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "tools/tavlo-run/input_script.h"
#include "tools/tavlo-run/project_files.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/runner_delegate.h"

namespace tavlo_bench {

inline constexpr int kWarmUpTicks = 30;
inline constexpr int kMeasuredTicks = 300;

// A game project in memory: files by their project-relative names.
struct ScenarioProject {
  tavlo_run::FileMap files;
  // Asked after every measured tick for what the scenario must hold while it is
  // measured (the voices a music sounds, say); a text it returns ends the case with
  // that error.
  std::function<std::string(const Engine&)> checkTick;
  // Sets the text of a script module, "main.py" unless another file is named.
  void script(std::string_view text, const std::string& file = "main.py");
};

// Per-tick medians of the Engine's durations, in microseconds.
struct TickMedians {
  double scriptUs = 0, animationUs = 0, physicsUs = 0, collisionUs = 0;
  double resourceUs = 0, audioUs = 0, updateUs = 0, renderUs = 0;
  double frameUs = 0;  // updateUs + renderUs of the same tick
};

struct ScenarioRun {
  bool ok = false;
  std::string error;  // the compile or script error, or what the runner said, when not ok
  TickMedians medians;
  std::uint32_t ticks = 0;  // measured ticks
  std::uint32_t quads = 0;  // quads drawn by the last tick
};

// The Engine's durations of one tick in the order TickMedians holds them, frameUs last.
inline constexpr std::size_t kTickDurations = 9;
using TickDurations = std::array<double, kTickDurations>;

// One running game: the compiled scripts, the runner's delegate (serving the built-in
// font) and a started Engine, with no input. For scenarios that measure something
// else than whole ticks (a World copy, say) on the World a game built. The project's
// files are read as the game runs: the project must outlive the game.
class ScenarioGame {
 public:
  explicit ScenarioGame(const ScenarioProject& project);
  ~ScenarioGame();
  ScenarioGame(const ScenarioGame&) = delete;
  ScenarioGame& operator=(const ScenarioGame&) = delete;

  // One tick: update and render, its durations written when asked for. False, with the
  // reason in error(), when the project did not compile or the tick raised an error.
  bool tick(TickDurations* durations = nullptr);
  // `ticks` ticks unmeasured; false as tick is.
  bool run(int ticks);
  std::string error() const;
  // Only once tick has answered true.
  Engine& engine() { return *engine_; }
  std::uint32_t quads() const { return quads_; }  // in the last tick's frame

 private:
  static tavlo_run::RunnerDelegateSetup runnerSetup(const tavlo_run::FileMap& files);

  CompiledScripts scripts_;
  std::ostringstream diagnostics_;
  tavlo_run::RunnerDelegate delegate_;
  const tavlo_run::InputScript noInput_;
  tavlo_run::InputPlayer input_;
  std::vector<float> audio_;
  std::unique_ptr<Engine> engine_;
  std::uint32_t ticks_ = 0;
  std::uint32_t quads_ = 0;
};

// Compiles and runs the project: `warmUp` ticks unmeasured, then `measured` ticks.
ScenarioRun measureScenario(const ScenarioProject& project, int warmUp = kWarmUpTicks,
                            int measured = kMeasuredTicks);

// The benchmark form: one measured tick per iteration of `state`, medians as counters.
void runScenario(benchmark::State& state, const ScenarioProject& project, int warmUp = kWarmUpTicks);

// Registers a scenario case to run kMeasuredTicks iterations, timed in milliseconds.
void scenarioTicks(benchmark::internal::Benchmark* bench);

// Sets the medians on the state's counters.
void reportMedians(benchmark::State& state, const TickMedians& medians);

}  // namespace tavlo_bench
