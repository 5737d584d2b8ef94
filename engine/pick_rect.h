// Picking sprites with a screen rectangle, as the editor's selection box does.
#pragma once

#include <vector>

#include "engine/engine_records.h"
#include "engine/entity_id.h"
#include "engine/render_resources.h"

class World;

// The sprites whose screen box meets [origin, origin + size], touching edges
// included, in drawing order (layer, then depth, then slot). Only the sprite's two
// diagonal corners are projected, so a rotated sprite's box spans those two. An
// empty rectangle picks nothing; texts, shapes, maps and meshes are never picked.
std::vector<TvEntityId> tv_pick_rect(const World& world, const EntityLayerRes& layerRes,
                                     const EntityTransformRes& transformRes, TvVector2 origin, TvVector2 size,
                                     TvVector2i screenSize);
