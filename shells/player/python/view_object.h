// What the component views of an entity share: each holds only the entity's id (and,
// for a music channel, the channel's index) and finds the component again at every
// access, so a view kept after its component went simply reports what it finds.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/entity_id.h"
#include "platform/python/python_api.h"

struct ViewObject {
  PyObject_HEAD
  TvEntityId id;
  std::int64_t index;  // a music channel's index; the next child of a children iterator
};

// A view class without a constructor: scripts only receive its objects.
PyTypeObject viewTypeRecord(const char* name, getattrofunc get, setattrofunc set);

// A new view of `type` on `id`; null with the exception pending.
tavlo_python::PyRef newViewObject(PyTypeObject& type, TvEntityId id, std::int64_t index = 0);

inline TvEntityId viewEntity(PyObject* view) { return reinterpret_cast<ViewObject*>(view)->id; }
inline std::int64_t viewIndex(PyObject* view) { return reinterpret_cast<ViewObject*>(view)->index; }

// The attribute name as UTF-8, for matching against the view's names; null (with no
// exception) for a name that is not a str.
const char* viewAttributeName(PyObject* name);

// The runtime's AttributeError for a name a view does not take; -1.
int refuseAttribute(PyObject* view, PyObject* name);
// The same as a view's whole assignment slot, for views that take no assignment.
int refuseAssignment(PyObject* view, PyObject* name, PyObject* value);

// The World's log line about the view's entity, at the warning or the error level.
void logWarning(Engine& engine, TvEntityId id, const char* message);
void logError(Engine& engine, TvEntityId id, const char* message);
