// The render frame: the World walked in layer and depth order into quads, batched
// by texture, followed by the scripts' immediate quads, with the camera matrices,
// the post-effect settings and the flash colour.
#include "engine/camera_matrices.h"
#include "engine/engine.h"
#include "engine/matrix4.h"
#include "engine/monotonic_clock.h"

namespace {

// The parent map whose wrapping a child's drawing copies, or null.
const TvGridMapData* wrappingParentMap(const World& world, TvEntityId id) {
  // Only the direct parent counts: a grandchild of a wrapping map gets null here and is drawn
  // once.
  const TvEntityId parent = world.slots[id.index].parent;
  if (parent.index == 0) return nullptr;
  // Maps are keyed by full handle, so the slot's self supplies the generation together with the
  // index.
  const auto map = world.maps.find(world.slots[parent.index].self);
  if (map == world.maps.end() || !(map->second.wrapX || map->second.wrapY)) return nullptr;
  return &map->second;
}

// Calls draw(matrix) once at the matrix itself and, for a wrapping map, again at
// every offset by a whole map width or height: x offsets 0, -W, +W outside,
// y offsets 0, -H, +H inside, skipping (0, 0).
template <typename Draw>
void drawWithWrapCopies(const TvMatrix4& matrix, const TvGridMapData* wrap, Draw draw) {
  // The unshifted draw comes first and happens even when wrap is null. With both axes wrapping,
  // eight copies follow, nine draws in all; with one axis, two copies follow.
  draw(matrix);
  if (!wrap) return;
  // One period of the map in pixels: 20 columns of 8-pixel cells give a width of 160, so copies
  // land at -160 and +160.
  const float width = static_cast<float>(wrap->cellWidth) * static_cast<float>(wrap->columns);
  const float height = static_cast<float>(wrap->rows) * static_cast<float>(wrap->cellHeight);
  const float xs[] = {0, -width, width};
  const float ys[] = {0, -height, height};
  const int xCount = wrap->wrapX ? 3 : 1;
  const int yCount = wrap->wrapY ? 3 : 1;
  for (int i = 0; i < xCount; ++i) {
    for (int j = 0; j < yCount; ++j) {
      if (i == 0 && j == 0) continue;
      // Each copy starts from the original matrix, so offsets never add up. Elements 12 and 13
      // hold the translation, which means the shift is not turned or scaled by the matrix's own
      // rotation and scale.
      TvMatrix4 moved = matrix;
      moved.m[12] += xs[i];
      moved.m[13] += ys[j];
      draw(moved);
    }
  }
}

}  // namespace

// Draws the Engine's own world with the layerRes and transformRes already in place; nothing here
// builds them, so they must have been built beforehand. The returned frame points into quads and
// batches and holds only until the next startFrame() clears them.
TvRenderFrame Engine::render() {
  const std::int64_t started = tvNowUs();
  startFrame();
  renderWorld(world);
  // Immediate quads come after the world's quads, so they end up last in the quad list.
  renderImmediate();
  const TvEngineConfig config = delegate->getConfig();
  const TvMatrix4 view = tv_main_camera_view_matrix(world, transformRes);
  const TvMatrix4 projection = mainCameraProjectionMatrix(world, config.sceneSize);
  const TvRenderFrame frame = endFrame(view, projection);
  renderUs = tvNowUs() - started;
  return frame;
}

// Resets the quad and batch lists but leaves batchTexture as it was. That is harmless because
// flushBatch() records nothing while batchCount is 0.
void Engine::startFrame() {
  quads.clear();
  batches.clear();
  batchFirst = 0;
  batchCount = 0;
}

// Appends the quads of source in layer order, then by depth, and within one depth as maps,
// sprites, texts, meshes and shapes. This order is the order of the quad list, so moving a loop
// changes what is drawn over what. Ids come from layerRes and data from source, so both must
// describe the same entities.
void Engine::renderWorld(const World& source) {
  for (std::uint8_t number : layerRes.usedLayers) {
    const TvLayerRecord& layer = layerRes.layers[number];
    // maxDepth is itself a used depth, hence the inclusive bound.
    for (int depth = 0; depth <= layer.maxDepth; ++depth) {
      const TvDepthBucket& bucket = layer.depths[depth];
      for (const TvEntityId id : bucket.maps) {
        const auto map = source.maps.find(id);
        // A bucket can name an entity whose map is no longer in source, so the lookup is checked
        // before use.
        if (map == source.maps.end() || map->second.tileset == 0) continue;
        const TvTextureInfo& texture = useBatchTexture(map->second.tileset);
        // A map wraps by its own flags, while sprites, texts and shapes take theirs from the
        // parent map.
        drawWithWrapCopies(transformRes.matrices[id.index], map->second.wrapX || map->second.wrapY ? &map->second : nullptr,
                           [&](const TvMatrix4& m) { renderGridMap(map->second, texture, m); });
      }
      for (const TvEntityId id : bucket.sprites) {
        const TvSpriteData& sprite = source.sprites[id.index];
        if (sprite.image == 0) continue;
        const TvTextureInfo& texture = useBatchTexture(sprite.image);
        drawWithWrapCopies(transformRes.matrices[id.index], wrappingParentMap(source, id),
                           [&](const TvMatrix4& m) { renderSprite(&sprite, texture, m); });
      }
      for (const TvEntityId id : bucket.texts) {
        const auto text = source.texts.find(id);
        if (text == source.texts.end()) continue;
        const auto string = source.textStrings.find(id);
        // A text without a stored string is still drawn, with an empty view.
        const std::string_view shown = string == source.textStrings.end() ? std::string_view() : string->second;
        drawWithWrapCopies(transformRes.matrices[id.index], wrappingParentMap(source, id),
                           [&](const TvMatrix4& m) { renderText(text->second, shown, m); });
      }
      for (const TvEntityId id : bucket.meshes) {
        const auto mesh = source.meshes.find(id);
        if (mesh == source.meshes.end()) continue;
        // A mesh without a texture uses the white one. Meshes are drawn once, without wrap copies.
        useBatchTexture(mesh->second.texture == 0 ? whiteTexture.handle : mesh->second.texture);
        renderMesh(mesh->second, transformRes.matrices[id.index]);
      }
      for (const TvEntityId id : bucket.shapes) {
        const TvShapeData& shape = source.shapes[id.index];
        useBatchTexture(whiteTexture.handle);
        drawWithWrapCopies(transformRes.matrices[id.index], wrappingParentMap(source, id),
                           [&](const TvMatrix4& m) { renderShape(shape, m); });
      }
    }
  }
}

// Makes handle the texture of the open batch, closing the batch first if the texture changes. The
// result refers to batchTexture itself, so the next call may change what it shows; use it before
// switching again.
const TvTextureInfo& Engine::useBatchTexture(std::uint32_t handle) {
  if (handle != batchTexture.handle) {
    flushBatch();
    // The white texture is kept by the Engine, so the host is not asked for it.
    batchTexture = handle == whiteTexture.handle ? whiteTexture : delegate->getTextureWithHandle(handle);
  }
  return batchTexture;
}

void Engine::renderImmediate() { pushImmediate(immediateQuads.data(), immediateQuads.size()); }

// Appends ready-made quads under the white texture. If the open batch is already white they join
// it: 4 shape quads followed by 10 immediate ones give one batch of 14. The added range must not
// lie inside quads, since insert may move that storage.
void Engine::pushImmediate(const TvQuad* added, std::size_t count) {
  if (count == 0) return;
  if (batchTexture.handle != whiteTexture.handle) {
    flushBatch();
    batchTexture = whiteTexture;
  }
  quads.insert(quads.end(), added, added + count);
  batchCount += static_cast<std::uint32_t>(count);
}

// Closes the open batch as the range of batchCount quads from batchFirst, then starts an empty one
// at the end of quads. Empty batches are not recorded, so switching textures without drawing costs
// nothing.
void Engine::flushBatch() {
  if (batchCount != 0) batches.push_back({batchTexture.handle, batchFirst, batchCount});
  batchFirst = static_cast<std::uint32_t>(quads.size());
  batchCount = 0;
}

TvRenderFrame Engine::endFrame(const TvMatrix4& view, const TvMatrix4& projection) {
  // Without this last flush the quads of the open batch would be in the list but belong to no
  // batch.
  flushBatch();
  TvRenderFrame frame{};
  frame.view = view;
  frame.projection = projection;
  frame.batches = batches.data();
  frame.batchCount = static_cast<std::uint32_t>(batches.size());
  frame.quads = quads.data();
  frame.quadCount = static_cast<std::uint32_t>(quads.size());
  frame.fx = renderFX;
  const TvCameraData* camera = tvMainCamera(world);
  // The check on flashFramesTotal also keeps the division below from dividing by zero. Without a
  // running flash the four values stay 0 from the initialisation.
  if (camera && camera->flashFramesLeft != 0 && camera->flashFramesTotal != 0) {
    frame.flash[0] = camera->flashR;
    frame.flash[1] = camera->flashG;
    frame.flash[2] = camera->flashB;
    // Alpha fades linearly with the frames left: flashA 0.8 with 15 of 60 frames left gives 0.2.
    frame.flash[3] = camera->flashA * static_cast<float>(camera->flashFramesLeft) /
                     static_cast<float>(camera->flashFramesTotal);
  }
  return frame;
}

// Only stores the quad; it enters the frame when render() reaches renderImmediate().
void Engine::drawImmediate(const TvQuad& quad) { immediateQuads.push_back(quad); }

TvMatrix4 Engine::mainCameraProjectionMatrix(const World& source, TvVector2i screen) const {
  return tvMainCameraProjection(source, screen);
}

// Reads transformRes as last built, so buildResources() must have run for the same source.
TvMatrix4 Engine::mainCameraViewMatrix(const World& source) const {
  return tv_main_camera_view_matrix(source, transformRes);
}

void Engine::buildResources(const World& source) {
  // Layers go first because the transform step takes the finished layerRes as input.
  _buildEntityLayerRes(source);
  _buildEntityTransformRes(source);
}

void Engine::_buildEntityLayerRes(const World& source) { tv_build_entity_layer_res(source, layerRes); }

void Engine::_buildEntityTransformRes(const World& source) {
  tv_build_entity_transform_res(source, layerRes, transformRes);
}
