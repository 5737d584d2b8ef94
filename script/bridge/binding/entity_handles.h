#pragma once
// The script's entity handle and the engine's carry the same two words; these
// convert between them.

#include "engine/entity_id.h"
#include "script/vm/value.h"

namespace tavlo_script {

inline TvEntityId engine_entity(EntityId id) { return TvEntityId{id.index, id.generation}; }
inline EntityId script_entity(TvEntityId id) { return EntityId{id.index, id.generation}; }

}  // namespace tavlo_script
