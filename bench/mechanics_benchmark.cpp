// Mechanics on a project of 30 scripts of 500 lines each: planning to add a
// library mechanic (every script parsed for its components and functions, the
// project compiled with the mechanic) and reading every script's tunes into the
// groups the Mechanics pages and the inspector show.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/tunes.h"
#include "test-support/pack_fixture.h"

namespace {

constexpr int kScripts = 30;
constexpr int kLinesPerScript = 500;
constexpr int kTunesPerScript = 10;
// Each function is a def line and a body line.
constexpr int kLinesPerFunction = 2;

// A script of `kLinesPerScript` lines: tunes first, then small functions.
std::string script(int index) {
  std::string text;
  int lines = 0;
  for (int t = 0; t < kTunesPerScript; ++t, ++lines) {
    text += "T" + std::to_string(t) + ": tune(0, 100) = " + std::to_string(t) + "  # Tune " + std::to_string(t) + "\n";
  }
  for (int f = 0; lines + kLinesPerFunction <= kLinesPerScript; ++f, lines += kLinesPerFunction) {
    text += "def f" + std::to_string(index) + "_" + std::to_string(f) + "(x):\n    return x + T" +
            std::to_string(f % kTunesPerScript) + "\n";
  }
  return text;
}

void fillProject(tvu::game::Session& session) {
  const std::string settings = "{}";
  session.setFile(tvu::game::kSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
  for (int i = 0; i < kScripts; ++i) {
    const std::string text = i == 0 ? "def update():\n    pass\n" + script(i) : script(i);
    const std::string name = i == 0 ? "main.py" : "part" + std::to_string(i) + ".py";
    session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
}

void addMechanic() {
  tvu::packs::resetLibrary();
  const tavlo_test::PackFixture jump = tavlo_test::mechanicFixture(
      "jump", "Jump", "", {{"jump.py", "HEIGHT: tune(1, 9) = 4\n\ndef update():\n    pass\n"}});
  tvu::packs::add(jump.manifest.data(), static_cast<uint32_t>(jump.manifest.size()), jump.archive.data(),
                  static_cast<uint32_t>(jump.archive.size()));
}

void BM_PlanAdd(benchmark::State& state) {
  addMechanic();
  tvu::game::Session session;
  fillProject(session);
  for (auto _ : state) {
    const tvu::mechanics::AddPlan plan = tvu::mechanics::planAdd(session, "jump");
    if (plan.refusal != 0) state.SkipWithError(plan.message.c_str());
    benchmark::DoNotOptimize(plan.ops.data());
  }
}
BENCHMARK(BM_PlanAdd)->Unit(benchmark::kMillisecond);

void BM_TuneGroups(benchmark::State& state) {
  tvu::game::Session session;
  fillProject(session);
  for (auto _ : state) {
    const std::vector<tvu::mechanics::TuneGroup> groups = tvu::mechanics::tuneGroups(session, true);
    if (groups.size() != kScripts) state.SkipWithError("a script's tunes are missing");
    benchmark::DoNotOptimize(groups.data());
  }
}
BENCHMARK(BM_TuneGroups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
