// The `Entity` class of the `tavlo` module: one entity id. Every entity handed to a
// script is a new object; two objects naming one entity compare equal and hash alike.
#pragma once

#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "engine/entity_id.h"
#include "platform/python/python_api.h"

struct EntityObject {
  PyObject_HEAD
  TvEntityId id;
};

// The class, readied on first use; null with the exception pending on failure.
PyTypeObject* entityType();

// A new `Entity` naming `id`; null with the exception pending on failure.
tavlo_python::PyRef newEntity(TvEntityId id);

// Points an `Entity` at another entity.
void setEntityId(PyObject* entity, TvEntityId id);

// The id of an `Entity` (never of another object); none for anything else.
std::optional<TvEntityId> entityIdOf(PyObject* value);

// A handle kept after its entity was destroyed would act on whichever entity took
// its slot: every use of one checks `World::isAlive` first and, finding it gone,
// answers as for nothing there and calls this, which says `doing` (as "reading 'x'
// on") followed by " an entity that isn't there" in the World's log, once a frame.
void warnGone(Engine& engine, std::string_view doing);

// The running engine and the entity's slot, which must lie inside the World's table
// (liveness is not checked); false with the exception pending otherwise.
bool entitySlot(PyObject* entity, Engine** engine, TvEntityId* id);
