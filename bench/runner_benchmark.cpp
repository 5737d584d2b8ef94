// The headless runner's own share of a tick: writing a tick's frame line, a whole
// tick of a game that moves many sprites (update, render and the frame line), and
// playing back a long input file.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "test-support/png_writer.h"
#include "tools/tavlo-run/frame_json.h"
#include "tools/tavlo-run/input_script.h"
#include "tools/tavlo-run/runner_delegate.h"

namespace {

// A fixed seed makes std::mt19937 give the same sequence on every run, so timings from separate
// runs compare the same generated input.
constexpr std::uint32_t kSeed = 12345;
constexpr TvVector2i kScene = {320, 180};

std::string noText(std::uint64_t) { return {}; }

// A frame of `quads` sprite-like quads at scattered positions in one batch.
void BM_FrameLine(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  // The library may call this function several times while it settles on an iteration count; a
  // generator created here restarts from the seed, so every call at one size builds the same
  // quads.
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<float> position(0, 320);
  std::vector<TvQuad> quads(count);
  for (TvQuad& quad : quads) {
    const float x = position(random);
    const float y = position(random);
    quad = {{{x, y, 0, 0, 1, 1, 1, 1}, {x + 16, y, 1, 0, 1, 1, 1, 1}, {x + 16, y + 16, 1, 1, 1, 1, 1, 1},
             {x, y + 16, 0, 1, 1, 1, 1, 1}}};
  }
  // The frame only points at this batch and at the vector's storage, so both must stay alive and
  // unmoved until the loop ends.
  const TvRenderBatch batch{1, 0, count};
  TvRenderFrame frame{};
  frame.batches = &batch;
  frame.batchCount = 1;
  frame.quads = quads.data();
  frame.quadCount = count;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string line = tavlo_run::frameJsonLine(0, 0, frame, {}, noText);
    bytes += line.size();
    benchmark::DoNotOptimize(line.data());
  }
  // bytes sums the line lengths over all iterations, as the library expects for a bytes-per-second
  // rate.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FrameLine)->Arg(100)->Arg(1000)->Arg(10000);

// One tick of a game whose scripts move `sprites` sprites: input, update, render, frame line.
void BM_HeadlessTick(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  tavlo_run::FileMap files;
  files["hero.png"] = tavlo_test::solidPng(16, 16);
  std::ostringstream diagnostics;
  tavlo_run::RunnerDelegate delegate(files, {kScene, "", std::nullopt}, diagnostics);
  FakeScriptRuntime runtime;
  std::vector<TvEntityId> sprites;
  // The callback captures locals by reference, among them the list of spawned ids, which must
  // outlive the engine's last update.
  runtime.onFrame = [&](std::uint32_t frame) -> std::optional<TvException> {
    World& world = tv_current_engine->world;
    // The sprites are spawned inside the script callback on frame 0, so the first measured tick
    // also carries the spawning and the texture lookup.
    if (frame == 0) {
      const std::uint32_t image = delegate.getTexture("hero").handle;
      for (int i = 0; i < count; ++i) {
        const TvEntityId id = world.spawn(0);
        // Positions fill rows of 320: sprite 700 starts at x = 700 % 320 = 60 and y = 700 / 320 =
        // 2.
        world.transforms[id.index] = {float(i % 320), float(i / 320 % 180), 1, 1, 0};
        world.sprites[id.index] = {.image = image, .sourceWidth = 16, .sourceHeight = 16, .r = 1, .g = 1, .b = 1, .a = 1};
        sprites.push_back(id);
      }
    }
    // This runs on the spawning frame too, so sprite 700 is already at x = 61 when frame 0 is
    // rendered.
    for (const TvEntityId id : sprites) world.transforms[id.index].x += 1;
    return std::nullopt;
  };
  const tavlo_run::InputScript noInput;
  tavlo_run::InputPlayer input(noInput, kScene);
  Engine engine(&delegate);
  engine.setScriptRuntime(&runtime);
  engine.start();
  std::vector<float> audio(kAudioBlockSamples);
  std::uint32_t tick = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    engine.update(input.next(), audio.data());
    const TvRenderFrame frame = engine.render();
    // tick passes its old value and then counts up, so after the loop it equals the number of
    // lines written and serves as the divisor for the average below.
    const std::string line = tavlo_run::frameJsonLine(tick++, engine.frame, frame, engine.world.logLines(), noText);
    bytes += line.size();
    benchmark::DoNotOptimize(line.data());
  }
  engine.stop();
  state.counters["line_bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(tick));
}
BENCHMARK(BM_HeadlessTick)->Arg(100)->Arg(1000);

// A tick's record built from a file of `lines` key, pointer and touch lines spread over 3000 ticks.
void BM_InputPlayback(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  constexpr int kTicks = 3000;
  std::mt19937 random(kSeed);
  const char* keys[] = {"left", "right", "up", "down", "space", "a", "z"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    // A range ends 0 to 29 ticks after its start, so one starting at 2990 can run to 3019;
    // playback restarts after 3000 ticks and never gets to that tail.
    const int first = static_cast<int>(random() % kTicks);
    const std::string ticks = std::to_string(first) + "-" + std::to_string(first + static_cast<int>(random() % 30));
    // The three kinds take turns: 1000 lines give 334 key, 333 pointer and 333 touch lines, and
    // each touch line carries its own number i.
    switch (i % 3) {
      case 0: text += ticks + " key " + keys[random() % 7] + "\n"; break;
      case 1: text += ticks + " pointer " + std::to_string(random() % 320) + " " + std::to_string(random() % 180) + "\n"; break;
      default: text += std::to_string(first) + " touch " + std::to_string(i) + " 10 10\n"; break;
    }
  }
  const tavlo_run::InputParse parse = tavlo_run::parseInputScript(text);
  if (!parse.ok) {
    state.SkipWithError(parse.reason.c_str());
    return;
  }
  auto player = std::make_unique<tavlo_run::InputPlayer>(parse.script, kScene);
  int tick = 0;
  for (auto _ : state) {
    // After 3000 calls to next() the following iteration finds tick at 3000 and starts a new
    // player with the clock paused. tick becomes 1, not 0, because this same iteration goes on to
    // take the new player's first record.
    if (tick++ == kTicks) {
      state.PauseTiming();
      player = std::make_unique<tavlo_run::InputPlayer>(parse.script, kScene);
      tick = 1;
      state.ResumeTiming();
    }
    const TvInputData record = player->next();
    benchmark::DoNotOptimize(&record);
  }
}
BENCHMARK(BM_InputPlayback)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
