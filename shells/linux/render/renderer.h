// The editor's renderer: draws the frames the editor core builds (retained layers of
// draw commands) into a window or an offscreen picture. It keeps the GPU form of
// every layer it has seen, rebuilt only when the layer's generation moves; volatile
// layers are rebuilt every frame into a small ring of reusable buffers. Several
// views' frames can share one window, drawn in one pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/chrome/tvu.h"
#include "platform/gpu/gpu_device.h"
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

class Renderer {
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

  // A renderer on a device, with the scale of pixels per point it starts at. Absent
  // when the device cannot serve it: the reason is logged on standard error and
  // returned in `error`.
  static std::unique_ptr<Renderer> create(tavlo_gpu::Device& device, double scale, std::string& error);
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
  // When false, text commands produce nothing.
  bool drawsText = true;

  // Cached layer ids, for tests and the benchmark.
  std::size_t cachedLayerCount() const { return cache_.size(); }

 private:
  struct CachedLayer {
    std::uint32_t generation = 0;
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

  Renderer(tavlo_gpu::Device& device, double scale) : device_(device), scale_(scale) {}

  void prepare(const TVUFrame& frame);
  void encode(const TVUFrame& frame, const Placement& placement, double scale);
  void encodePart(const Part& part, int targetWidth, int targetHeight, double scale);
  void drawBatches(tavlo_gpu::Handle buffer, const std::vector<Batch>& batches);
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
  double scale_;  // the creation scale; the glyph atlas rasterises at it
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
};

}  // namespace tavlo_render
