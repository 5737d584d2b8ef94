// Calls into Python that never leave an exception pending: what a call raised is
// taken out of the interpreter, normalised and handed to the caller with its
// traceback, so no exception ever runs without a guard.
#pragma once

#include "platform/python/python_api.h"

namespace tavlo_python {

// The pending exception, normalised, with its traceback attached; null (and nothing
// changed) when none is pending. The interpreter is left with no pending exception.
PyRef takeException();

// Makes `exception` (from takeException) the pending exception again, traceback and all.
void restoreException(PyRef exception);

// Calls `callable` with no arguments. The result, or null with what it raised in *raised.
PyRef callWithoutArguments(PyObject* callable, PyRef* raised);

// Looks `name` up on `object` without raising when it is absent: null and *raised
// empty then; null with *raised set when the lookup itself failed.
PyRef optionalAttribute(PyObject* object, const char* name, PyRef* raised);

}  // namespace tavlo_python
