// Argument conversions shared by the native functions games call.
#include "platform/python/argument_parsing.h"

namespace tavlo_python {

bool textArgument(PyObject* argument, const char* function, std::string_view* text) {
  if (!PyUnicode_Check(argument)) {
    PyErr_Format(PyExc_TypeError, "%s() argument must be str, not %.100s", function, Py_TYPE(argument)->tp_name);
    return false;
  }
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(argument, &size);
  // A str holding lone surrogates has no UTF-8 form: the exception that sets stays pending for the
  // caller, and *text is left as it was.
  if (!bytes) return false;
  *text = std::string_view(bytes, static_cast<std::size_t>(size));
  return true;
}

}  // namespace tavlo_python
