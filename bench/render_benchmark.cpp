// The editor renderer on a project window's worth of frames: a 1280 x 800 window of
// chrome, four panes and an overlay, about 40 layers and 5,000 shapes in all, each
// view with its own renderer as the host keeps them. Measured with every layer
// cached, with the overlay's one volatile layer, and with every layer rebuilt; on
// the recording device (the renderer's own CPU work) and on Mesa's llvmpipe through
// EGL (the whole frame, read back as a picture).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/offscreen_context.h"
#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/render/renderer.h"

namespace {

using tavlo_render::Renderer;

constexpr float kWindowWidth = 1280;
constexpr float kWindowHeight = 800;
constexpr float kToolbarHeight = 48;
constexpr int kPanes = 4;
constexpr int kChromeLayers = 6;
constexpr int kPaneLayers = 8;
constexpr int kOverlayLayers = 2;
constexpr int kShapesPerLayer = 125;  // 40 layers of 125: 5,000 shapes
constexpr std::uint32_t kPictureId = 1;
constexpr std::uint32_t kPictureSide = 32;

// One view's frame: layers of rectangles, rounded and outlined boxes, lines and a
// few pixel pictures spread over the view.
struct ViewFrame {
  ViewFrame(float width, float height, int layerCount, std::uint32_t firstId, bool volatileTop) {
    frame.width = width;
    frame.height = height;
    frame.background = 0xF2F2F7FF;
    for (int l = 0; l < layerCount; ++l) {
      std::vector<TVUCommand>& list = commands.emplace_back();
      for (int s = 0; s < kShapesPerLayer; ++s) {
        TVUCommand c{};
        const float x = float((s * 37 + l * 11) % int(width - 40));
        const float y = float((s * 53 + l * 7) % int(height - 24));
        c.kind = (s % 25 == 0) ? TVU_CMD_PIXELS : (s % 5 == 0 ? TVU_CMD_LINE : TVU_CMD_RECT);
        c.flags = (s % 7 == 0) ? TVU_RECT_OUTLINE : 0;
        c.color = 0x0A84FF00u | (0x40u + std::uint32_t(s % 0xBF));
        c.text_offset = kPictureId;
        c.x0 = x;
        c.y0 = y;
        c.x1 = x + 40;
        c.y1 = y + 20;
        c.radius = (s % 3 == 0) ? 6.0f : 1.0f;
        list.push_back(c);
      }
      TVULayer layer{};
      layer.id = firstId + std::uint32_t(l);
      layer.generation = 1;
      layer.flags = (volatileTop && l == layerCount - 1) ? TVU_LAYER_VOLATILE : 0;
      layer.command_count = kShapesPerLayer;
      layer.commands = list.data();
      layer.clip_w = width;
      layer.clip_h = height;
      layers.push_back(layer);
    }
    frame.layers = layers.data();
    frame.layer_count = std::uint32_t(layers.size());
  }
  void touch() {
    for (TVULayer& layer : layers) ++layer.generation;
  }

  TVUFrame frame{};
  std::deque<std::vector<TVUCommand>> commands;
  std::vector<TVULayer> layers;
};

// The window: chrome under everything, four panes in a grid below the toolbar, and an
// overlay over all of it, each with its own renderer on one device.
struct WindowScene {
  explicit WindowScene(tavlo_gpu::Device& device, bool volatileOverlay) {
    const float paneWidth = kWindowWidth / 2;
    const float paneHeight = (kWindowHeight - kToolbarHeight) / 2;
    views.push_back(std::make_unique<ViewFrame>(kWindowWidth, kWindowHeight, kChromeLayers, 100, false));
    for (int p = 0; p < kPanes; ++p) {
      views.push_back(std::make_unique<ViewFrame>(paneWidth, paneHeight, kPaneLayers, 200 + 100 * p, false));
    }
    views.push_back(std::make_unique<ViewFrame>(kWindowWidth, kWindowHeight, kOverlayLayers, 900, volatileOverlay));
    pixels.assign(kPictureSide * kPictureSide, 0x34C759FFu);
    for (std::size_t v = 0; v < views.size(); ++v) {
      std::string error;
      renderers.push_back(Renderer::create(device, 1.0, error));
      if (!renderers.back()) std::abort();
      renderers.back()->setPixels([this](std::uint32_t id) {
        return std::optional<TVUPixels>(TVUPixels{id, 1, kPictureSide, kPictureSide, pixels.data()});
      });
      Renderer::Part part;
      part.renderer = renderers.back().get();
      part.frame = &views[v]->frame;
      part.clear = v > 0 && v <= kPanes;
      if (part.clear) {
        const int p = int(v) - 1;
        part.x = float(p % 2) * paneWidth;
        part.y = kToolbarHeight + float(p / 2) * paneHeight;
      }
      parts.push_back(part);
    }
  }
  void touchAll() {
    for (auto& view : views) view->touch();
  }

  std::vector<std::unique_ptr<ViewFrame>> views;
  std::vector<std::unique_ptr<Renderer>> renderers;
  std::vector<Renderer::Part> parts;
  std::vector<std::uint32_t> pixels;
};

enum Change { kAllCached, kOneVolatile, kAllRebuilt };

// A window that shows nothing: the renderer's own work for one window frame.
class NullSurface : public tavlo_gpu::Surface {
 public:
  bool makeCurrent(int& width, int& height) override {
    width = int(kWindowWidth);
    height = int(kWindowHeight);
    return true;
  }
  void present() override {}
};

void runFrames(benchmark::State& state, tavlo_gpu::Device& device, tavlo_gpu::RecordingDevice* recording,
               bool readBack) {
  const auto change = static_cast<Change>(state.range(0));
  WindowScene scene(device, change == kOneVolatile);
  NullSurface surface;
  Renderer::pixels(scene.parts, kWindowWidth, kWindowHeight, 1.0);  // every layer built once
  for (auto _ : state) {
    if (change == kAllRebuilt) scene.touchAll();
    if (readBack) {
      benchmark::DoNotOptimize(Renderer::pixels(scene.parts, kWindowWidth, kWindowHeight, 1.0));
    } else {
      benchmark::DoNotOptimize(Renderer::drawParts(scene.parts, surface, 1.0));
    }
    if (recording != nullptr) recording->clearLog();
  }
}

void BM_WindowOnRecordingDevice(benchmark::State& state) {
  tavlo_gpu::RecordingDevice device;
  runFrames(state, device, &device, false);
}
BENCHMARK(BM_WindowOnRecordingDevice)->ArgName("change")->Arg(kAllCached)->Arg(kOneVolatile)->Arg(kAllRebuilt)
    ->Unit(benchmark::kMicrosecond);

void BM_WindowPictureOnRecordingDevice(benchmark::State& state) {
  tavlo_gpu::RecordingDevice device;
  runFrames(state, device, &device, true);
}
BENCHMARK(BM_WindowPictureOnRecordingDevice)->ArgName("change")->Arg(kAllCached)->Arg(kOneVolatile)
    ->Arg(kAllRebuilt)->Unit(benchmark::kMicrosecond);

void BM_WindowPictureOnLlvmpipe(benchmark::State& state) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string error;
  std::unique_ptr<tavlo_gpu::OffscreenContext> context = tavlo_gpu::OffscreenContext::create(error);
  if (!context) {
    state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    return;
  }
  runFrames(state, context->device(), nullptr, true);
}
BENCHMARK(BM_WindowPictureOnLlvmpipe)->ArgName("change")->Arg(kAllCached)->Arg(kOneVolatile)->Arg(kAllRebuilt)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
