// A project window's frame step on the arena demo game with six panes: the
// idle step, where nothing on screen asks for a frame and nothing is composed
// (targeted under 20 us), and a composition drawn with every layer cached, on
// llvmpipe at 1280 x 800 (reported; drawn into an offscreen picture and read
// back, as no window exists here).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/host_window_scene.h"
#include "platform/gpu/offscreen_context.h"
#include "platform/gpu/testing/recording_device.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kSixPanes = {
    {"code", "main"}, {"sprite", "ball.png"}, {"tilemap", "arena.tilemap"}, {"font", "_default.font.json"},
    {"console", ""},  {"files", ""}};

void BM_IdleFrameStep(benchmark::State& state) {
  const std::vector<std::uint8_t> archive = tavlo_bench::arenaArchive();
  tavlo_host::ManualLoop loop;
  auto session = archive.empty() ? nullptr
                                 : tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
  if (session == nullptr || !tavlo_bench::layOut(*session, kSixPanes)) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  // Renderers on a device that only records, so the step measures the host and the core alone.
  tavlo_gpu::RecordingDevice device;
  session->device = &device;
  // Frames until the window settles; the moment found stays the step's time, before any caret blinks.
  double now = 1.0;
  for (int settle = 0; settle < 100 && session->needsFrame(now); ++settle, now += 1.0 / 60) session->compose(now, 0);
  if (session->needsFrame(now)) {
    state.SkipWithError("the window keeps asking for frames");
    return;
  }
  std::int64_t composed = 0;
  for (auto _ : state) {
    if (session->needsFrame(now)) {
      session->compose(now, 0);
      ++composed;
    }
  }
  state.counters["frames_composed"] = static_cast<double>(composed);
}
BENCHMARK(BM_IdleFrameStep)->Unit(benchmark::kMicrosecond);

void BM_CachedFrameOnLlvmpipe(benchmark::State& state) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string error;
  std::unique_ptr<tavlo_gpu::OffscreenContext> context = tavlo_gpu::OffscreenContext::create(error);
  if (!context) {
    state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    return;
  }
  const std::vector<std::uint8_t> archive = tavlo_bench::arenaArchive();
  tavlo_host::ManualLoop loop;
  auto session = archive.empty() ? nullptr
                                 : tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
  if (session == nullptr || !tavlo_bench::layOut(*session, kSixPanes)) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  session->device = &context->device();
  session->setScale(1.0);
  const auto draw = [&session](double now) {
    const auto composite = session->compose(now, 0);
    return composite && tavlo_render::Renderer::pixels(composite->parts, 1280, 800, 1.0).has_value();
  };
  if (!draw(1.0)) {
    state.SkipWithError("the window could not be drawn");
    return;
  }
  double now = 1.0;
  for (auto _ : state) {
    now += 1.0 / 60;
    benchmark::DoNotOptimize(draw(now));
  }
}
BENCHMARK(BM_CachedFrameOnLlvmpipe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
