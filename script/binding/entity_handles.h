#pragma once
// The script's entity handle and the engine's carry the same two words; these
// convert between them.

#include "engine/entity_id.h"
#include "script/bridge/native_call.h"
#include "script/values/value.h"

namespace tavlo_script {

inline TvEntityId engine_entity(EntityId id) { return TvEntityId{id.index, id.generation}; }
inline EntityId script_entity(TvEntityId id) { return EntityId{id.index, id.generation}; }
// The entity an entity-bound engine object names: its index in a, its generation in c.
inline TvEntityId ref_entity(const NativeRef& ref) {
  return TvEntityId{static_cast<std::uint32_t>(ref.a), static_cast<std::uint32_t>(ref.c)};
}

}  // namespace tavlo_script
