// Copying component values into an entity's components: what `world.spawn` and the
// entity attribute assignments share.
#pragma once

#include "engine/engine.h"
#include "shells/player/python/component_values.h"

// The sprite record, and the animation the value carries (none: nothing starts).
void attachSprite(World& world, TvEntityId id, const SpriteValue& sprite);
// The map with its cells when it holds rows x columns of them, else with empty cells.
void attachMap(World& world, TvEntityId id, const GridMapValue& map);
void attachText(World& world, TvEntityId id, const TextValue& text);
void attachMesh(World& world, TvEntityId id, const MeshValue& mesh);
// The sound by its name's id with the value's settings, waiting out its delay.
void attachSound(Engine& engine, TvEntityId id, const SoundValue& sound);
// A decoder for the named music and its music component; false with the exception
// pending when the name could not be interned.
bool attachMusic(Engine& engine, TvEntityId id, const MusicValue& music);
