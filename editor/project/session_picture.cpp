// The game picture handed to the host's renderer, built from the Engine's render
// frame of the frame shown (live or recorded) at most once per generation; the
// pictures of other recorded frames for the assistant; the textures the pictures
// name; and the sound the host's audio thread pulls.
#include <atomic>
#include <cstring>

#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "engine/current_engine_scope.h"

namespace tvu::game {
namespace {

static_assert(sizeof(TVUGameQuad) == sizeof(TvQuad));
static_assert(sizeof(TVUGameBatch) == sizeof(TvRenderBatch));
static_assert(sizeof(TVUGameFrame::view) == sizeof(TvMatrix4));

// Pictures of past frames are numbered process-wide from 2^31, so a renderer's
// cache keyed by handle and generation never mistakes one for a live picture.
std::atomic<uint32_t> pastPictureCounter{kPastPictureGenerations};

void copyLists(const TvRenderFrame& rendered, std::vector<TVUGameQuad>& quads, std::vector<TVUGameBatch>& batches) {
  quads.resize(rendered.quadCount);
  if (rendered.quadCount != 0) std::memcpy(quads.data(), rendered.quads, rendered.quadCount * sizeof(TvQuad));
  batches.resize(rendered.batchCount);
  if (rendered.batchCount != 0) {
    std::memcpy(batches.data(), rendered.batches, rendered.batchCount * sizeof(TvRenderBatch));
  }
}

float amount(const TvRenderEffect& effect) { return effect.enabled ? effect.intensity : 0.0f; }

// Everything of the picture but its handle, generation and frame number.
void fillPicture(TVUGameFrame& out, const TvRenderFrame& rendered, const std::vector<TVUGameQuad>& quads,
                 const std::vector<TVUGameBatch>& batches, uint32_t width, uint32_t height) {
  out = TVUGameFrame{};
  out.width = width;
  out.height = height;
  out.batch_count = static_cast<uint32_t>(batches.size());
  out.batches = batches.data();
  out.quad_count = static_cast<uint32_t>(quads.size());
  out.quads = quads.data();
  std::memcpy(out.view, rendered.view.m, sizeof out.view);
  std::memcpy(out.projection, rendered.projection.m, sizeof out.projection);
  if (prefs::on(prefs::kRowPreviewEffects) && rendered.fx.enabled) {
    out.bloom = amount(rendered.fx.bloom);
    out.scanlines = amount(rendered.fx.scanlines);
    out.curvature = amount(rendered.fx.curvature);
    out.vignette = amount(rendered.fx.vignette);
    out.aberration = amount(rendered.fx.aberration);
  }
  std::memcpy(out.flash, rendered.flash, sizeof out.flash);
}

}  // namespace

const TVUGameFrame* Session::gameFrame() {
  if (!engine) return nullptr;
  const uint8_t effects = prefs::on(prefs::kRowPreviewEffects) ? 1 : 0;
  if (effects != effectsSeen) {
    effectsSeen = effects;
    ++generation;
  }
  if (pictureGeneration == generation) return &picture;

  TvCurrentEngineScope scope(engine.get());
  const World* shown = shownFrame != -1 && static_cast<uint32_t>(shownFrame) != frame ? shownWorld() : nullptr;
  const TvRenderFrame rendered =
      shown != nullptr ? engine->renderSnapshot(*shown, drawnAt(static_cast<uint32_t>(shownFrame))) : engine->render();
  copyLists(rendered, pictureQuads, pictureBatches);
  fillPicture(picture, rendered, pictureQuads, pictureBatches, sceneWidth, sceneHeight);
  picture.handle = id;
  picture.generation = generation;
  picture.frame = shownFrame != -1 ? static_cast<uint32_t>(shownFrame) : frame;
  pictureGeneration = generation;
  return &picture;
}

bool Session::pictureAt(uint32_t frameNumber, Picture* out) {
  if (out == nullptr || !engine) return false;
  const uint32_t shown = shownFrame != -1 ? static_cast<uint32_t>(shownFrame) : frame;
  const TVUGameFrame* current = frameNumber == shown ? gameFrame() : nullptr;
  if (current != nullptr) {
    out->quads.assign(pictureQuads.begin(), pictureQuads.end());
    out->batches.assign(pictureBatches.begin(), pictureBatches.end());
    out->frame = *current;
  } else {
    const Snapshot* slot = slotOf(frameNumber);
    if (slot == nullptr) return false;
    TvCurrentEngineScope scope(engine.get());
    const TvRenderFrame rendered = engine->renderSnapshot(slot->world, &slot->drawn);
    copyLists(rendered, out->quads, out->batches);
    fillPicture(out->frame, rendered, out->quads, out->batches, sceneWidth, sceneHeight);
    out->frame.handle = id;
    out->frame.frame = frameNumber;
    // The engine's lists now hold this frame: the live picture is drawn anew.
    pictureGeneration = 0;
  }
  out->frame.generation = pastPictureCounter.fetch_add(1);
  out->frame.batches = out->batches.data();
  out->frame.batch_count = static_cast<uint32_t>(out->batches.size());
  out->frame.quads = out->quads.data();
  out->frame.quad_count = static_cast<uint32_t>(out->quads.size());
  return true;
}

const TVUGameTexture* Session::texture(uint32_t textureId) {
  for (const TextureRecord& record : textures) {
    if (record.id != textureId) continue;
    textureOut = TVUGameTexture{record.id, record.generation, record.width, record.height, record.pixels.data()};
    return &textureOut;
  }
  return nullptr;
}

void Session::audioPull(float* out, uint32_t frames) {
  audio.transport().process(out, frames);
  const size_t samples = size_t{frames} * 2;
  if (muted.load(std::memory_order_relaxed) != 0 || audioOn.load(std::memory_order_relaxed) == 0 ||
      prefs::muteGame()) {
    std::memset(out, 0, samples * sizeof(float));
  } else {
    const float volume = prefs::gameVolume();
    if (volume < 1.0f) {
      for (size_t i = 0; i < samples; ++i) out[i] *= volume;
    }
  }
  audition.mix(out, frames);
}

}  // namespace tvu::game
