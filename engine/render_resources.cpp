// Building the layer and transform resources from the World.
#include "engine/render_resources.h"

#include <algorithm>
#include <cmath>

#include "engine/matrix4.h"
#include "engine/world.h"

// Sorts the world's visible entities into lists by layer and depth, then walks those lists to make
// a world matrix for each listed entity. The layer build has to run first, on the same world
// state, because the transform build takes its entities and their order from it.
// tvEntityWorldMatrix needs neither resource: it climbs from one slot to its root and multiplies
// back down.
EntityLayerRes::EntityLayerRes() : layers(kTvDrawLayers) {}

void tv_build_entity_layer_res(const World& world, EntityLayerRes& layerRes) {
  // Only used layers hold entries, and only up to their deepest depth: emptying those
  // empties everything.
  for (std::uint8_t number : layerRes.usedLayers) {
    TvLayerRecord& layer = layerRes.layers[number];
    for (int depth = 0; depth <= layer.maxDepth; ++depth) {
      TvDepthBucket& bucket = layer.depths[depth];
      bucket.all.clear();
      bucket.sprites.clear();
      bucket.maps.clear();
      bucket.texts.clear();
      bucket.shapes.clear();
      bucket.meshes.clear();
    }
    layer.used = 0;
    layer.maxDepth = 0;
  }
  layerRes.usedLayers.clear();

  // Ascending slots give each list its slot order. Slot 0 is skipped because index 0 means no
  // entity, here as in the parent links.
  for (std::uint32_t index = 1; index < world.capacity; ++index) {
    const TvEntityId id = world.slots[index].self;
    if (id.index == 0 || !world.isWorldVisible(id)) continue;
    const std::uint8_t number = world.layers[index];
    TvLayerRecord& layer = layerRes.layers[number];
    if (!layer.used) {
      layer.used = 1;
      layerRes.usedLayers.push_back(number);
    }
    const std::uint8_t depth = world.depthOf(id);
    // The bound also keeps the index inside `depths`. The layer is already marked used by now, so
    // a layer with only deeper entities is listed with empty buckets.
    if (depth >= kTvListedDepths) continue;
    layer.maxDepth = std::max(layer.maxDepth, depth);
    TvDepthBucket& bucket = layer.depths[depth];
    bucket.all.push_back(id);
    if (world.sprites[index].image != 0) {
      bucket.sprites.push_back(id);
    } else if (auto map = world.maps.find(id); map != world.maps.end() && map->second.tileset != 0) {
      // An image wins over a map, so an entity with both is listed only as a sprite. The text,
      // shape and mesh lists are filled independently of this choice.
      bucket.maps.push_back(id);
    }
    if (world.texts.contains(id)) bucket.texts.push_back(id);
    if (world.shapes[index].kind != kTvShapeNone) bucket.shapes.push_back(id);
    if (auto mesh = world.meshes.find(id);
        mesh != world.meshes.end() && mesh->second.visible == 1 && !mesh->second.indices.empty()) {
      bucket.meshes.push_back(id);
    }
  }
  std::sort(layerRes.usedLayers.begin(), layerRes.usedLayers.end());
}

namespace {

// T(x, y, 0) R(a) S(sx, sy, 1) of one entity's own transform.
TvMatrix4 localMatrix(const TvTransform& t) {
  const float a = tvRadians(t.rotation);
  float s = 0;
  float c = 0;
  sincosf(a, &s, &c);
  TvMatrix4 m = tvIdentity();
  // Columns are the scaled, rotated axes: at 90 degrees with scale (2, 3), x maps to about (0, 2)
  // and y to about (-3, 0).
  m.m[0] = c * t.sx;
  m.m[1] = s * t.sx;
  m.m[4] = -s * t.sy;
  m.m[5] = c * t.sy;
  m.m[12] = t.x;
  m.m[13] = t.y;
  return m;
}

}  // namespace

void tv_build_entity_transform_res(const World& world, const EntityLayerRes& layerRes,
                                   EntityTransformRes& transformRes) {
  transformRes.matrices.resize(world.capacity);
  int last = -1;
  for (std::uint8_t number : layerRes.usedLayers) last = std::max<int>(last, layerRes.layers[number].maxDepth);
  // Depth by depth, so a parent's matrix is always made before its children's.
  for (int depth = 0; depth <= last; ++depth) {
    // Layers are the inner loop because a parent may be on a higher layer than its child; going
    // layer by layer would use its matrix before this build wrote it.
    for (std::uint8_t number : layerRes.usedLayers) {
      const TvLayerRecord& layer = layerRes.layers[number];
      if (layer.maxDepth < depth) continue;
      for (const TvEntityId id : layer.depths[depth].all) {
        const TvMatrix4 local = localMatrix(world.transforms[id.index]);
        const TvEntityId parent = world.slots[id.index].parent;
        transformRes.matrices[id.index] =
            parent.index != 0 ? tvMultiply(transformRes.matrices[parent.index], local) : local;
      }
    }
  }
}

TvMatrix4 tvEntityWorldMatrix(const World& world, std::uint32_t index) {
  if (index >= world.capacity) return tvIdentity();
  // Root first, as the transform resource multiplies a parent's matrix by the child's.
  std::vector<std::uint32_t> chain;
  for (std::uint32_t at = index; at != 0 && at < world.capacity; at = world.slots[at].parent.index) {
    chain.push_back(at);
  }
  TvMatrix4 matrix = localMatrix(world.transforms[chain.back()]);
  // The root is already in `matrix`. A chain of 7, 3, 1 gives (M1 * M3) * M7, the same grouping as
  // the resource, so rounding agrees too.
  for (auto at = chain.rbegin() + 1; at != chain.rend(); ++at) {
    matrix = tvMultiply(matrix, localMatrix(world.transforms[*at]));
  }
  return matrix;
}
