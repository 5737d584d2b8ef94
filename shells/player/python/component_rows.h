// The `Entity` attributes that hold built-in components (sprite, body, camera, map,
// text, sound, music, animation), as far as assigning them and reading `sprite` go.
#pragma once

#include "engine/engine.h"
#include "platform/python/python_api.h"

// Whether `name` is one of those attributes.
bool isComponentRow(PyObject* name);

// Whether `name` is `sprite`, and its value: a new `Sprite` of the entity's record.
bool readsSpriteRow(PyObject* name);
PyObject* readSpriteRow(World& world, TvEntityId id);

// Assigning `value` (null for a deletion) to the component attribute `name`; -1 with
// the exception pending.
int assignComponentRow(Engine& engine, TvEntityId id, PyObject* name, PyObject* value);
