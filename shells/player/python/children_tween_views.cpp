// The `Children` view and its iterator (direct children, first child first along
// the sibling links), the `Tweens` and `Animations` views whose `cancel` stops them,
// and the `TileCollision` that tile-collision hooks receive.
#include <cstring>
#include <string_view>

#include "platform/python/static_types.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/tween_property_names.h"
#include "shells/player/python/view_object.h"

using tavlo_python::PyRef;

namespace {

// The slot of a live entity, or null: an id kept by a script may outlive its
// entity, and its slot may hold another by now.
const TvEntitySlot* slotOf(const World& world, TvEntityId id) {
  // The liveness test has to come before the slot is read: an id carries an index into `slots`,
  // and that index alone cannot tell the id's own entity from a later one in the same slot.
  return world.isAlive(id) ? &world.slots[id.index] : nullptr;
}

// The iterator's entity id is the next child to hand out (index 0: none left).
PyObject* nextChild(PyObject* self) {
  ViewObject* iterator = reinterpret_cast<ViewObject*>(self);
  // Returning null with no exception set is how the iterator protocol reports the end, so Python
  // finishes the loop quietly here.
  if (iterator->id.index == 0) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvEntityId child = iterator->id;
  const TvEntitySlot* slot = slotOf(engine->world, child);
  // The link is stored before the child reaches the script, so a loop body that destroys or moves
  // that child does not change which sibling comes next. For children A, B and C, handing out A
  // already leaves B in the iterator. A child that is no longer alive has no link to follow, so
  // the walk ends after it.
  iterator->id = slot ? slot->nextSibling : TvEntityId{};
  return newEntity(child).release();
}

PyTypeObject childIteratorClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.ChildrenIterator", nullptr, nullptr);
  type.tp_iter = PyObject_SelfIter;
  type.tp_iternext = nextChild;
  return type;
}();

// Each call makes a fresh iterator that starts at the first child, so one `Children` view can be
// looped over repeatedly, and nested loops do not disturb each other.
PyObject* iterateChildren(PyObject* self) {
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // A dead entity gives the default id, the same end mark that `nextChild` tests for, so the loop
  // runs zero times instead of raising.
  const TvEntitySlot* slot = slotOf(engine->world, viewEntity(self));
  return newViewObject(childIteratorClass, slot ? slot->firstChild : TvEntityId{}).release();
}

PyObject* readChildren(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  // `count` is worked out here on every read; other names, and a name that yields no text, go
  // through Python's ordinary lookup.
  if (!text || std::strcmp(text, "count") != 0) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvEntityId id = viewEntity(self);
  // A dead entity counts as 0 children, matching the empty iteration that `iterateChildren` gives.
  return PyLong_FromUnsignedLong(slotOf(engine->world, id) ? engine->world.numberOfChildrenOf(id) : 0);
}

PyTypeObject childrenClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.Children", readChildren, readOnly);
  type.tp_iter = iterateChildren;
  return type;
}();

// `cancel(property=None)` of both views; `animations` picks the World's animations.
template <bool animations>
PyObject* cancel(PyObject* self, PyObject* args, PyObject* keywords) {
  // The names must stay in the order of the format's arguments and end with a null, which is how
  // the parser finds the end of the list.
  static const char* names[] = {"property", nullptr};
  PyObject* property = Py_None;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|O:cancel", const_cast<char**>(names), &property)) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvEntityId id = viewEntity(self);
  // Leaving the argument out and passing None mean the same, because `property` starts as None:
  // both stop everything of this kind on the entity.
  if (property == Py_None) {
    animations ? engine->world.cancelAnimations(id) : engine->world.cancelTweens(id);
    Py_RETURN_NONE;
  }
  std::string_view name;
  if (!textArgumentOf(property, &name)) return nullptr;
  const std::optional<TvTweenProp> chosen = tweenPropertyNamed(name);
  // An unknown name raises before any World call, so a misspelt property leaves the running tweens
  // and animations as they were.
  if (!chosen) {
    PyErr_SetString(PyExc_ValueError, "invalid tween property");
    return nullptr;
  }
  animations ? engine->world.cancelAnimation(id, *chosen) : engine->world.cancelTween(id, *chosen);
  Py_RETURN_NONE;
}

// `cancel` takes three arguments, but the table stores two-argument pointers. METH_KEYWORDS makes
// Python call it with all three, so the flags and the casts must change together.
PyMethodDef tweenMethods[] = {
    {"cancel", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(cancel<false>)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
PyMethodDef animationMethods[] = {
    {"cancel", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(cancel<true>)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject tweensClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.Tweens", nullptr, nullptr);
  type.tp_methods = tweenMethods;
  return type;
}();
PyTypeObject animationsClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.Animations", nullptr, nullptr);
  type.tp_methods = animationMethods;
  return type;
}();

// Row, column and tag of one tile hit.
struct TileCollisionObject {
  PyObject_HEAD
  std::int32_t row, column, tag;
};

// The fields are read at the time of access, so a script that keeps the object sees the values of
// the latest `setTileCollision`, not those of the hit it was first given for.
PyObject* readCollision(PyObject* self, PyObject* name) {
  const TileCollisionObject* hit = reinterpret_cast<TileCollisionObject*>(self);
  const char* text = viewAttributeName(name);
  if (text && std::strcmp(text, "row") == 0) return PyLong_FromLong(hit->row);
  if (text && std::strcmp(text, "column") == 0) return PyLong_FromLong(hit->column);
  if (text && std::strcmp(text, "tag") == 0) return PyLong_FromLong(hit->tag);
  return PyObject_GenericGetAttr(self, name);
}

PyTypeObject collisionClass = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.TileCollision", sizeof(TileCollisionObject));
  type.tp_getattro = readCollision;
  type.tp_setattro = readOnly;
  return type;
}();

}  // namespace

PyRef newChildrenView(TvEntityId id) { return newViewObject(childrenClass, id); }
PyRef newTweensView(TvEntityId id) { return newViewObject(tweensClass, id); }
PyRef newAnimationsView(TvEntityId id) { return newViewObject(animationsClass, id); }

// The type must be ready before the allocation, which relies on the type's finished slots; a
// failure of either step gives an empty reference.
PyRef newTileCollision() {
  if (!tavlo_python::readyStaticType(collisionClass)) return PyRef();
  PyRef made(PyType_GenericAlloc(&collisionClass, 0));
  if (made) setTileCollision(made.get(), 0, 0, 0);
  return made;
}

// The cast is unchecked, so `collision` must come from `newTileCollision`. Writing the fields
// directly also bypasses `readOnly`, which guards only assignments made from Python.
void setTileCollision(PyObject* collision, std::int32_t row, std::int32_t column, std::int32_t tag) {
  TileCollisionObject* hit = reinterpret_cast<TileCollisionObject*>(collision);
  hit->row = row;
  hit->column = column;
  hit->tag = tag;
}
