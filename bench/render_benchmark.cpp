// The editor renderer on a project window's worth of frames: a 1280 x 800 window of
// chrome, four panes and an overlay, about 40 layers and 5,000 shapes in all, plus a
// code pane's 60 lines of 80 characters in the first pane, each view with its own
// renderer as the host keeps them, all sharing one font set. Measured with every
// layer cached, with the overlay's one volatile layer, and with every layer rebuilt;
// on the recording device (the renderer's own CPU work) and on Mesa's llvmpipe
// through EGL (the whole frame, read back as a picture). Text on its own: one
// `measure` call of 20 Latin bytes or 20 CJK characters at a cached size, the atlas
// filled one new glyph at a time, and a first frame of 500 distinct CJK glyphs at
// 13 pt and scale 2 (every glyph shaped, rasterised and uploaded). The game: one
// `prepare` of a running game's 10,000 quads over 20 textures (the renderer's own
// work, on the recording device), a capture of a 320 x 180 game at scale 8, and
// the window with a 960 x 540 preview pane showing a running game with bloom.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/offscreen_context.h"
#include "platform/gpu/testing/recording_device.h"
#include "script/values/utf8_form.h"
#include "shells/linux/render/game_painter.h"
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
constexpr int kCodeLines = 60;
constexpr int kCodeColumns = 80;
constexpr std::uint16_t kCodeFont = 7;  // the monospaced code font
constexpr float kCodeSize = 13;
constexpr float kCodeLineHeight = 16;
constexpr std::uint32_t kCodeLayerId = 190;
constexpr int kFirstFrameGlyphs = 500;
constexpr int kFirstFrameColumns = 20;
constexpr float kCjkSize = 13;
constexpr double kRetinaScale = 2.0;
constexpr char32_t kFirstCjk = 0x4E00;  // CJK Unified Ideographs, all in WenQuanYi Micro Hei
constexpr int kAtlasFillGlyphs = 4000;
constexpr std::uint32_t kGameWidth = 320;
constexpr std::uint32_t kGameHeight = 180;
constexpr std::uint32_t kGameTextures = 20;
constexpr std::uint32_t kGameTextureSide = 16;
constexpr std::uint32_t kGameBatchQuads = 50;  // sprites drawn with one texture before the next
constexpr int kCaptureScale = 8;
constexpr float kPreviewWidth = 960;
constexpr float kPreviewHeight = 540;
constexpr std::uint32_t kPreviewQuads = 1000;

// The interface fonts, loaded once for every benchmark; null, with the benchmark
// skipped for the missing face, when a pinned face is not installed.
std::shared_ptr<tavlo_render::FontSet> sharedFonts(benchmark::State& state) {
  static std::string missing;
  static const std::shared_ptr<tavlo_render::FontSet> fonts = tavlo_render::FontSet::create(false, missing);
  if (!fonts) state.SkipWithError(missing.c_str());
  return fonts;
}

// UTF-8 of `count` consecutive CJK ideographs from `first`.
std::string cjkText(char32_t first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char bytes[4];
    text.append(bytes, tavlo_script::encode_utf8(static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(i), bytes));
  }
  return text;
}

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
  // A code pane's text as one layer over the shapes: a line of 80 characters per
  // text command, each line different.
  void addCode() {
    for (int line = 0; line < kCodeLines; ++line) {
      const std::string words = "    if player.x > " + std::to_string(line * 7) + ": score += bonus(" +
                                std::to_string(line) + ", \"coins\")  # keep the streak going ";
      const std::size_t start = codeText.size();
      codeText += words.substr(0, kCodeColumns);
      codeText.append(kCodeColumns - (codeText.size() - start), '.');
      TVUCommand c{};
      c.kind = TVU_CMD_TEXT;
      c.font = kCodeFont;
      c.color = 0x1D1D1FFF;
      c.text_offset = static_cast<std::uint32_t>(start);
      c.text_length = kCodeColumns;
      c.x0 = 8;
      c.y0 = kCodeLineHeight * static_cast<float>(line + 1);
      c.radius = kCodeSize;
      code.push_back(c);
    }
    TVULayer layer{};
    layer.id = kCodeLayerId;
    layer.generation = 1;
    layer.command_count = static_cast<std::uint32_t>(code.size());
    layer.commands = code.data();
    layer.text = codeText.data();
    layer.text_length = static_cast<std::uint32_t>(codeText.size());
    layer.clip_w = frame.width;
    layer.clip_h = frame.height;
    layers.push_back(layer);
    frame.layers = layers.data();
    frame.layer_count = std::uint32_t(layers.size());
  }

  TVUFrame frame{};
  std::deque<std::vector<TVUCommand>> commands;
  std::vector<TVULayer> layers;
  std::vector<TVUCommand> code;
  std::string codeText;
};

// The window: chrome under everything, four panes in a grid below the toolbar, and an
// overlay over all of it, each with its own renderer on one device.
struct WindowScene {
  WindowScene(tavlo_gpu::Device& device, bool volatileOverlay, const std::shared_ptr<tavlo_render::FontSet>& fonts) {
    const float paneWidth = kWindowWidth / 2;
    const float paneHeight = (kWindowHeight - kToolbarHeight) / 2;
    views.push_back(std::make_unique<ViewFrame>(kWindowWidth, kWindowHeight, kChromeLayers, 100, false));
    for (int p = 0; p < kPanes; ++p) {
      views.push_back(std::make_unique<ViewFrame>(paneWidth, paneHeight, kPaneLayers, 200 + 100 * p, false));
    }
    views[1]->addCode();
    views.push_back(std::make_unique<ViewFrame>(kWindowWidth, kWindowHeight, kOverlayLayers, 900, volatileOverlay));
    pixels.assign(kPictureSide * kPictureSide, 0x34C759FFu);
    for (std::size_t v = 0; v < views.size(); ++v) {
      std::string error;
      renderers.push_back(Renderer::create(device, 1.0, fonts, error));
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
  const std::shared_ptr<tavlo_render::FontSet> fonts = sharedFonts(state);
  if (!fonts) return;
  WindowScene scene(device, change == kOneVolatile, fonts);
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

// A running game's picture: sprites of 16 x 16 spread over a 320 x 180 scene, in
// runs of 50 that share a texture, over 20 textures; bloom, scanlines and vignette on.
struct GameScene {
  explicit GameScene(std::uint32_t quadCount) {
    frame.handle = 1;
    frame.width = kGameWidth;
    frame.height = kGameHeight;
    for (int i = 0; i < 4; ++i) frame.view[i * 5] = 1;
    frame.projection[0] = 2.0f / kGameWidth;
    frame.projection[5] = -2.0f / kGameHeight;
    frame.projection[10] = 1;
    frame.projection[12] = -1;
    frame.projection[13] = 1;
    frame.projection[15] = 1;
    frame.bloom = 0.6f;
    frame.scanlines = 0.5f;
    frame.vignette = 0.4f;
    for (std::uint32_t q = 0; q < quadCount; ++q) {
      const float x = float((q * 37) % (kGameWidth - kGameTextureSide));
      const float y = float((q * 53) % (kGameHeight - kGameTextureSide));
      TVUGameQuad quad{};
      const float corners[4][4] = {{x, y, 0, 0}, {x + 16, y, 1, 0}, {x + 16, y + 16, 1, 1}, {x, y + 16, 0, 1}};
      for (int v = 0; v < 4; ++v) quad.v[v] = {corners[v][0], corners[v][1], corners[v][2], corners[v][3], 1, 1, 1, 1};
      quads.push_back(quad);
    }
    for (std::uint32_t start = 0; start < quadCount; start += kGameBatchQuads) {
      batches.push_back({1 + (start / kGameBatchQuads) % kGameTextures, start,
                         std::min(kGameBatchQuads, quadCount - start)});
    }
    frame.quads = quads.data();
    frame.quad_count = quadCount;
    frame.batches = batches.data();
    frame.batch_count = static_cast<std::uint32_t>(batches.size());
    for (std::uint32_t t = 0; t < kGameTextures; ++t) {
      pixels.emplace_back(kGameTextureSide * kGameTextureSide * 4, static_cast<std::uint8_t>(40 + t * 10));
    }
  }
  tavlo_render::GameRenderer::TextureSource source() {
    return [this](std::uint32_t id) -> std::optional<TVUGameTexture> {
      if (id == 0 || id > kGameTextures) return std::nullopt;
      return TVUGameTexture{id, 1, kGameTextureSide, kGameTextureSide, pixels[id - 1].data()};
    };
  }

  TVUGameFrame frame{};
  std::vector<TVUGameQuad> quads;
  std::vector<TVUGameBatch> batches;
  std::vector<std::vector<std::uint8_t>> pixels;
};

// Every iteration a new generation, as every tick of a running game brings.
void BM_GamePrepare10000Quads(benchmark::State& state) {
  tavlo_gpu::RecordingDevice device;
  std::string error;
  std::unique_ptr<tavlo_render::GameRenderer> game = tavlo_render::GameRenderer::create(device, error);
  if (!game) std::abort();
  GameScene scene(10000);
  const tavlo_render::GameRenderer::TextureSource source = scene.source();
  for (auto _ : state) {
    ++scene.frame.generation;
    game->prepare(scene.frame, source);
    device.clearLog();
  }
}
BENCHMARK(BM_GamePrepare10000Quads)->Unit(benchmark::kMicrosecond);

std::unique_ptr<tavlo_gpu::OffscreenContext> llvmpipe(benchmark::State& state) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string error;
  std::unique_ptr<tavlo_gpu::OffscreenContext> context = tavlo_gpu::OffscreenContext::create(error);
  if (!context) state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
  return context;
}

void BM_GameCaptureAtScale8OnLlvmpipe(benchmark::State& state) {
  std::unique_ptr<tavlo_gpu::OffscreenContext> context = llvmpipe(state);
  if (!context) return;
  std::string error;
  std::unique_ptr<tavlo_render::GamePainter> painter = tavlo_render::GamePainter::create(context->device(), error);
  if (!painter) std::abort();
  GameScene scene(kPreviewQuads);
  const tavlo_render::GameRenderer::TextureSource source = scene.source();
  for (auto _ : state) {
    ++scene.frame.generation;
    benchmark::DoNotOptimize(painter->capture(scene.frame, source, kCaptureScale));
  }
}
BENCHMARK(BM_GameCaptureAtScale8OnLlvmpipe)->Unit(benchmark::kMillisecond);

// The window with its first pane grown to a 960 x 540 preview that shows the game.
void BM_WindowWithGamePaneOnLlvmpipe(benchmark::State& state) {
  std::unique_ptr<tavlo_gpu::OffscreenContext> context = llvmpipe(state);
  if (!context) return;
  const std::shared_ptr<tavlo_render::FontSet> fonts = sharedFonts(state);
  if (!fonts) return;
  WindowScene window(context->device(), false, fonts);
  GameScene game(kPreviewQuads);
  TVUFrame& pane = window.views[1]->frame;
  pane.width = kPreviewWidth;
  pane.height = kPreviewHeight;
  pane.game_handle = 1;
  pane.game_w = kPreviewWidth;
  pane.game_h = kPreviewHeight;
  pane.game_layer = 1;
  window.renderers[1]->setGameFrame([&game] { return &game.frame; });
  window.renderers[1]->setGameTexture(game.source());
  Renderer::pixels(window.parts, kWindowWidth, kWindowHeight, 1.0);
  for (auto _ : state) {
    ++game.frame.generation;
    benchmark::DoNotOptimize(Renderer::pixels(window.parts, kWindowWidth, kWindowHeight, 1.0));
  }
}
BENCHMARK(BM_WindowWithGamePaneOnLlvmpipe)->Unit(benchmark::kMillisecond);

// One measuring call as the core makes it, at a size whose copy is already made.
void BM_Measure(benchmark::State& state) {
  const std::shared_ptr<tavlo_render::FontSet> fonts = sharedFonts(state);
  if (!fonts) return;
  const std::string text = state.range(0) == 0 ? std::string("player.x += speed*dt") : cjkText(0x6587, 20);
  const TVUPlatform measurer = fonts->measurer();
  const auto length = static_cast<std::uint32_t>(text.size());
  measurer.measure(measurer.context, 0, text.data(), length, 12);
  for (auto _ : state) {
    benchmark::DoNotOptimize(measurer.measure(measurer.context, 0, text.data(), length, 12));
  }
  state.SetLabel(state.range(0) == 0 ? "20 Latin bytes" : "20 CJK characters");
}
BENCHMARK(BM_Measure)->ArgName("cjk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The atlas taking one glyph it has not seen (rasterised at 13 pt x 2 and uploaded
// into its cell); it starts over, untimed, once every glyph of the list is in.
void BM_AtlasFillPerNewGlyph(benchmark::State& state) {
  std::string error;
  const std::shared_ptr<tavlo_render::FontSet> fonts = sharedFonts(state);
  if (!fonts) return;
  const std::string text = cjkText(kFirstCjk, kAtlasFillGlyphs);
  tavlo_fonts::ShapedLine line;
  const tavlo_render::Font& requested = fonts->line(text.data(), text.size(), 0, kCjkSize, line);
  std::vector<std::pair<std::uint16_t, tavlo_render::Font>> glyphs;
  for (const tavlo_fonts::ShapedRun& run : line.runs) {
    for (const std::uint16_t g : run.glyphs) glyphs.emplace_back(g, fonts->runFont(requested, run));
  }
  tavlo_gpu::RecordingDevice device;
  std::unique_ptr<tavlo_render::GlyphAtlas> atlas =
      tavlo_render::GlyphAtlas::create(device, kRetinaScale, tavlo_render::makeFaceRasteriser(), error);
  if (!atlas) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == glyphs.size()) {
      state.PauseTiming();
      atlas->reset();
      device.clearLog();
      next = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(atlas->glyph(glyphs[next].first, glyphs[next].second, 1));
    ++next;
  }
}
BENCHMARK(BM_AtlasFillPerNewGlyph)->Unit(benchmark::kMicrosecond);

// A view's first frame of 500 CJK glyphs none of which the atlas holds yet: 25 lines
// of 20, shaped, rasterised, packed and drawn on the recording device.
void BM_FirstFrameOfCjkGlyphs(benchmark::State& state) {
  std::string error;
  const std::shared_ptr<tavlo_render::FontSet> fonts = sharedFonts(state);
  if (!fonts) return;
  const std::string pool = cjkText(kFirstCjk, kFirstFrameGlyphs);
  const std::size_t bytesPerLine = pool.size() / (kFirstFrameGlyphs / kFirstFrameColumns);
  std::vector<TVUCommand> lines;
  for (std::size_t start = 0; start < pool.size(); start += bytesPerLine) {
    TVUCommand c{};
    c.kind = TVU_CMD_TEXT;
    c.color = 0x1D1D1FFF;
    c.text_offset = static_cast<std::uint32_t>(start);
    c.text_length = static_cast<std::uint32_t>(bytesPerLine);
    c.x0 = 8;
    c.y0 = 18 * static_cast<float>(lines.size() + 1);
    c.radius = kCjkSize;
    lines.push_back(c);
  }
  TVULayer layer{};
  layer.id = 1;
  layer.generation = 1;
  layer.command_count = static_cast<std::uint32_t>(lines.size());
  layer.commands = lines.data();
  layer.text = pool.data();
  layer.text_length = static_cast<std::uint32_t>(pool.size());
  layer.clip_w = kWindowWidth / 2;
  layer.clip_h = kWindowHeight;
  TVUFrame frame{};
  frame.width = layer.clip_w;
  frame.height = layer.clip_h;
  frame.background = 0xFFFFFFFF;
  frame.layers = &layer;
  frame.layer_count = 1;
  tavlo_gpu::RecordingDevice device;
  std::unique_ptr<Renderer> renderer = Renderer::create(device, kRetinaScale, fonts, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  NullSurface surface;
  for (auto _ : state) {
    state.PauseTiming();
    renderer->resetText();
    device.clearLog();
    state.ResumeTiming();
    benchmark::DoNotOptimize(renderer->draw(frame, surface, kRetinaScale));
  }
  state.counters["glyphs"] = static_cast<double>(renderer->atlas().entryCount());
}
BENCHMARK(BM_FirstFrameOfCjkGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
