// `time.dt`, `time.fps`, `time.frame` and `time.t`, in single precision as the engine keeps time.
#include "shells/player/python/time_object.h"

#include <cstring>

#include "platform/python/static_types.h"
#include "shells/player/python/number_conversions.h"

namespace {

PyObject* getTimeAttribute(PyObject* self, PyObject* name) {
  // A name that is not a string becomes null here and takes the ordinary lookup below, so strcmp
  // never receives it.
  const char* text = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  const bool known = text && (std::strcmp(text, "dt") == 0 || std::strcmp(text, "fps") == 0 ||
                              std::strcmp(text, "frame") == 0 || std::strcmp(text, "t") == 0);
  if (!known) return PyObject_GenericGetAttr(self, name);
  // Fetched only for the four clock names; other attributes work without an engine.
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  constexpr float kFps = static_cast<float>(kTvTicksPerSecond);
  if (std::strcmp(text, "dt") == 0) return python_binding::float32Result(1.0f / kFps).release();
  if (std::strcmp(text, "fps") == 0) return python_binding::smallIntResult(kTvTicksPerSecond).release();
  if (std::strcmp(text, "frame") == 0) return python_binding::smallIntResult(engine->frame).release();
  // Time is the frame count divided by the rate, not a running sum of `dt`, so rounding errors do
  // not build up from frame to frame. At frame 0 it is 0, and after as many frames as `fps` it is
  // 1.
  return python_binding::float32Result(static_cast<float>(engine->frame) / kFps).release();
}

// Covers deletion too: CPython deletes through this slot with a null value.
int setTimeAttribute(PyObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_ValueError, "read-only");
  return -1;
}

// The two slots are set while the record is being built, so they are in place before `timeObject`
// hands it on to make the singleton.
PyTypeObject timeType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Time", sizeof(PyObject));
  type.tp_getattro = getTimeAttribute;
  type.tp_setattro = setTimeAttribute;
  return type;
}();

}  // namespace

PyObject* timeObject() {
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(timeType, &instance);
}
