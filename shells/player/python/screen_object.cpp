// `screen.width` and `screen.height`.
#include "shells/player/python/screen_object.h"

#include <cstring>

#include "platform/python/static_types.h"
#include "shells/player/python/number_conversions.h"

namespace {

// Compares the name as text and sends other names to the generic lookup, so the engine is needed
// for the two sizes alone. A scene of 320 by 180 gives 320 for `width` and 180 for `height`.
PyObject* getAttribute(PyObject* self, PyObject* name) {
  const char* text = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  const bool width = text && std::strcmp(text, "width") == 0;
  const bool height = text && std::strcmp(text, "height") == 0;
  if (!width && !height) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvEngineConfig config = engine->delegate->getConfig();
  return python_binding::smallIntResult(width ? config.sceneSize.x : config.sceneSize.y).release();
}

// Covers deletion too: CPython deletes through this slot with a null value.
int setAttribute(PyObject*, PyObject*, PyObject*) {
  // The name is not looked at: setting an unknown attribute such as `screen.depth` raises the same
  // ValueError as setting `width`.
  PyErr_SetString(PyExc_ValueError, "read-only");
  return -1;
}

// Replacing the set slot is what keeps scripts from assigning to the singleton.
PyTypeObject screenType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Screen", sizeof(PyObject));
  type.tp_getattro = getAttribute;
  type.tp_setattro = setAttribute;
  return type;
}();

}  // namespace

PyObject* screenObject() {
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(screenType, &instance);
}
