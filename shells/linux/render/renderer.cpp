// Renderer set-up, the layer cache and frame drawing into windows.
#include "shells/linux/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shells/linux/render/interface_shader.h"
#include "shells/linux/render/pixel_rounding.h"

namespace tavlo_render {
namespace {

// Draws frames in two stages. The prepare stage, run before the pass begins, turns each layer not
// marked volatile into an instance buffer kept in cache_ under the layer's id; the encode stage
// then walks the layers in order inside one pass and looks those buffers up, skipping a layer it
// finds none for. Volatile layers bypass the cache and are built during encoding into a ring of
// overlay buffers. Both stages build into the same scratch vectors, so one build's result has to
// be uploaded before the next build starts. The running game is composited between two layers of
// the walk.
constexpr int kAtlasUnit = 0;
constexpr int kPictureUnit = 1;
constexpr std::uint32_t kBlankPixel = 0x00000000u;

void reportNoRenderer(const std::string& reason) { std::fprintf(stderr, "Tavlo: no renderer: %s\n", reason.c_str()); }

// A NaN would slip past a test such as width <= 0, since ordered comparisons with NaN are false,
// so encoding checks for it separately and draws nothing of such a frame.
bool frameIsFinite(const TVUFrame& frame) {
  return std::isfinite(frame.width) && std::isfinite(frame.height) && std::isfinite(frame.scroll_tick) &&
         std::isfinite(frame.pixels_per_tick) && std::isfinite(frame.timeline_x) && std::isfinite(frame.scroll_y);
}

// A layer failing this is left out alone and the rest of the frame still draws. Origin and offsets
// are tested with the clip because they go straight into the uniforms.
bool clipIsFinite(const TVULayer& layer) {
  return std::isfinite(layer.clip_x) && std::isfinite(layer.clip_y) && std::isfinite(layer.clip_w) &&
         std::isfinite(layer.clip_h) && std::isfinite(layer.origin_tick) && std::isfinite(layer.offset_x) &&
         std::isfinite(layer.offset_y);
}

// A null layer list draws as no layers at all.
std::uint32_t layerCount(const TVUFrame& frame) { return frame.layers == nullptr ? 0 : frame.layer_count; }

}  // namespace

tavlo_gpu::PassDescription Renderer::framePass(tavlo_gpu::Handle target, int width, int height,
                                               std::uint32_t background) {
  tavlo_gpu::PassDescription pass;
  pass.target = target;
  pass.width = width;
  pass.height = height;
  pass.clear = true;
  colorOf(background, pass.clearColor);
  pass.clearColor[3] = 1;  // the target is opaque: a background's alpha counts only in part fills
  return pass;
}

std::unique_ptr<Renderer> Renderer::create(tavlo_gpu::Device& device, double scale, std::shared_ptr<FontSet> fonts,
                                           std::string& error, std::unique_ptr<GlyphRasteriser> rasteriser) {
  // The constructor is private, so make_unique cannot reach it. An early return below destroys the
  // half-built renderer, whose destructor tests the pipeline and blank handles before freeing
  // them.
  std::unique_ptr<Renderer> renderer(new Renderer(device, std::move(fonts)));
  renderer->blank_ = device.createTexture(tavlo_gpu::TextureFormat::rgba8, 1, 1);
  if (renderer->blank_ == tavlo_gpu::kNoHandle) {
    error = "no texture on " + device.name();
    reportNoRenderer(error);
    return nullptr;
  }
  device.uploadTexture(renderer->blank_, {0, 0, 1, 1}, &kBlankPixel);
  std::string log;
  renderer->pipeline_ = device.createPipeline(interfacePipeline(), log);
  if (renderer->pipeline_ == tavlo_gpu::kNoHandle) {
    error = "shader compilation failed on " + device.name() + ": " + log;
    reportNoRenderer(error);
    return nullptr;
  }
  renderer->atlas_ =
      GlyphAtlas::create(device, scale, rasteriser != nullptr ? std::move(rasteriser) : makeFaceRasteriser(), error);
  if (renderer->atlas_ == nullptr) {
    reportNoRenderer(error);
    return nullptr;
  }
  return renderer;
}

// The flag is set before the attempt, so a failure leaves game_ null and later calls return that
// null at once.
GameRenderer* Renderer::game() {
  if (!gameTried_) {
    gameTried_ = true;
    std::string error;
    game_ = GameRenderer::create(device_, error);
  }
  return game_.get();
}

// The tests run in this order so that a frame without a game, or a renderer without a source,
// never causes a game renderer to be made. A non-null result means game_ exists, which is why
// preparing and compositing use it without a test of their own.
const TVUGameFrame* Renderer::shownGame(const TVUFrame& frame) {
  if (frame.game_handle == 0 || !gameFrame_ || game() == nullptr) return nullptr;
  return gameFrame_();
}

void Renderer::prepareGame(const TVUFrame& frame) {
  if (const TVUGameFrame* picture = shownGame(frame)) game_->prepare(*picture, gameTexture_);
}

void Renderer::compositeGame(const TVUFrame& frame, const Placement& place, double scale) {
  game_->composite(pixelsOf(frame.game_x, scale) + place.x, pixelsOf(frame.game_y, scale) + place.y,
                   pixelsOf(frame.game_w, scale), pixelsOf(frame.game_h, scale), place.targetWidth,
                   place.targetHeight);
  // The layers that follow need the interface's viewport and pipeline back after the game's
  // drawing. Scissor, uniforms and textures are set anew for each layer drawn, so they are not
  // restored here.
  device_.setViewport({place.x, place.y, place.width, place.height});
  device_.setPipeline(pipeline_);
}

// Everything is released through device_, which is held by reference, so the device must outlive
// the renderer.
Renderer::~Renderer() {
  game_.reset();
  for (auto& [id, entry] : cache_) {
    if (entry.buffer != tavlo_gpu::kNoHandle) device_.destroyBuffer(entry.buffer);
  }
  for (auto& [id, picture] : pixelTextures_) device_.destroyTexture(picture.texture);
  for (const tavlo_gpu::Handle buffer : overlayBuffers_) {
    if (buffer != tavlo_gpu::kNoHandle) device_.destroyBuffer(buffer);
  }
  if (pipeline_ != tavlo_gpu::kNoHandle) device_.destroyPipeline(pipeline_);
  if (blank_ != tavlo_gpu::kNoHandle) device_.destroyTexture(blank_);
}

// A cached layer is kept when both its own generation and the atlas generation it was built
// against still match; if either moved, its instances are built again. Entries that this pass did
// not stamp with its number are freed at the end, so the cache holds just the layers of the frame
// prepared last.
void Renderer::prepare(const TVUFrame& frame) {
  ++preparePass_;
  const std::uint32_t count = layerCount(frame);
  for (std::uint32_t i = 0; i < count; ++i) {
    const TVULayer& layer = frame.layers[i];
    // Volatile layers are built while encoding. A layer that was cached earlier and has turned
    // volatile is not stamped here, so its old entry is dropped below.
    if (layer.flags & TVU_LAYER_VOLATILE) continue;
    auto found = cache_.find(layer.id);
    if (found != cache_.end() && found->second.generation == layer.generation &&
        found->second.atlasGeneration == atlas_->generation()) {
      found->second.seen = preparePass_;
      continue;
    }
    buildLayer(layer);
    // A layer without instances gets no buffer but still gets an entry, so it is not built again
    // until a generation moves.
    const tavlo_gpu::Handle buffer =
        scratch_.empty() ? tavlo_gpu::kNoHandle
                         : device_.createBuffer(scratch_.size() * sizeof(Instance), scratch_.data());
    if (found == cache_.end()) found = cache_.emplace(layer.id, CachedLayer{}).first;
    CachedLayer& entry = found->second;
    // The old buffer goes before the failure test, so erasing the entry there leaves no buffer
    // behind.
    if (entry.buffer != tavlo_gpu::kNoHandle) device_.destroyBuffer(entry.buffer);
    if (!scratch_.empty() && buffer == tavlo_gpu::kNoHandle) {
      // No buffer for it: the layer is left out until a later frame can build it.
      cache_.erase(found);
      continue;
    }
    entry.generation = layer.generation;
    entry.atlasGeneration = atlas_->generation();
    // Sharing the texture keeps it alive if the atlas starts over while a later layer is built:
    // this layer's glyphs still refer to the old texture and are drawn with it.
    entry.atlas = atlas_->texture();
    entry.buffer = buffer;
    entry.seen = preparePass_;
    makeBatches(scratchKeys_, entry.batches);
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.seen != preparePass_) {
      if (it->second.buffer != tavlo_gpu::kNoHandle) device_.destroyBuffer(it->second.buffer);
      // erase returns the next iterator, so this branch must not advance again.
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

// Each non-empty list moves on to the next slot, so one slot is written again only nine uploads
// later, and volatile layers drawn one after another do not share a buffer. The instances are
// copied, which leaves the caller's vector free for reuse.
tavlo_gpu::Handle Renderer::overlayBuffer(const std::vector<Instance>& instances) {
  if (instances.empty()) return tavlo_gpu::kNoHandle;
  overlayIndex_ = (overlayIndex_ + 1) % kOverlaySlots;
  const std::size_t bytes = instances.size() * sizeof(Instance);
  tavlo_gpu::Handle& slot = overlayBuffers_[overlayIndex_];
  if (slot == tavlo_gpu::kNoHandle || overlaySizes_[overlayIndex_] < bytes) {
    if (slot != tavlo_gpu::kNoHandle) device_.destroyBuffer(slot);
    // Lists of up to 65536 bytes get a slot of that size; a longer one gets exactly its own size,
    // and the slot stays that large for later lists.
    const std::size_t size = std::max(bytes, kOverlaySlotBytes);
    slot = device_.createBuffer(size, nullptr);
    overlaySizes_[overlayIndex_] = slot == tavlo_gpu::kNoHandle ? 0 : size;
    if (slot == tavlo_gpu::kNoHandle) return tavlo_gpu::kNoHandle;
  }
  device_.updateBuffer(slot, 0, instances.data(), bytes);
  return slot;
}

// The source is asked on every call, even for a cached id, because its answer carries the
// generation that tells whether the cached texture is still current. With no handle returned, the
// batch is drawn with the blank texture.
tavlo_gpu::Handle Renderer::pixelTexture(std::uint32_t id) {
  if (!pixels_) return tavlo_gpu::kNoHandle;
  const std::optional<TVUPixels> answer = pixels_(id);
  if (!answer || answer->width == 0 || answer->height == 0 || answer->rgba == nullptr) return tavlo_gpu::kNoHandle;
  const auto limit = static_cast<std::uint32_t>(device_.maxTextureSize());
  if (answer->width > limit || answer->height > limit) return tavlo_gpu::kNoHandle;
  const auto found = pixelTextures_.find(id);
  if (found != pixelTextures_.end() && found->second.generation == answer->generation) return found->second.texture;
  const int width = static_cast<int>(answer->width);
  const int height = static_cast<int>(answer->height);
  const tavlo_gpu::Handle texture = device_.createTexture(tavlo_gpu::TextureFormat::rgba8, width, height);
  // The old texture is still in the map with its old generation, so the next call tries the upload
  // again.
  if (texture == tavlo_gpu::kNoHandle) return tavlo_gpu::kNoHandle;
  device_.uploadTexture(texture, {0, 0, width, height}, answer->rgba);
  if (found != pixelTextures_.end()) {
    device_.destroyTexture(found->second.texture);
    found->second = {answer->generation, texture};
  } else {
    pixelTextures_[id] = {answer->generation, texture};
  }
  return texture;
}

void Renderer::drawBatches(tavlo_gpu::Handle buffer, const std::vector<Batch>& batches, tavlo_gpu::Handle atlas) {
  for (const Batch& batch : batches) {
    tavlo_gpu::Handle picture = blank_;
    if (batch.texture & kPictureKeyBit) {
      const tavlo_gpu::Handle texture = pixelTexture(batch.texture & kPictureIdMask);
      if (texture != tavlo_gpu::kNoHandle) picture = texture;
    }
    // Uploading a new picture binds it on whichever unit is active, so the atlas
    // is bound again for every batch: a batch's texts must not read the picture.
    device_.setTexture(kAtlasUnit, atlas);
    device_.setTexture(kPictureUnit, picture);
    // A batch's start counts instances while the draw takes bytes: start 3 begins at 3 *
    // sizeof(Instance).
    device_.drawInstancedStrips(buffer, static_cast<std::size_t>(batch.start) * sizeof(Instance), batch.count);
  }
}

// Layers are drawn in list order, later ones over earlier ones. The frame's own uniforms are
// filled once; the loop overwrites the scroll and pan fields and sends the whole block for each
// layer.
void Renderer::encode(const TVUFrame& frame, const Placement& place, double scale) {
  if (!frameIsFinite(frame) || frame.width <= 0 || frame.height <= 0) return;
  device_.setViewport({place.x, place.y, place.width, place.height});
  device_.setPipeline(pipeline_);
  Uniforms uniforms;
  uniforms.viewport[0] = frame.width;
  uniforms.viewport[1] = frame.height;
  uniforms.scale = static_cast<float>(scale);
  uniforms.originX = static_cast<float>(place.x);
  uniforms.timelineX = frame.timeline_x;
  uniforms.pixelsPerTick = static_cast<float>(frame.pixels_per_tick);
  uniforms.scrollY = frame.scroll_y;

  // The game lies over the layers before game_layer and under the rest.
  const bool gameShown = shownGame(frame) != nullptr;
  const std::uint32_t count = layerCount(frame);
  for (std::uint32_t i = 0; i < count; ++i) {
    // This comes before the tests that skip a layer, so the game is drawn even when the layer at
    // its position is not.
    if (gameShown && i == frame.game_layer) compositeGame(frame, place, scale);
    const TVULayer& layer = frame.layers[i];
    if (!clipIsFinite(layer)) continue;
    tavlo_gpu::Handle buffer = tavlo_gpu::kNoHandle;
    const std::vector<Batch>* batches = nullptr;
    tavlo_gpu::Handle atlas = atlas_->texture()->handle();
    if (layer.flags & TVU_LAYER_VOLATILE) {
      buildLayer(layer);
      // Building may have started the atlas over, so the handle read before the build could name
      // the wrong texture.
      atlas = atlas_->texture()->handle();
      buffer = overlayBuffer(scratch_);
      makeBatches(scratchKeys_, scratchBatches_);
      batches = &scratchBatches_;
    } else {
      const auto found = cache_.find(layer.id);
      if (found != cache_.end()) {
        buffer = found->second.buffer;
        batches = &found->second.batches;
        if (found->second.atlas != nullptr) atlas = found->second.atlas->handle();
      }
    }
    if (buffer == tavlo_gpu::kNoHandle || batches == nullptr || batches->empty()) continue;

    // The clip is cut to the placement, then to the target. At scale 2, a clip at 10 with width 20
    // in a placement at x 5 and 50 wide, on a target 50 wide, gives left 20 + 5 = 25 and right
    // min(50 + 5, 50) = 50, so the scissor is 25 wide.
    const int left = std::clamp(pixelsOf(layer.clip_x, scale), 0, place.width) + place.x;
    const int top = std::clamp(pixelsOf(layer.clip_y, scale), 0, place.height) + place.y;
    // The far edge is rounded from the sum instead of adding a rounded width, so clips that share
    // an edge in points meet on the same pixel. Adding as double also keeps two large floats from
    // overflowing to infinity.
    const int right =
        std::min(std::min(pixelsOf(double(layer.clip_x) + layer.clip_w, scale), place.width) + place.x,
                 place.targetWidth);
    const int bottom =
        std::min(std::min(pixelsOf(double(layer.clip_y) + layer.clip_h, scale), place.height) + place.y,
                 place.targetHeight);
    // A part may start left of or above the target, which makes its placement, and so this edge,
    // negative.
    const int scissorLeft = std::max(left, 0);
    const int scissorTop = std::max(top, 0);
    if (right <= scissorLeft || bottom <= scissorTop) continue;
    device_.setScissor({scissorLeft, scissorTop, right - scissorLeft, bottom - scissorTop});

    // The difference is taken before narrowing to float, since large tick values would lose more
    // precision if each were narrowed first.
    uniforms.scrollRel = static_cast<float>(frame.scroll_tick - layer.origin_tick);
    uniforms.scrollsX = (layer.flags & TVU_LAYER_SCROLL_X) ? 1.0f : 0.0f;
    uniforms.scrollsY = (layer.flags & TVU_LAYER_SCROLL_Y) ? 1.0f : 0.0f;
    uniforms.panX = layer.offset_x;
    uniforms.panY = layer.offset_y;
    // Uniforms is handed over as raw floats, so its fields must keep the order and padding the
    // shader expects.
    device_.setUniforms(reinterpret_cast<const float*>(&uniforms), kUniformVec4s);
    drawBatches(buffer, *batches, atlas);
  }
  // A game_layer at or past the end puts the game over every layer; with no layers at all, 0 is
  // already past the end.
  if (gameShown && frame.game_layer >= count) compositeGame(frame, place, scale);
}

// The rectangle cut to the target serves only the early return and the background's scissor.
// Viewport and placement keep the uncut one, so a part hanging over an edge is cropped, not
// squeezed: at scale 1, x -10 and width 40 fill pixels 0 to 29 while the viewport still starts at
// -10.
void Renderer::encodePart(const Part& part, int targetWidth, int targetHeight, double scale) {
  const TVUFrame& frame = *part.frame;
  if (!std::isfinite(part.x) || !std::isfinite(part.y) || !frameIsFinite(frame)) return;
  const int rx = pixelsOf(part.x, scale);
  const int ry = pixelsOf(part.y, scale);
  const int rw = pixelsOf(frame.width, scale);
  const int rh = pixelsOf(frame.height, scale);
  const int left = std::max(rx, 0);
  const int right = std::min(rx + rw, targetWidth);
  const int top = std::max(ry, 0);
  const int bottom = std::min(ry + rh, targetHeight);
  if (right <= left || bottom <= top) return;
  if (part.clear) {
    device_.setViewport({rx, ry, rw, rh});
    device_.setPipeline(pipeline_);
    device_.setScissor({left, top, right - left, bottom - top});
    // The background is one instance as large as the frame, sent through the overlay ring like a
    // volatile layer. It overwrites scratch_, which is free between layer builds.
    scratch_.assign(1, Instance{});
    Instance& fill = scratch_.front();
    fill.offsets[1] = frame.width;
    fill.offsets[3] = frame.height;
    colorOf(frame.background, fill.color);
    const tavlo_gpu::Handle buffer = overlayBuffer(scratch_);
    if (buffer != tavlo_gpu::kNoHandle) {
      Uniforms uniforms;
      uniforms.viewport[0] = frame.width;
      uniforms.viewport[1] = frame.height;
      uniforms.scale = static_cast<float>(scale);
      device_.setUniforms(reinterpret_cast<const float*>(&uniforms), kUniformVec4s);
      device_.setTexture(kAtlasUnit, blank_);
      device_.setTexture(kPictureUnit, blank_);
      device_.drawInstancedStrips(buffer, 0, 1);
    }
  }
  encode(frame, {rx, ry, rw, rh, targetWidth, targetHeight}, scale);
}

// The list must not be empty and its first part needs a renderer, whose device decides which parts
// take part: those on another device are skipped. All preparing is finished before the pass
// begins, because the game's own passes cannot run inside it.
void Renderer::encodeParts(std::span<const Part> parts, tavlo_gpu::Handle target, int width, int height,
                           double scale) {
  Renderer& first = *parts.front().renderer;
  tavlo_gpu::Device& device = first.device_;
  std::vector<TVUFrame> frames;
  frames.reserve(parts.size());
  for (const Part& part : parts) {
    // A part without a frame still adds an empty one, so that frames[i] belongs to parts[i] in the
    // second loop.
    frames.push_back(part.frame != nullptr ? *part.frame : TVUFrame{});
    if (part.renderer != nullptr && part.frame != nullptr && &part.renderer->device_ == &device) {
      part.renderer->prepare(frames.back());
      part.renderer->prepareGame(frames.back());
    }
  }
  device.beginPass(framePass(target, width, height, frames.front().background));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    if (part.renderer == nullptr || part.frame == nullptr || &part.renderer->device_ != &device) continue;
    Part copied = part;
    // Encoding reads the same copy that was prepared, not the caller's frame again.
    copied.frame = &frames[i];
    part.renderer->encodePart(copied, width, height, scale);
  }
  device.endPass();
}

bool Renderer::draw(const TVUFrame& frame, tavlo_gpu::Surface& surface, double scale) {
  // The copy is shallow: the layer array it points to must stay valid and unchanged until the call
  // returns.
  const TVUFrame copied = frame;
  int width = 0;
  int height = 0;
  if (!surface.makeCurrent(width, height)) return false;
  prepare(copied);
  prepareGame(copied);
  device_.beginPass(framePass(tavlo_gpu::kNoHandle, width, height, copied.background));
  encode(copied, {0, 0, width, height, width, height}, scale);
  device_.endPass();
  surface.present();
  return true;
}

bool Renderer::drawParts(std::span<const Part> parts, tavlo_gpu::Surface& surface, double scale) {
  // The first part supplies the device and the clear colour, so it must be complete; later parts
  // lacking a renderer or a frame are merely skipped.
  if (parts.empty() || parts.front().renderer == nullptr || parts.front().frame == nullptr) return false;
  int width = 0;
  int height = 0;
  if (!surface.makeCurrent(width, height)) return false;
  encodeParts(parts, tavlo_gpu::kNoHandle, width, height, scale);
  surface.present();
  return true;
}

}  // namespace tavlo_render
