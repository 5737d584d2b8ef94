// The two resources every drawing and picking pass reads: the layer resource sorts
// visible entities by draw layer and hierarchy depth into lists per kind of
// drawable, and the transform resource holds each listed entity's world matrix.
// The Engine rebuilds both in place at the end of every tick.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/entity_id.h"
#include "engine/render_records.h"

class World;

inline constexpr int kTvDrawLayers = 256;
// Entities deeper in the hierarchy than this are never listed, drawn or picked.
inline constexpr int kTvListedDepths = 64;

// The entities of one layer at one hierarchy depth, each list in slot order.
struct TvDepthBucket {
  std::vector<TvEntityId> all;
  std::vector<TvEntityId> sprites;
  std::vector<TvEntityId> maps;
  std::vector<TvEntityId> texts;
  std::vector<TvEntityId> shapes;
  std::vector<TvEntityId> meshes;
};

struct TvLayerRecord {
  std::array<TvDepthBucket, kTvListedDepths> depths;
  std::uint8_t used = 0;      // 1 when the layer is in usedLayers
  std::uint8_t maxDepth = 0;  // the deepest depth listed here
};

struct EntityLayerRes {
  EntityLayerRes();
  std::vector<std::uint8_t> usedLayers;  // ascending after a build
  std::vector<TvLayerRecord> layers;     // kTvDrawLayers records, by layer number
};

// One world matrix per entity slot; entries of entities not listed in the last
// build keep older values.
struct EntityTransformRes {
  std::vector<TvMatrix4> matrices;
};

// Lists every in-use, world-visible entity shallower than kTvListedDepths. The lists
// are emptied, not released, so a rebuild allocates nothing once they have grown.
void tv_build_entity_layer_res(const World& world, EntityLayerRes& layerRes);
// World matrices of the listed entities, parents always before their children.
void tv_build_entity_transform_res(const World& world, const EntityLayerRes& layerRes,
                                   EntityTransformRes& transformRes);
// The world matrix of the entity in slot `index`, made through its ancestors the way
// the transform resource makes it (so equal to its entry there when it is listed),
// also for an entity the last build did not list. The identity for a slot at or
// above capacity.
TvMatrix4 tvEntityWorldMatrix(const World& world, std::uint32_t index);
