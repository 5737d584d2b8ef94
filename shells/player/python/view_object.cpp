// The view objects' common record, allocation and refusals.
#include "shells/player/python/view_object.h"

#include "platform/python/static_types.h"

using tavlo_python::PyRef;

// A null `get` or `set` falls back to CPython's generic slot, so a view class supplies only the
// accesses it handles itself.
PyTypeObject viewTypeRecord(const char* name, getattrofunc get, setattrofunc set) {
  PyTypeObject type = tavlo_python::staticTypeRecord(name, sizeof(ViewObject));
  type.tp_getattro = get ? get : PyObject_GenericGetAttr;
  type.tp_setattro = set ? set : PyObject_GenericSetAttr;
  return type;
}

// The type is readied before the allocation, because CPython needs a finished type to allocate
// from.
PyRef newViewObject(PyTypeObject& type, TvEntityId id, std::int64_t index) {
  if (!tavlo_python::readyStaticType(type)) return PyRef();
  PyRef made(PyType_GenericAlloc(&type, 0));
  if (!made) return made;
  ViewObject* view = reinterpret_cast<ViewObject*>(made.get());
  view->id = id;
  view->index = index;
  return made;
}

// A str that has no UTF-8 form, such as one holding a lone surrogate, also gives null. Its error
// is cleared here so that null means no match rather than a failure.
const char* viewAttributeName(PyObject* name) {
  if (!PyUnicode_Check(name)) return nullptr;
  const char* text = PyUnicode_AsUTF8(name);
  if (!text) PyErr_Clear();
  return text;
}

int refuseAttribute(PyObject* view, PyObject* name) {
  PyErr_Format(PyExc_AttributeError, "'%s' object has no attribute '%U'", Py_TYPE(view)->tp_name, name);
  return -1;
}

// CPython calls this slot for deletion too, with a null value, so `del view.x` is refused in the
// same way.
int refuseAssignment(PyObject* view, PyObject* name, PyObject*) { return refuseAttribute(view, name); }

void logWarning(Engine& engine, TvEntityId id, const char* message) { engine.world.log(kTvLogWarning, message, id); }

void logError(Engine& engine, TvEntityId id, const char* message) { engine.world.log(kTvLogError, message, id); }
