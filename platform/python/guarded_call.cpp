// Taking exceptions out of the interpreter, and the calls that do so.
#include "platform/python/guarded_call.h"

namespace tavlo_python {

PyRef takeException() {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (!type) return PyRef();
  PyErr_NormalizeException(&type, &value, &traceback);
  if (traceback && value) PyException_SetTraceback(value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(traceback);
  if (!value) {
    // Normalisation itself failed and left nothing to report: say so rather than lose it.
    value = PyObject_CallFunction(PyExc_RuntimeError, "s", "an exception was lost");
    PyErr_Clear();
  }
  return PyRef(value);
}

void restoreException(PyRef exception) {
  PyObject* value = exception.release();
  if (!value) return;
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(value));
  Py_INCREF(type);
  PyErr_Restore(type, value, PyException_GetTraceback(value));
}

PyRef callWithoutArguments(PyObject* callable, PyRef* raised) {
  PyRef result(PyObject_CallNoArgs(callable));
  if (!result) *raised = takeException();
  return result;
}

PyRef optionalAttribute(PyObject* object, const char* name, PyRef* raised) {
  PyObject* found = nullptr;
  PyRef key(PyUnicode_InternFromString(name));
  if (!key || _PyObject_LookupAttr(object, key.get(), &found) < 0) *raised = takeException();
  return PyRef(found);
}

}  // namespace tavlo_python
