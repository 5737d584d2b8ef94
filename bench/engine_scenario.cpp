// A project compiled and ticked on an Engine as tavlo-run does, with each tick's
// durations kept for their medians.
#include "bench/engine_scenario.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/settings_search.h"
#include "tools/tavlo-run/run_loop.h"
#include "tools/tavlo-run/script_compiler.h"

namespace tavlo_bench {
namespace {

// Leaves the caller's vector reordered: nth_element puts just the middle value in its sorted
// place, which is cheaper than a full sort. An even count gives the upper of the two middle
// values, so 300 ticks answer the 151st smallest.
double median(std::vector<double>& values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The columns are ranked separately, so the medians may come from different ticks and need not add
// up. Updates of 1, 2, 9 with renders of 9, 2, 1 have medians 2 and 2, but the frame sums 10, 4,
// 10 have the median 10.
TickMedians medians(const std::vector<TickDurations>& ticks) {
  TickDurations out{};
  std::vector<double> column(ticks.size());
  for (std::size_t d = 0; d < kTickDurations; ++d) {
    // Refilled in full for the next duration, because median shuffled it.
    for (std::size_t t = 0; t < ticks.size(); ++t) column[t] = ticks[t][d];
    out[d] = median(column);
  }
  // Matched by position: this order, TickMedians' members and the list ScenarioGame::tick writes
  // have to change together.
  return {out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8]};
}

// A measured tick, then the project's check of it; false with the reason in `error`.
bool measuredTick(ScenarioGame& game, const ScenarioProject& project, TickDurations* durations, std::string* error) {
  if (!game.tick(durations)) {
    *error = game.error();
    return false;
  }
  // Calling an empty std::function throws, hence the test. Without a check, `error` has to arrive
  // empty for the tick to pass.
  if (project.checkTick) *error = project.checkTick(game.engine());
  return error->empty();
}

}  // namespace

// Members are initialised in the order the header declares them, whatever is written here:
// diagnostics_ has to come before delegate_, and delegate_ before input_, which asks it for the
// scene size.
ScenarioGame::ScenarioGame(const ScenarioProject& project)
    : scripts_(tavlo_run::scriptRunnerHooks().compile(scriptSourcesOf(project.files),
                                                      tavlo_run::settingsText(project.files))),
      delegate_(project.files, runnerSetup(project.files), diagnostics_),
      input_(noInput_, delegate_.getConfig().sceneSize),
      audio_(kAudioBlockSamples) {
  // A null engine_ is how tick, error and the destructor know that the compile failed.
  if (!scripts_.runtime) return;
  engine_ = std::make_unique<Engine>(&delegate_);
  // The Engine gets a plain pointer; scripts_ keeps ownership and, being declared before engine_,
  // is destroyed after it.
  engine_->setScriptRuntime(scripts_.runtime.get());
  engine_->start();
}

ScenarioGame::~ScenarioGame() {
  if (!engine_) return;
  // The pointer is global and another game may have ticked last, so it is set again before stop.
  tv_current_engine = engine_.get();
  engine_->stop();
}

bool ScenarioGame::tick(TickDurations* durations) {
  if (!engine_ || engine_->hasError) return false;
  Engine& engine = *engine_;
  tv_current_engine = &engine;
  engine.update(input_.next(), audio_.data());
  const TvRenderFrame frame = engine.render();
  quads_ = frame.quadCount;
  // Checked after render, so an error raised by either half fails the tick; durations and ticks_
  // are then left as they were.
  if (engine.hasError) return false;
  if (durations) {
    *durations = {double(engine.scriptUs),   double(engine.animationUs), double(engine.physicsUs),
                  double(engine.collisionUs), double(engine.resourceUs), double(engine.audioUs),
                  double(engine.updateUs),   double(engine.renderUs),    double(engine.updateUs + engine.renderUs)};
  }
  ++ticks_;
  return true;
}

bool ScenarioGame::run(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    if (!tick(nullptr)) return false;
  }
  return true;
}

std::string ScenarioGame::error() const {
  // A missing Engine is tested first, since the next line dereferences it.
  if (!engine_) return scripts_.errorText.empty() ? "the project did not compile" : scripts_.errorText;
  if (engine_->hasError) return tavlo_run::describeError(ticks_, engine_->error);
  return diagnostics_.str();
}

// Static because the constructor calls it while delegate_ is still being initialised.
tavlo_run::RunnerDelegateSetup ScenarioGame::runnerSetup(const tavlo_run::FileMap& files) {
  tavlo_run::RunnerDelegateSetup setup;
  setup.sceneSize = readSceneSize(tavlo_run::settingsText(files)).value_or(kDefaultSceneSize);
  return setup;
}

void ScenarioProject::script(std::string_view text, const std::string& file) {
  files[file] = std::vector<std::uint8_t>(text.begin(), text.end());
}

ScenarioRun measureScenario(const ScenarioProject& project, int warmUpTicks, int measured) {
  ScenarioRun run;
  ScenarioGame game(project);
  std::vector<TickDurations> ticks(static_cast<std::size_t>(measured));
  if (!game.run(warmUpTicks)) {
    run.error = game.error();
    return run;
  }
  for (TickDurations& tick : ticks) {
    // A failure drops the ticks measured so far: ok stays false and the medians stay zero.
    if (!measuredTick(game, project, &tick, &run.error)) return run;
  }
  run.ok = true;
  run.ticks = static_cast<std::uint32_t>(ticks.size());
  run.medians = medians(ticks);
  run.quads = game.quads();
  return run;
}

void runScenario(benchmark::State& state, const ScenarioProject& project, int warmUpTicks) {
  ScenarioGame game(project);
  if (!game.run(warmUpTicks)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  std::vector<TickDurations> ticks;
  // Reserved up front so that push_back does not reallocate inside the timed loop.
  ticks.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    TickDurations durations;
    std::string error;
    if (!measuredTick(game, project, &durations, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    ticks.push_back(durations);
  }
  // The loop may have ended early, and medians of a partial run must not be reported.
  if (state.error_occurred()) return;
  reportMedians(state, medians(ticks));
  state.counters["quads"] = game.quads();
}

void scenarioTicks(benchmark::internal::Benchmark* bench) {
  // A fixed count keeps the library from choosing its own, so the medians of different cases rest
  // on equally many ticks.
  bench->Iterations(kMeasuredTicks)->Unit(benchmark::kMillisecond);
}

void reportMedians(benchmark::State& state, const TickMedians& m) {
  state.counters["scriptUs"] = m.scriptUs;
  state.counters["animationUs"] = m.animationUs;
  state.counters["physicsUs"] = m.physicsUs;
  state.counters["collisionUs"] = m.collisionUs;
  state.counters["resourceUs"] = m.resourceUs;
  state.counters["audioUs"] = m.audioUs;
  state.counters["updateUs"] = m.updateUs;
  state.counters["renderUs"] = m.renderUs;
  state.counters["frameUs"] = m.frameUs;
}

}  // namespace tavlo_bench
