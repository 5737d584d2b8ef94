// Rectangle picking over the layer and transform resources.
#include "engine/pick_rect.h"

#include <algorithm>

#include "engine/camera_matrices.h"
#include "engine/matrix4.h"
#include "engine/world.h"

// Projects two opposite corners of each listed sprite into the overlay's space and collects the
// ids whose box meets the rectangle. It walks the used layers and their depth lists, which gives
// the result its order, so both resources must already be built from this world.
std::vector<TvEntityId> tv_pick_rect(const World& world, const EntityLayerRes& layerRes,
                                     const EntityTransformRes& transformRes, TvVector2 origin, TvVector2 size,
                                     TvVector2i screenSize) {
  std::vector<TvEntityId> picked;
  if (size.x <= 0 || size.y <= 0) return picked;
  const TvMatrix4 screen = tvMultiply(tv_main_camera_overlay_projection_matrix(world, screenSize),
                                      tv_main_camera_view_matrix(world, transformRes));
  const float pickMinX = origin.x;
  const float pickMinY = origin.y;
  const float pickMaxX = origin.x + size.x;
  const float pickMaxY = origin.y + size.y;
  for (std::uint8_t number : layerRes.usedLayers) {
    const TvLayerRecord& layer = layerRes.layers[number];
    for (int depth = 0; depth <= layer.maxDepth; ++depth) {
      for (const TvEntityId id : layer.depths[depth].all) {
        if (id.index >= world.capacity || id.index >= transformRes.matrices.size()) continue;
        const TvSpriteData& sprite = world.sprites[id.index];
        if (sprite.image == 0) continue;
        const TvMatrix4 m = tvMultiply(screen, transformRes.matrices[id.index]);
        // Sprite space has its origin at the pivot: a 32 by 16 source with pivot (16, 8) runs from
        // (-16, -8) to (16, 8).
        const TvPoint a = tvTransformPoint(m, -sprite.pivotX, -sprite.pivotY);
        const TvPoint b =
            tvTransformPoint(m, sprite.sourceWidth - sprite.pivotX, sprite.sourceHeight - sprite.pivotY);
        // Rotation or a negative scale can swap the projected corners, so each axis is put in
        // order before the overlap test.
        const float minX = std::min(a.x, b.x);
        const float maxX = std::max(a.x, b.x);
        const float minY = std::min(a.y, b.y);
        const float maxY = std::max(a.y, b.y);
        const bool apart = maxX < pickMinX || maxY < pickMinY || pickMaxX < minX || pickMaxY < minY;
        if (!apart) picked.push_back(id);
      }
    }
  }
  return picked;
}
