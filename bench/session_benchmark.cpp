// The editor's game session stepping a game of script-moved sprites: the whole
// tick through advance() (the Engine's update, the snapshot of the World and the
// session's own share), the snapshot's record() alone, the memory estimate the
// history budget counts against what a World copy really allocates, the game
// picture rebuilt for the host, and the host's sound pull.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/allocation_count.h"
#include "bench/sprite_crowd.h"
#include "editor/project/game_session.h"
#include "script/binding/script_program.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kFewSprites = 1000;
// Ticks run before measuring, so the crowd is spawned and the caches are warm.
constexpr int kWarmUpTicks = 30;
constexpr uint32_t kPullFrames = 512;
// A tick queues 1470 frames: about three pulls of 512.
constexpr int kPullsPerTick = 3;

// A session running the crowd of `sprites` under the preference's history budget,
// warmed up for `warmUp` ticks; false when it did not run.
bool startCrowd(tvu::game::Session& session, int sprites, int warmUp = kWarmUpTicks) {
  const std::vector<uint8_t> hero =
      tavlo_test::solidPng(tavlo_bench::kCrowdSpriteSide, tavlo_bench::kCrowdSpriteSide);
  session.setFile("hero.png", hero.data(), hero.size());
  const std::string script = tavlo_bench::spriteCrowdScript(sprites);
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  session.run(0);
  for (int i = 0; i < warmUp; ++i) session.advance();
  return session.state == tvu::game::kRunning;
}

// Ticks once the ring has gone round: every tick's snapshot replaces a kept one,
// or, where the budget holds fewer frames, one the budget let go.
void BM_SessionAdvance(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, static_cast<int>(state.range(0)), tvu::game::kHistoryFrames + kWarmUpTicks)) {
    state.SkipWithError("the game did not run");
    return;
  }
  double tickUs = 0;
  double updateUs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    session.advance();
    const auto end = std::chrono::steady_clock::now();
    tickUs += std::chrono::duration<double, std::micro>(end - start).count();
    updateUs += static_cast<double>(session.engine->updateUs);
  }
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["tick_us"] = tickUs / ticks;
  state.counters["update_us"] = updateUs / ticks;
  // The snapshot and the session's bookkeeping together.
  state.counters["session_us"] = (tickUs - updateUs) / ticks;
  state.counters["frame_bytes"] = static_cast<double>(session.frameBytes(session.frame));
  state.counters["frames_kept"] = session.historyLast - session.historyFirst + 1;
}
BENCHMARK(BM_SessionAdvance)->ArgName("sprites")->Arg(kFewSprites)->Arg(kSprites)->Unit(benchmark::kMillisecond);

void BM_SessionRecord(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, kSprites)) {
    state.SkipWithError("the game did not run");
    return;
  }
  for (auto _ : state) session.record();
  state.counters["frame_bytes"] = static_cast<double>(session.frameBytes(session.frame));
}
BENCHMARK(BM_SessionRecord)->Unit(benchmark::kMillisecond);

// How close the budget's estimate comes to the bytes a fresh copy allocates.
void BM_WorldBytes(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the game did not run");
    return;
  }
  const size_t before = tavlo_bench::allocatedBytes();
  const World copy = session.engine->world;
  const double allocated = static_cast<double>(tavlo_bench::allocatedBytes() - before);
  uint64_t estimate = 0;
  for (auto _ : state) {
    estimate = tvu::game::worldBytes(copy);
    benchmark::DoNotOptimize(estimate);
  }
  state.counters["estimate_bytes"] = static_cast<double>(estimate);
  state.counters["allocated_bytes"] = allocated;
  state.counters["ratio"] = static_cast<double>(estimate) / allocated;
}
BENCHMARK(BM_WorldBytes)->ArgName("sprites")->Arg(kFewSprites)->Arg(kSprites)->Unit(benchmark::kMicrosecond);

void BM_SessionFrame(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, kSprites)) {
    state.SkipWithError("the game did not run");
    return;
  }
  uint32_t quads = 0;
  for (auto _ : state) {
    ++session.generation;  // as after a tick: the picture is built anew
    quads = session.gameFrame()->quad_count;
  }
  state.counters["quads"] = quads;
}
BENCHMARK(BM_SessionFrame)->Unit(benchmark::kMicrosecond);

void BM_SessionAudioPull(benchmark::State& state) {
  tvu::game::Session session;
  if (!startCrowd(session, kFewSprites)) {
    state.SkipWithError("the game did not run");
    return;
  }
  std::vector<float> out(2 * kPullFrames);
  size_t allocated = 0;
  int pulls = 0;
  for (auto _ : state) {
    if (++pulls % kPullsPerTick == 0) {
      state.PauseTiming();
      session.advance();
      state.ResumeTiming();
    }
    const size_t before = tavlo_bench::allocatedBytes();
    session.audioPull(out.data(), kPullFrames);
    allocated += tavlo_bench::allocatedBytes() - before;
  }
  state.counters["allocated_bytes"] = static_cast<double>(allocated);
}
BENCHMARK(BM_SessionAudioPull)->Unit(benchmark::kMicrosecond);

// A session running `script` (a main.py with an empty update); null VM when it did not run.
tavlo_script::VM* startScript(tvu::game::Session& session, const std::string& script) {
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  session.run(0);
  return session.state == tvu::game::kRunning ? session.program->vm() : nullptr;
}

constexpr int kUnchangedGlobals = 1000;
constexpr int kListItems = 10000;
constexpr uint32_t kListFrames = 300;

// The value history recording 1,000 module globals (ints, floats, texts, small
// lists) that no frame changes: the cost of following a game's state per frame.
void BM_ValueRecordUnchanged(benchmark::State& state) {
  std::string script;
  const char* kinds[] = {"{0}", "{0}.5", "'name {0}'", "[{0}, {0}]"};
  for (int i = 0; i < kUnchangedGlobals; ++i) {
    std::string value = kinds[i % 4];
    for (size_t at = value.find("{0}"); at != std::string::npos; at = value.find("{0}")) {
      value.replace(at, 3, std::to_string(i));
    }
    script += "g" + std::to_string(i) + " = " + value + "\n";
  }
  script += "def update():\n  pass\n";
  tvu::game::Session session;
  tavlo_script::VM* vm = startScript(session, script);
  if (vm == nullptr) {
    state.SkipWithError("the game did not run");
    return;
  }
  tvu::game::ValueHistory history;
  uint32_t frame = 0;
  history.record(*vm, frame++);
  for (auto _ : state) history.record(*vm, frame++);
  state.counters["total_bytes"] = static_cast<double>(history.totalBytes);
  state.counters["frame_bytes"] = static_cast<double>(history.frameBytes);
}
BENCHMARK(BM_ValueRecordUnchanged)->Unit(benchmark::kMicrosecond);

// A list of 10,000 texts with one item changed a frame for 300 frames: each frame
// builds a new list node sharing every unchanged item's node.
void BM_ValueRecordListChange(benchmark::State& state) {
  const std::string script = "items = []\nfor i in range(" + std::to_string(kListItems) +
                             "):\n  items.append(str(i))\nn = 0\n"
                             "def change():\n  global n\n  n += 1\n  items[n % len(items)] = str(-n)\n"
                             "def update():\n  pass\n";
  tvu::game::Session session;
  tavlo_script::VM* vm = startScript(session, script);
  if (vm == nullptr) {
    state.SkipWithError("the game did not run");
    return;
  }
  double seconds = 0;
  uint64_t frames = 0;
  uint64_t totalBytes = 0;
  for (auto _ : state) {
    tvu::game::ValueHistory history;
    for (uint32_t frame = 0; frame < kListFrames; ++frame) {
      state.PauseTiming();
      vm->call("main.change", {});
      state.ResumeTiming();
      history.record(*vm, frame);
      seconds += history.lastDuration;
      ++frames;
    }
    totalBytes = history.totalBytes;
  }
  state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["total_bytes"] = static_cast<double>(totalBytes);
}
BENCHMARK(BM_ValueRecordListChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
