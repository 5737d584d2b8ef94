// A project window's frame tick on the arena demo game (samples/arena of this
// build, assembled by the target demo_game): an idle tick, which only pumps
// (edit sync, the preview's work, the needs-frame question; targeted under
// 0.1 ms), and a composed frame of the whole 1280 x 800 window drawn on Mesa's
// llvmpipe through EGL and read back (targeted under 8 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "editor/compose/register_editor.h"
#include "platform/gpu/offscreen_context.h"
#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/app/window/chrome_view.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/render/renderer.h"
#include "test-support/zip_writer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

std::vector<std::uint8_t> arenaArchive() {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "samples" / "arena";
  if (!std::filesystem::is_directory(folder, error)) return {};
  tavlo_test::ZipWriter zip;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zip.add(std::filesystem::relative(entry.path(), folder).string(), data, tavlo_test::ZipMethod::deflate);
  }
  return zip.finish();
}

// A window that draws nowhere: the idle tick never reaches it.
class NoSurface final : public tavlo_gpu::Surface {
 public:
  bool makeCurrent(int& width, int& height) override {
    width = kWidth;
    height = kHeight;
    return true;
  }
  void present() override {}
};

class BenchPort final : public tavlo_app::WindowPort {
 public:
  tavlo_gpu::Surface& surface() override { return surface_; }
  void size(int& width, int& height) const override {
    width = kWidth;
    height = kHeight;
  }
  void drawableSize(int& width, int& height) const override { size(width, height); }
  bool focused() const override { return true; }
  bool shown() const override { return true; }
  void setCursor(std::uint32_t) override {}
  void setTextInput(bool) override {}
  void setTextInputRect(const SDL_Rect&) override {}

 private:
  NoSurface surface_;
};

std::shared_ptr<tavlo_host::HostSession> arenaSession(benchmark::State& state, tavlo_host::MainLoop& loop) {
  static const bool wired = (tvu::registerEditor(), true);
  benchmark::DoNotOptimize(wired);
  const std::vector<std::uint8_t> archive = arenaArchive();
  if (archive.empty()) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return nullptr;
  }
  auto session = tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
  if (session == nullptr) state.SkipWithError("the session could not be made");
  return session;
}

void BM_IdleTick(benchmark::State& state) {
  // The device outlives the session's renderers.
  tavlo_gpu::RecordingDevice device;
  tavlo_host::ManualLoop loop;
  auto session = arenaSession(state, loop);
  if (session == nullptr) return;
  session->device = &device;
  BenchPort port;
  tavlo_app::ChromeView view(session, port);
  // The first frames draw; then the window rests.
  for (int tick = 0; tick < 5; ++tick) view.step(1.0);
  device.clearLog();
  for (auto _ : state) view.step(1.0);
  if (device.count("beginPass") != 0) state.SkipWithError("an idle tick drew");
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

void BM_ComposedArenaFrameOnLlvmpipe(benchmark::State& state) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string error;
  auto context = tavlo_gpu::OffscreenContext::create(error);
  if (context == nullptr) {
    state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    return;
  }
  tavlo_host::ManualLoop loop;
  auto session = arenaSession(state, loop);
  if (session == nullptr) return;
  session->device = &context->device();
  session->scale = 1.0;
  tvu_chrome_set_size(session->chrome(), kWidth, kHeight);
  double time = 1.0;
  // The first frame compiles the pipelines and fills the glyph atlas: not what a tick costs.
  for (int warm = 0; warm < 3; ++warm) {
    auto composite = session->compose(time, 0);
    if (composite.has_value()) tavlo_render::Renderer::pixels(composite->parts, kWidth, kHeight, 1.0);
    session->drain();
  }
  for (auto _ : state) {
    // A new frame time and a window root that must lay out again: every part is built.
    time += 1.0 / 60;
    tvu_chrome_set_window_state(session->chrome(), 0, 0);
    auto composite = session->compose(time, 0);
    if (!composite.has_value()) {
      state.SkipWithError("nothing to compose");
      return;
    }
    benchmark::DoNotOptimize(tavlo_render::Renderer::pixels(composite->parts, kWidth, kHeight, 1.0));
    session->drain();
  }
}
BENCHMARK(BM_ComposedArenaFrameOnLlvmpipe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
