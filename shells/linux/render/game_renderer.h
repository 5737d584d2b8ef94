// The running game's picture with the project's post effects. `prepare` draws a
// game frame's textured quads into a scene target at the game's own pixel size and,
// with bloom on, a half-size blurred picture of its bright parts; `composite` then
// draws that picture into a rectangle of the pass its caller has open, with
// curvature, aberration, bloom, scanlines, vignette and the flash over it. A frame
// whose handle and generation were the last prepared costs nothing to prepare again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "editor/capi/tvu.h"
#include "platform/gpu/gpu_device.h"

namespace tavlo_render {

// The fewest quads the shared index buffer covers; it only grows past that.
inline constexpr std::uint32_t kGameIndexQuadsAtLeast = 1024;
// More quads than this in one frame draw nothing: 4 x quads must stay a u32 index,
// and the index buffer's bytes a sane size.
inline constexpr std::uint32_t kGameQuadsAtMost = 1u << 24;

class GameRenderer {
 public:
  // A game texture by id, or nothing.
  using TextureSource = std::function<std::optional<TVUGameTexture>(std::uint32_t id)>;

  // The five programs, the blank texture: absent when one cannot be made, with
  // "Tavlo: game shaders failed: LOG" on standard error for a program.
  static std::unique_ptr<GameRenderer> create(tavlo_gpu::Device& device, std::string& error);
  ~GameRenderer();
  GameRenderer(const GameRenderer&) = delete;
  GameRenderer& operator=(const GameRenderer&) = delete;

  // Draws the frame's scene and bloom passes, each a pass of its own, with
  // textures from `source`.
  void prepare(const TVUGameFrame& frame, const TextureSource& source);
  // The same with the textures of an owner that may be gone: then, or when it holds
  // no source, every batch draws with blank.
  void prepare(const TVUGameFrame& frame, const std::weak_ptr<const TextureSource>& owner);

  // Draws the prepared picture into (x, y, width, height), pixels from the top-left,
  // of the open pass whose target is targetWidth x targetHeight; the viewport is left
  // over the whole target.
  void composite(int x, int y, int width, int height, int targetWidth, int targetHeight);

  // For tests and the benchmark.
  std::uint32_t indexQuads() const { return indexQuads_; }
  std::size_t textureCount() const { return textures_.size(); }
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }
  int bloomWidth() const { return bloomWidth_; }
  int bloomHeight() const { return bloomHeight_; }
  float rows() const { return effects_[5]; }
  bool bloomOn() const { return bloomOn_; }

 private:
  struct GameTexture {
    std::uint32_t generation = 0;
    tavlo_gpu::Handle texture = tavlo_gpu::kNoHandle;
  };

  explicit GameRenderer(tavlo_gpu::Device& device) : device_(device) {}
  void prepareWith(const TVUGameFrame& frame, const TextureSource* source);
  bool makeScene(int width, int height);
  bool makeBloom(int width, int height);
  bool growIndices(std::uint32_t quads);
  void drawScene(const TVUGameFrame& frame, const TextureSource* source);
  tavlo_gpu::Handle textureFor(std::uint32_t handle, std::uint32_t id, const TextureSource* source);
  void blurPass(tavlo_gpu::Handle target, tavlo_gpu::Handle from, float stepX, float stepY);

  tavlo_gpu::Device& device_;
  tavlo_gpu::Handle scenePipeline_ = tavlo_gpu::kNoHandle;
  tavlo_gpu::Handle brightPipeline_ = tavlo_gpu::kNoHandle;
  tavlo_gpu::Handle blurPipeline_ = tavlo_gpu::kNoHandle;
  tavlo_gpu::Handle presentPipeline_ = tavlo_gpu::kNoHandle;
  tavlo_gpu::Handle flashPipeline_ = tavlo_gpu::kNoHandle;
  tavlo_gpu::Handle blank_ = tavlo_gpu::kNoHandle;  // opaque black, for textures that are missing
  tavlo_gpu::Handle scene_ = tavlo_gpu::kNoHandle;
  int sceneWidth_ = 0;
  int sceneHeight_ = 0;
  tavlo_gpu::Handle bloomA_ = tavlo_gpu::kNoHandle;  // after a preparation: the blurred bright picture
  tavlo_gpu::Handle bloomB_ = tavlo_gpu::kNoHandle;
  int bloomWidth_ = 0;
  int bloomHeight_ = 0;
  std::unordered_map<std::uint64_t, GameTexture> textures_;  // key: frame handle << 32 | texture id
  tavlo_gpu::Handle vertexBuffer_ = tavlo_gpu::kNoHandle;    // the last prepared frame's quads
  std::size_t vertexBytes_ = 0;
  tavlo_gpu::Handle indexBuffer_ = tavlo_gpu::kNoHandle;
  std::uint32_t indexQuads_ = 0;
  std::uint32_t preparedHandle_ = 0;  // game handles count from 1, so the first frame is always prepared
  std::uint32_t preparedGeneration_ = 0;
  float effects_[8] = {};  // bloom, scanlines, curvature, vignette, aberration, rows, 0, 0
  float flash_[4] = {};
  bool bloomOn_ = false;
};

}  // namespace tavlo_render
