// A file-like object over C's stdout: `write` of a str, `flush`.
#include "platform/python/standard_output.h"

#include <cstdio>

#include "platform/python/python_api.h"
#include "platform/python/static_types.h"

namespace tavlo_python {

namespace {

PyObject* writeText(PyObject*, PyObject* text) {
  if (!PyUnicode_Check(text)) {
    PyErr_Format(PyExc_TypeError, "write() argument must be str, not %.100s", Py_TYPE(text)->tp_name);
    return nullptr;
  }
  // Lone surrogates cannot be UTF-8; they are written escaped rather than lost.
  PyRef bytes(PyUnicode_AsEncodedString(text, "utf-8", "backslashreplace"));
  if (!bytes) return nullptr;
  std::fwrite(PyBytes_AS_STRING(bytes.get()), 1, static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.get())), stdout);
  // As with Python's own text files, the count is of characters, not bytes: "é" sends two bytes to
  // stdout and returns 1.
  return PyLong_FromSsize_t(PyUnicode_GET_LENGTH(text));
}

PyObject* flushOutput(PyObject*, PyObject*) {
  std::fflush(stdout);
  Py_RETURN_NONE;
}

PyMethodDef writerMethods[] = {
    {"write", writeText, METH_O, nullptr},
    {"flush", flushOutput, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The record is filled during static initialisation, before any interpreter is needed;
// installStandardOutput readies it later. Instances are a bare PyObject with no state of their
// own, so one object can serve as both streams.
PyTypeObject writerType = [] {
  PyTypeObject type = staticTypeRecord("StandardOutput", sizeof(PyObject));
  type.tp_methods = writerMethods;
  return type;
}();

}  // namespace

bool installStandardOutput() {
  if (!readyStaticType(writerType)) return false;
  PyRef writer(PyType_GenericAlloc(&writerType, 0));
  if (!writer) return false;
  // PySys_SetObject takes its own reference for each name, so the writer outlives the PyRef here.
  // When the second call fails, sys.stdout has already been replaced.
  return PySys_SetObject("stdout", writer.get()) == 0 && PySys_SetObject("stderr", writer.get()) == 0;
}

}  // namespace tavlo_python
