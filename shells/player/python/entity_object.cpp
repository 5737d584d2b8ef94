// The `Entity` type: identity by entity id, its attribute slots and its methods.
#include "shells/player/python/entity_object.h"

#include <string>

#include "platform/python/static_types.h"
#include "shells/player/python/entity_parts.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/python_runtime.h"

using tavlo_python::PyRef;

namespace {

// Index, then generation: a reused slot is another entity.
PyObject* compare(PyObject* self, PyObject* other, int operation) {
  // Entities have no order: Python turns this answer into a TypeError for `<` and its kin.
  if (operation != Py_EQ && operation != Py_NE) Py_RETURN_NOTIMPLEMENTED;
  const std::optional<TvEntityId> otherId = entityIdOf(other);
  // Anything that isn't an `Entity` counts as unequal, so comparing with None gives False for `==`
  // and True for `!=`.
  const bool equal = otherId && *otherId == reinterpret_cast<EntityObject*>(self)->id;
  return PyBool_FromLong(equal == (operation == Py_EQ));
}

Py_hash_t hashOf(PyObject* self) {
  // Built from the same id that `compare` uses, so equal entities hash alike. `setEntityId`
  // changes the hash, so an object in use as a dict key or set member must not be repointed.
  const Py_hash_t hash = static_cast<Py_hash_t>(reinterpret_cast<EntityObject*>(self)->id.bits());
  // -1 marks a failed hash to CPython.
  return hash == -1 ? -2 : hash;
}

PyTypeObject type = [] {
  PyTypeObject record = tavlo_python::staticTypeRecord("tavlo.Entity", sizeof(EntityObject));
  record.tp_getattro = entityGetAttribute;
  record.tp_setattro = entitySetAttribute;
  record.tp_richcompare = compare;
  record.tp_hash = hashOf;
  record.tp_methods = entityMethods;
  return record;
}();

}  // namespace

PyTypeObject* entityType() { return tavlo_python::readyStaticType(type) ? &type : nullptr; }

PyRef newEntity(TvEntityId id) {
  // The type must be readied before an object is allocated from it.
  if (!entityType()) return PyRef();
  PyRef made(PyType_GenericAlloc(&type, 0));
  if (made) reinterpret_cast<EntityObject*>(made.get())->id = id;
  return made;
}

void setEntityId(PyObject* entity, TvEntityId id) { reinterpret_cast<EntityObject*>(entity)->id = id; }

std::optional<TvEntityId> entityIdOf(PyObject* value) {
  // An exact type test: it guards the cast below, and an instance of a subclass would not pass.
  if (Py_TYPE(value) != &type) return std::nullopt;
  return reinterpret_cast<EntityObject*>(value)->id;
}

void warnGone(Engine& engine, std::string_view doing) {
  // The once-a-frame limit belongs to the Python runtime; under any other runtime, or none, each
  // call logs.
  auto* runtime = dynamic_cast<PythonRuntime*>(engine.scriptRuntime());
  if (runtime && !runtime->goneWarningDue()) return;
  engine.world.log(kTvLogWarning, std::string(doing) + " an entity that isn't there", TvEntityId{});
}

bool entitySlot(PyObject* entity, Engine** engine, TvEntityId* id) {
  *engine = python_binding::currentEngine();
  if (!*engine) return false;
  *id = reinterpret_cast<EntityObject*>(entity)->id;
  // Table indexes run from 0 to capacity - 1, so with a capacity of 100, index 100 is refused.
  if (id->index >= (*engine)->world.capacity) {
    PyErr_SetString(PyExc_ValueError, "entity is outside the world");
    return false;
  }
  return true;
}
