// Game renderer: its programs and targets, the scene and bloom passes of a game
// frame, and the composite into a caller's pass.
#include "shells/linux/render/game_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shells/linux/render/game_shaders.h"

namespace tavlo_render {
namespace {

// Turns a game frame into a picture in two stages that share the targets and effect values kept
// here. Both `prepare` overloads end in prepareWith, which skips the frame it prepared last, drops
// the textures of other game handles, draws the scene and, with bloom on, a bright pass and two
// blurs. `composite` then reads the scene, the bloom and the saved effects, so it must follow a
// preparation and needs its caller's pass open. Targets, buffers and textures last between frames
// and are remade when they no longer fit.
constexpr std::uint8_t kBlankBytes[4] = {0, 0, 0, 255};
constexpr std::uint32_t kIndicesPerQuad = 6;
constexpr std::uint32_t kVerticesPerQuad = 4;
// A bloom side is half the scene's, and 1 for a scene side under this.
constexpr int kBloomHalvesFrom = 4;

// Keeps the side at 1 or more: a scene side of 1 would halve to 0, which is no target size. 321
// gives 160, 4 gives 2, 3 gives 1.
int bloomSide(int sceneSide) { return sceneSide < kBloomHalvesFrom ? 1 : sceneSide / 2; }

tavlo_gpu::PassDescription passOn(tavlo_gpu::Handle target, int width, int height, bool clear) {
  tavlo_gpu::PassDescription pass;
  pass.target = target;
  pass.width = width;
  pass.height = height;
  pass.clear = clear;  // clears to opaque black
  return pass;
}

}  // namespace

std::unique_ptr<GameRenderer> GameRenderer::create(tavlo_gpu::Device& device, std::string& error) {
  std::unique_ptr<GameRenderer> game(new GameRenderer(device));
  const struct {
    tavlo_gpu::PipelineDescription description;
    tavlo_gpu::Handle* into;
  } programs[] = {{gameScenePipeline(), &game->scenePipeline_},
                  {gameBrightPipeline(), &game->brightPipeline_},
                  {gameBlurPipeline(), &game->blurPipeline_},
                  {gamePresentPipeline(), &game->presentPipeline_},
                  {gameFlashPipeline(), &game->flashPipeline_}};
  for (const auto& program : programs) {
    std::string log;
    *program.into = device.createPipeline(program.description, log);
    // Returning drops `game`, whose destructor destroys the pipelines made so far; those not
    // reached still hold kNoHandle and are skipped.
    if (*program.into == tavlo_gpu::kNoHandle) {
      error = "game shaders failed: " + log;
      std::fprintf(stderr, "Tavlo: %s\n", error.c_str());
      return nullptr;
    }
  }
  game->blank_ = device.createTexture(tavlo_gpu::TextureFormat::rgbaBytes, 1, 1);
  if (game->blank_ == tavlo_gpu::kNoHandle) {
    error = "no texture on " + device.name();
    return nullptr;
  }
  device.uploadTexture(game->blank_, {0, 0, 1, 1}, kBlankBytes);
  return game;
}

// The device is held by reference, so it must outlive the renderer. `blank_` is never stored in
// `textures_`, so it is destroyed once, by its own line.
GameRenderer::~GameRenderer() {
  for (const tavlo_gpu::Handle pipeline :
       {scenePipeline_, brightPipeline_, blurPipeline_, presentPipeline_, flashPipeline_}) {
    if (pipeline != tavlo_gpu::kNoHandle) device_.destroyPipeline(pipeline);
  }
  for (const tavlo_gpu::Handle target : {scene_, bloomA_, bloomB_}) {
    if (target != tavlo_gpu::kNoHandle) device_.destroyTarget(target);
  }
  for (auto& [key, entry] : textures_) device_.destroyTexture(entry.texture);
  if (blank_ != tavlo_gpu::kNoHandle) device_.destroyTexture(blank_);
  if (vertexBuffer_ != tavlo_gpu::kNoHandle) device_.destroyBuffer(vertexBuffer_);
  if (indexBuffer_ != tavlo_gpu::kNoHandle) device_.destroyBuffer(indexBuffer_);
}

void GameRenderer::prepare(const TVUGameFrame& frame, const TextureSource& source) {
  // An empty source becomes null here, so textureFor answers blank instead of calling an empty
  // std::function, which would throw.
  prepareWith(frame, source ? &source : nullptr);
}

void GameRenderer::prepare(const TVUGameFrame& frame, const std::weak_ptr<const TextureSource>& owner) {
  // Holding the lock to the end of the call keeps the source alive while the batches ask it for
  // textures.
  const std::shared_ptr<const TextureSource> source = owner.lock();
  prepareWith(frame, source != nullptr && *source ? source.get() : nullptr);
}

// Reuses the scene target while its size matches. The old target goes before the new one is made,
// so two are never held at once; on failure the size is 0 and there is no scene.
bool GameRenderer::makeScene(int width, int height) {
  if (scene_ != tavlo_gpu::kNoHandle && sceneWidth_ == width && sceneHeight_ == height) return true;
  if (scene_ != tavlo_gpu::kNoHandle) device_.destroyTarget(scene_);
  scene_ = device_.createTarget(width, height);
  sceneWidth_ = scene_ != tavlo_gpu::kNoHandle ? width : 0;
  sceneHeight_ = scene_ != tavlo_gpu::kNoHandle ? height : 0;
  return scene_ != tavlo_gpu::kNoHandle;
}

// Treats the two targets as a pair: a wrong size, or either one missing, remakes both. When only
// one can be made the sizes go to 0, and the next call destroys it and tries again.
bool GameRenderer::makeBloom(int width, int height) {
  if (bloomA_ != tavlo_gpu::kNoHandle && bloomB_ != tavlo_gpu::kNoHandle && bloomWidth_ == width &&
      bloomHeight_ == height) {
    return true;
  }
  for (tavlo_gpu::Handle* target : {&bloomA_, &bloomB_}) {
    if (*target != tavlo_gpu::kNoHandle) device_.destroyTarget(*target);
    *target = device_.createTarget(width, height);
  }
  const bool made = bloomA_ != tavlo_gpu::kNoHandle && bloomB_ != tavlo_gpu::kNoHandle;
  bloomWidth_ = made ? width : 0;
  bloomHeight_ = made ? height : 0;
  return made;
}

bool GameRenderer::growIndices(std::uint32_t quads) {
  if (indexBuffer_ != tavlo_gpu::kNoHandle && indexQuads_ >= quads) return true;
  const std::uint32_t covered = std::max(quads, kGameIndexQuadsAtLeast);
  std::vector<std::uint32_t> indices(static_cast<std::size_t>(covered) * kIndicesPerQuad);
  for (std::uint32_t q = 0; q < covered; ++q) {
    // Each quad has four vertices of its own, drawn as two triangles sharing the edge from its
    // first to its third. Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11.
    const std::uint32_t first = q * kVerticesPerQuad;
    std::uint32_t* at = indices.data() + static_cast<std::size_t>(q) * kIndicesPerQuad;
    at[0] = first;
    at[1] = first + 1;
    at[2] = first + 2;
    at[3] = first;
    at[4] = first + 2;
    at[5] = first + 3;
  }
  const tavlo_gpu::Handle buffer = device_.createBuffer(indices.size() * sizeof(std::uint32_t), indices.data());
  // The old buffer is destroyed only once the larger one exists. On failure it stays for later
  // frames it still covers, and this frame draws no quads.
  if (buffer == tavlo_gpu::kNoHandle) return indexBuffer_ != tavlo_gpu::kNoHandle && indexQuads_ >= quads;
  if (indexBuffer_ != tavlo_gpu::kNoHandle) device_.destroyBuffer(indexBuffer_);
  indexBuffer_ = buffer;
  indexQuads_ = covered;
  return true;
}

// Asks the source every time, but uploads only when the texture is new or its generation changed.
// Blank is answered without being cached, so a texture that is missing now is looked for again at
// the next preparation.
tavlo_gpu::Handle GameRenderer::textureFor(std::uint32_t handle, std::uint32_t id, const TextureSource* source) {
  if (source == nullptr) return blank_;
  const std::optional<TVUGameTexture> texture = (*source)(id);
  const auto limit = static_cast<std::uint32_t>(device_.maxTextureSize());
  if (!texture || texture->rgba == nullptr || texture->width == 0 || texture->height == 0 || texture->width > limit ||
      texture->height > limit) {
    return blank_;
  }
  // With the frame handle in the high half, prepareWith can drop another game's textures by
  // comparing that half. Handle 2 and id 5 make 0x0000000200000005.
  const std::uint64_t key = (static_cast<std::uint64_t>(handle) << 32) | id;
  const auto found = textures_.find(key);
  if (found != textures_.end() && found->second.generation == texture->generation) return found->second.texture;
  const int width = static_cast<int>(texture->width);
  const int height = static_cast<int>(texture->height);
  const tavlo_gpu::Handle made = device_.createTexture(tavlo_gpu::TextureFormat::rgbaBytes, width, height);
  // An older upload under this key stays cached; its generation still differs, so the next request
  // tries again.
  if (made == tavlo_gpu::kNoHandle) return blank_;
  device_.uploadTexture(made, {0, 0, width, height}, texture->rgba);
  if (found != textures_.end()) {
    device_.destroyTexture(found->second.texture);
    found->second = {texture->generation, made};
  } else {
    textures_[key] = {texture->generation, made};
  }
  return made;
}

void GameRenderer::drawScene(const TVUGameFrame& frame, const TextureSource* source) {
  // The pass runs even when the frame has no quads to draw, so the scene is still cleared to
  // black.
  device_.beginPass(passOn(scene_, sceneWidth_, sceneHeight_, true));
  device_.setPipeline(scenePipeline_);
  float matrices[kGameMatricesVec4s * 4];
  std::memcpy(matrices, frame.view, sizeof frame.view);
  // View takes the first 16 floats and projection the next 16, the order in which the scene's
  // vertex shader reads its `matrices`.
  std::memcpy(matrices + 16, frame.projection, sizeof frame.projection);
  device_.setUniforms(matrices, kGameMatricesVec4s);

  const std::uint32_t quads = frame.quads != nullptr ? frame.quad_count : 0;
  if (quads > 0 && quads <= kGameQuadsAtMost) {
    const std::size_t bytes = static_cast<std::size_t>(quads) * sizeof(TVUGameQuad);
    // The vertex buffer only grows: smaller frames overwrite its start. If it cannot be made its
    // size is recorded as 0 and the scene stays black.
    if (vertexBuffer_ == tavlo_gpu::kNoHandle || vertexBytes_ < bytes) {
      if (vertexBuffer_ != tavlo_gpu::kNoHandle) device_.destroyBuffer(vertexBuffer_);
      vertexBuffer_ = device_.createBuffer(bytes, nullptr);
      vertexBytes_ = vertexBuffer_ != tavlo_gpu::kNoHandle ? bytes : 0;
    }
    if (vertexBuffer_ != tavlo_gpu::kNoHandle) {
      device_.updateBuffer(vertexBuffer_, 0, frame.quads, bytes);
      const std::uint32_t batches = frame.batches != nullptr ? frame.batch_count : 0;
      if (growIndices(quads)) {
        for (std::uint32_t i = 0; i < batches; ++i) {
          const TVUGameBatch& batch = frame.batches[i];
          // Summed in 64 bits: a start and count that wrap a u32 lie outside the quads.
          if (batch.quad_count == 0 ||
              static_cast<std::uint64_t>(batch.quad_start) + batch.quad_count > quads) {
            continue;
          }
          device_.setTexture(kGameNearestUnit, textureFor(frame.handle, batch.texture, source));
          // Offsets count indices, not quads: a batch of 3 quads from quad 10 draws 18 indices
          // starting at 60.
          device_.drawIndexed(vertexBuffer_, indexBuffer_, batch.quad_start * kIndicesPerQuad,
                              batch.quad_count * kIndicesPerQuad);
        }
      }
    }
  }
  device_.endPass();
}

// Blurs along one axis: one of the steps is a texel of the bloom target and the other is 0.
// `target` and `from` must differ, as a pass cannot read the target it draws. No clear is needed,
// because the strip covers every pixel.
void GameRenderer::blurPass(tavlo_gpu::Handle target, tavlo_gpu::Handle from, float stepX, float stepY) {
  device_.beginPass(passOn(target, bloomWidth_, bloomHeight_, false));
  device_.setPipeline(blurPipeline_);
  device_.setTexture(kGameLinearUnit, from);
  const float step[4] = {stepX, stepY, 0, 0};
  device_.setUniforms(step, kGameStepVec4s);
  device_.drawFullScreenStrip();
  device_.endPass();
}

void GameRenderer::prepareWith(const TVUGameFrame& frame, const TextureSource* source) {
  // Only the handle and generation are compared, so a change to the size, effects or quads needs a
  // new generation to be seen.
  if (frame.handle == preparedHandle_ && frame.generation == preparedGeneration_) return;
  if (frame.handle != preparedHandle_) {
    for (auto it = textures_.begin(); it != textures_.end();) {
      if ((it->first >> 32) != frame.handle) {
        device_.destroyTexture(it->second.texture);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Recorded before any drawing, so a frame whose scene cannot be made is not tried again until
  // its handle or generation changes.
  preparedHandle_ = frame.handle;
  preparedGeneration_ = frame.generation;

  const auto limit = static_cast<std::uint32_t>(device_.maxTextureSize());
  // A side of 0 becomes 1, so a target can still be made. The limit is checked unsigned, before
  // the casts to int.
  const std::uint32_t width = std::max<std::uint32_t>(frame.width, 1);
  const std::uint32_t height = std::max<std::uint32_t>(frame.height, 1);
  if (width > limit || height > limit || !makeScene(static_cast<int>(width), static_cast<int>(height))) {
    // Without a scene `composite` draws nothing; an older scene kept here would show the wrong
    // frame.
    if (scene_ != tavlo_gpu::kNoHandle) device_.destroyTarget(scene_);
    scene_ = tavlo_gpu::kNoHandle;
    sceneWidth_ = sceneHeight_ = 0;
    return;
  }
  effects_[0] = frame.bloom;
  effects_[1] = frame.scanlines;
  effects_[2] = frame.curvature;
  effects_[3] = frame.vignette;
  effects_[4] = frame.aberration;
  // The shader's `rows`: half the frame's own height, so 180 gives 90. The order of these values
  // must match what the present shader unpacks.
  effects_[5] = static_cast<float>(frame.height) * 0.5f;
  effects_[6] = effects_[7] = 0;
  std::memcpy(flash_, frame.flash, sizeof flash_);

  drawScene(frame, source);

  bloomOn_ = frame.bloom > 0;
  // With bloom off the targets from earlier frames are kept, and `composite` binds blank in their
  // place.
  if (!bloomOn_ || !makeBloom(bloomSide(sceneWidth_), bloomSide(sceneHeight_))) return;
  // Bright parts go into A, across into B, then down back into A, which is the one `composite`
  // reads. A 320 x 180 scene gives 160 x 90 targets and steps of 1/160 and 1/90.
  device_.beginPass(passOn(bloomA_, bloomWidth_, bloomHeight_, false));
  device_.setPipeline(brightPipeline_);
  device_.setTexture(kGameLinearUnit, scene_);
  device_.drawFullScreenStrip();
  device_.endPass();
  blurPass(bloomB_, bloomA_, 1.0f / static_cast<float>(bloomWidth_), 0);
  blurPass(bloomA_, bloomB_, 0, 1.0f / static_cast<float>(bloomHeight_));
}

void GameRenderer::composite(int x, int y, int width, int height, int targetWidth, int targetHeight) {
  if (scene_ == tavlo_gpu::kNoHandle || width <= 0 || height <= 0) return;
  const std::int64_t x0 = std::max(x, 0);
  const std::int64_t y0 = std::max(y, 0);
  // Summed in 64 bits so that a far offset cannot overflow. The scissor is the part of the
  // rectangle inside the target while the viewport keeps its full size, so the picture is cut, not
  // squeezed: x = -50 and width 200 on a 100-wide target scissors 0 to 100 of a 200-wide viewport.
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, targetWidth);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, targetHeight);
  if (x0 >= x1 || y0 >= y1) return;
  device_.setViewport({x, y, width, height});
  device_.setScissor({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)});
  device_.setPipeline(presentPipeline_);
  device_.setTexture(kGameNearestUnit, scene_);
  device_.setTexture(kGameLinearUnit, bloomOn_ && bloomA_ != tavlo_gpu::kNoHandle ? bloomA_ : blank_);
  device_.setUniforms(effects_, kGameEffectsVec4s);
  device_.drawFullScreenStrip();
  // Drawn after the picture in the same viewport and scissor, so it blends over exactly that area;
  // at alpha 0 the draw is skipped.
  if (flash_[3] > 0) {
    device_.setPipeline(flashPipeline_);
    device_.setUniforms(flash_, kGameFlashVec4s);
    device_.drawFullScreenStrip();
  }
  device_.setViewport({0, 0, targetWidth, targetHeight});
}

}  // namespace tavlo_render
