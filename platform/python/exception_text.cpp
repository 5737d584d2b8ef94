// Reading an exception's texts through the C structures where a Python-level read
// could run game code or raise.
#include "platform/python/exception_text.h"

#include <climits>
#include <string_view>

namespace tavlo_python {

namespace {

std::optional<std::string> utf8(PyObject* text) {
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
  if (!bytes) {
    // Lone surrogates: the text cannot be UTF-8.
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string(bytes, static_cast<std::size_t>(size));
}

// Gives a borrowed reference, which holds only while the exception keeps its args. Reading the C
// field passes by an `args` property that a subclass may define in Python.
PyObject* argumentsOf(PyObject* exception) {
  if (!PyExceptionInstance_Check(exception)) return nullptr;
  PyObject* args = reinterpret_cast<PyBaseExceptionObject*>(exception)->args;
  return args && PyTuple_Check(args) ? args : nullptr;
}

// An int of the location tuple, held to the record's 32-bit field.
std::optional<std::int32_t> locationNumber(PyObject* number) {
  if (!PyLong_Check(number)) return std::nullopt;
  int overflow = 0;
  const long value = PyLong_AsLongAndOverflow(number, &overflow);
  // Two steps cover both sizes of long: 2**70 overflows even 64 bits and is caught here, while
  // 2**40 fits a 64-bit long and is cut to INT32_MAX by the next test.
  if (overflow != 0) return overflow > 0 ? INT32_MAX : INT32_MIN;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string exceptionTypeName(PyObject* exception) {
  // tp_name may carry a module path, as in "package.module.MyError": the part after the last dot
  // is kept, and a name without a dot is returned whole.
  const std::string_view full = Py_TYPE(exception)->tp_name;
  const std::size_t dot = full.rfind('.');
  return std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
}

std::string exceptionText(PyObject* exception) {
  // This can run a __str__ written in Python, which may raise; that exception is dropped and the
  // text is empty. A result with lone surrogates also ends as empty text, through utf8.
  PyRef text(PyObject_Str(exception));
  if (!text) {
    PyErr_Clear();
    return {};
  }
  return utf8(text.get()).value_or(std::string());
}

std::optional<std::string> firstArgumentText(PyObject* exception) {
  PyObject* args = argumentsOf(exception);
  if (!args || PyTuple_GET_SIZE(args) < 1) return std::nullopt;
  PyObject* first = PyTuple_GET_ITEM(args, 0);
  if (PyUnicode_Check(first)) return utf8(first);
  // Bytes are copied as they stand, with embedded zeros and without a check that they are UTF-8,
  // so a caller cannot assume valid text.
  if (PyBytes_Check(first)) return std::string(PyBytes_AS_STRING(first), static_cast<std::size_t>(PyBytes_GET_SIZE(first)));
  return std::nullopt;
}

std::optional<SourceLocation> syntaxLocation(PyObject* exception) {
  // The exact type is compared, so an IndentationError, though a subclass of SyntaxError, gives
  // none.
  if (Py_TYPE(exception) != reinterpret_cast<PyTypeObject*>(PyExc_SyntaxError)) return std::nullopt;
  PyObject* args = argumentsOf(exception);
  if (!args || PyTuple_GET_SIZE(args) < 2) return std::nullopt;
  PyObject* place = PyTuple_GET_ITEM(args, 1);
  // Longer tuples pass, since newer Python versions append the end line and end column after the
  // source text.
  if (!PyTuple_Check(place) || PyTuple_GET_SIZE(place) < 4) return std::nullopt;
  PyObject* file = PyTuple_GET_ITEM(place, 0);
  PyObject* source = PyTuple_GET_ITEM(place, 3);
  if (!PyUnicode_Check(file) || !PyUnicode_Check(source)) return std::nullopt;
  const std::optional<std::int32_t> line = locationNumber(PyTuple_GET_ITEM(place, 1));
  const std::optional<std::int32_t> column = locationNumber(PyTuple_GET_ITEM(place, 2));
  std::optional<std::string> fileText = utf8(file);
  std::optional<std::string> sourceText = utf8(source);
  if (!line || !column || !fileText || !sourceText) return std::nullopt;
  SourceLocation location{std::move(*fileText), *line, *column, std::move(*sourceText)};
  // The order matters: "x = 1\r\n" loses its "\n" here and its "\r" on the next line. With the two
  // swapped, the "\r" would stay.
  if (location.text.ends_with('\n')) location.text.pop_back();
  if (location.text.ends_with('\r')) location.text.pop_back();
  return location;
}

}  // namespace tavlo_python
