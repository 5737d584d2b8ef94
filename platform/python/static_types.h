// Native types whose one record lives in static storage: the interpreter is never
// finalised, so a type readied once stays valid for the process.
#pragma once

#include "platform/python/python_api.h"

namespace tavlo_python {

// A type record with only its name, instance size and the default flags set; the
// caller fills the slots it needs before readying it.
PyTypeObject staticTypeRecord(const char* name, Py_ssize_t instanceSize);

// Readies `type` the first time; false, with the exception pending, when CPython refused.
bool readyStaticType(PyTypeObject& type);

// The one object of a type without a constructor, kept in *instance: made (and the
// type readied) on first use and kept for the process. Null with the exception
// pending when it could not be made.
PyObject* staticSingleton(PyTypeObject& type, PyObject** instance);

}  // namespace tavlo_python
