// Readying the process's static native types once.
#include "platform/python/static_types.h"

#include <cstring>

namespace tavlo_python {

PyTypeObject staticTypeRecord(const char* name, Py_ssize_t instanceSize) {
  PyTypeObject type;
  std::memset(&type, 0, sizeof type);
  // A static type is never freed: its own reference is the one the process holds.
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
  type.tp_name = name;
  type.tp_basicsize = instanceSize;
  type.tp_flags = Py_TPFLAGS_DEFAULT;
  return type;
}

bool readyStaticType(PyTypeObject& type) {
  if (PyType_HasFeature(&type, Py_TPFLAGS_READY)) return true;
  return PyType_Ready(&type) == 0;
}

PyObject* staticSingleton(PyTypeObject& type, PyObject** instance) {
  if (*instance) return *instance;
  if (!readyStaticType(type)) return nullptr;
  *instance = PyType_GenericAlloc(&type, 0);
  return *instance;
}

}  // namespace tavlo_python
