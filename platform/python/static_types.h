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

}  // namespace tavlo_python
