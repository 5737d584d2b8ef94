// Script components of Python games: components a script makes by assigning a dict
// (declaring the component's fields on first use) or a flag (a tag) to an entity
// attribute, kept in the World's component registry under the key of their name,
// and the `Component` view through which a script reads and writes one entity's
// fields.
#pragma once

#include "engine/engine.h"
#include "platform/python/python_api.h"

// What reading the attribute `name` of the entity gives: a bool for a tag component,
// a `Component` view otherwise; ValueError "component schema does not exist" when no
// component has that name.
PyObject* readScriptComponent(Engine& engine, TvEntityId id, PyObject* name);

// Assigning `value` (null for a deletion) to the attribute `name` of the entity: None
// or a deletion removes the component, True or False sets a tag, a dict declares or
// writes the fields. -1 with the exception pending on failure.
int assignScriptComponent(Engine& engine, TvEntityId id, PyObject* name, PyObject* value);

// The `Component` view type, readied on first use; null with the exception pending.
PyTypeObject* componentViewType();
