#pragma once
// The world namespace (world_natives.cpp): spawning, destroying, finding and
// picking entities, and the component queries these and entity.all are built from.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/entity_id.h"
#include "engine/entity_query.h"
#include "script/bridge/native_call.h"
#include "script/bridge/native_routes.h"

namespace tavlo_script {

class EngineHost;

bool call_world(EngineHost& host, WorldOp op, const NativeArgs& args, Value* out, std::string* error);
// The query of component names from positional argument `first` on and the
// keyword `without`; misspelt names are logged against `entity`.
void build_query(EngineHost& host, const NativeArgs& args, std::uint32_t first, TvEntityId entity,
                 TvEntityQuery* query);
// A tuple of entities in the frame region; false with "frame budget exhausted".
bool entity_tuple(EngineHost& host, const std::vector<TvEntityId>& entities, Value* out, std::string* error);

}  // namespace tavlo_script
