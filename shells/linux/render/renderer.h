// The editor's renderer: draws the frames the editor core builds (retained layers of
// draw commands) into a window or an offscreen picture. It keeps the GPU form of
// every layer it has seen, rebuilt only when the layer's generation moves; volatile
// layers are rebuilt every frame into a small ring of reusable buffers. Several
// views' frames can share one window, drawn in one pass. A frame that shows the
// running game gets the game's picture at its layer position, drawn by a game
// renderer the renderer makes the first time it needs one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/capi/tvu.h"
#include "platform/gpu/gpu_device.h"
#include "shells/linux/render/font_set.h"
#include "shells/linux/render/game_renderer.h"
#include "shells/linux/render/glyph_atlas.h"
#include "shells/linux/render/instances.h"

namespace tavlo_render {

// Pixels read back from a target: R, G, B, A bytes, rows top first, without gaps.
struct Picture {
  std::vector<std::uint8_t> bytes;
  int width = 0;
  int height = 0;
};

// The ring of buffers that volatile layers and part backgrounds are copied into.
inline constexpr int kOverlaySlots = 9;
inline constexpr std::size_t kOverlaySlotBytes = 65536;

class Renderer : private TextAppender {
 public:
  // One view's frame placed in a target, in points.
  struct Part {
    Renderer* renderer = nullptr;
    const TVUFrame* frame = nullptr;  // valid during the call
    float x = 0;
    float y = 0;
    bool clear = false;  // fill the part's rectangle with its frame's background first
  };

  // Supplies the pixel picture of an id; absent, a zero size or null pixels mean none.
  using PixelsSource = std::function<std::optional<TVUPixels>(std::uint32_t id)>;
  // Supplies the running game's picture, or null.
  using GameFrameSource = std::function<const TVUGameFrame*()>;

  // A renderer on a device, with the scale of pixels per point its glyphs are
  // rasterised at, drawing text in a font set it shares (null: no text). Absent when
  // the device cannot serve it: the reason is logged on standard error and returned
  // in `error`. The rasteriser defaults to the fonts' own.
  static std::unique_ptr<Renderer> create(tavlo_gpu::Device& device, double scale, std::shared_ptr<FontSet> fonts,
                                          std::string& error, std::unique_ptr<GlyphRasteriser> rasteriser = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame over the whole surface and shows it; false when nothing was drawn
  // (the surface cannot be made current, or is 0 x 0).
  bool draw(const TVUFrame& frame, tavlo_gpu::Surface& surface, double scale);
  // Draws every part into one surface in one pass, cleared to the first part's
  // background, and shows it; false for an empty list or a surface that cannot be drawn.
  static bool drawParts(std::span<const Part> parts, tavlo_gpu::Surface& surface, double scale);

  // One frame drawn offscreen at `scale`; absent when its size rounds to 0 pixels or
  // exceeds the device's largest target, or when the GPU cannot make the target.
  std::optional<Picture> pixels(const TVUFrame& frame, double scale);
  // Parts drawn offscreen into a picture of width x height points.
  static std::optional<Picture> pixels(std::span<const Part> parts, float width, float height, double scale);

  void setPixels(PixelsSource source) { pixels_ = std::move(source); }
  // Without a game frame source the renderer never shows a game.
  void setGameFrame(GameFrameSource source) { gameFrame_ = std::move(source); }
  void setGameTexture(GameRenderer::TextureSource source) {
    gameTexture_ = std::make_shared<const GameRenderer::TextureSource>(std::move(source));
  }
  // The game renderer, made on the first call; null when it cannot be made, and then
  // never tried again.
  GameRenderer* game();
  // A new backing scale: the atlas starts over when it differs.
  void setScale(double scale) { atlas_->setScale(scale); }
  // Text metrics changed: every glyph is rasterised again and every layer rebuilt.
  void resetText() { atlas_->reset(); }
  // The number a substituted font's glyphs are cached under, by PostScript name.
  std::uint32_t fallbackNumber(const tavlo_fonts::Face& face);
  const GlyphAtlas& atlas() const { return *atlas_; }
  FontSet* fonts() const { return fonts_.get(); }
  // When false, text commands produce nothing.
  bool drawsText = true;

  // A layer's instances as a cache rebuild makes them, for tests and the benchmark;
  // valid until the next build.
  const std::vector<Instance>& layerInstances(const TVULayer& layer) {
    buildLayer(layer);
    return scratch_;
  }
  // Cached layer ids, for tests and the benchmark.
  std::size_t cachedLayerCount() const { return cache_.size(); }

 private:
  struct CachedLayer {
    std::uint32_t generation = 0;
    std::uint32_t atlasGeneration = 0;
    std::shared_ptr<AtlasTexture> atlas;  // the texture its glyphs were placed in
    tavlo_gpu::Handle buffer = tavlo_gpu::kNoHandle;  // none when the layer made no instance
    std::vector<Batch> batches;
    std::uint64_t seen = 0;  // the prepare pass that last saw the layer
  };
  struct PixelTexture {
    std::uint32_t generation = 0;
    tavlo_gpu::Handle texture = tavlo_gpu::kNoHandle;
  };
  // A target rectangle in pixels, and the whole target's size.
  struct Placement {
    int x, y, width, height;
    int targetWidth, targetHeight;
  };

  Renderer(tavlo_gpu::Device& device, std::shared_ptr<FontSet> fonts) : device_(device), fonts_(std::move(fonts)) {}

  // The layer's instances into `scratch_`, redone once (with resets held back) when
  // the atlas started over meanwhile, so that every glyph refers to one texture.
  void buildLayer(const TVULayer& layer);
  void appendText(const TVUCommand& command, const TVULayer& layer, std::vector<Instance>& instances,
                  std::vector<std::uint32_t>& keys) override;

  void prepare(const TVUFrame& frame);
  // The game's passes, before the pass that shows the frame.
  void prepareGame(const TVUFrame& frame);
  // The game's picture when the frame shows one, else null.
  const TVUGameFrame* shownGame(const TVUFrame& frame);
  void compositeGame(const TVUFrame& frame, const Placement& placement, double scale);
  void encode(const TVUFrame& frame, const Placement& placement, double scale);
  void encodePart(const Part& part, int targetWidth, int targetHeight, double scale);
  void drawBatches(tavlo_gpu::Handle buffer, const std::vector<Batch>& batches, tavlo_gpu::Handle atlas);
  tavlo_gpu::Handle overlayBuffer(const std::vector<Instance>& instances);
  tavlo_gpu::Handle pixelTexture(std::uint32_t id);
  static void encodeParts(std::span<const Part> parts, tavlo_gpu::Handle target, int width, int height,
                          double scale);
  // A pass that clears the target to a frame's background, taken as opaque.
  static tavlo_gpu::PassDescription framePass(tavlo_gpu::Handle target, int width, int height,
                                              std::uint32_t background);
  static std::optional<Picture> readTarget(tavlo_gpu::Device& device, tavlo_gpu::Handle target, int width,
                                           int height);

  tavlo_gpu::Device& device_;
  std::shared_ptr<FontSet> fonts_;  // shared: it outlives its renderers and every view measuring with it
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unordered_map<std::string, std::uint32_t> fallbackNumbers_;
  tavlo_fonts::ShapedLine line_;  // the text command being shaped
  tavlo_gpu::Handle pipeline_ = tavlo_gpu::kNoHandle;
  tavlo_gpu::Handle blank_ = tavlo_gpu::kNoHandle;  // 1 x 1 transparent black, wherever no picture applies
  std::unordered_map<std::uint32_t, CachedLayer> cache_;
  std::unordered_map<std::uint32_t, PixelTexture> pixelTextures_;
  tavlo_gpu::Handle overlayBuffers_[kOverlaySlots] = {};
  std::size_t overlaySizes_[kOverlaySlots] = {};
  int overlayIndex_ = 0;
  std::uint64_t preparePass_ = 0;
  std::vector<Instance> scratch_;  // the layer being built; capacity kept between layers
  std::vector<std::uint32_t> scratchKeys_;
  std::vector<Batch> scratchBatches_;
  PixelsSource pixels_;
  GameFrameSource gameFrame_;
  // Shared so that the game renderer holds it weakly.
  std::shared_ptr<const GameRenderer::TextureSource> gameTexture_;
  std::unique_ptr<GameRenderer> game_;
  bool gameTried_ = false;
};

}  // namespace tavlo_render
