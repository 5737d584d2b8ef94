// The conversions between Python values and the engine's numbers and texts.
#include "shells/player/python/number_conversions.h"

#include "script/values/value.h"

using tavlo_python::PyRef;

namespace python_binding {

namespace {

constexpr const char* kSmallIntOverflow = "small int overflow";

// Returns false so that a bool conversion can raise and return in one statement.
bool raiseSmallIntOverflow() {
  PyErr_SetString(PyExc_OverflowError, kSmallIntOverflow);
  return false;
}

}  // namespace

bool smallIntArgument(PyObject* argument, std::int64_t* value) {
  // PyLong_Check also accepts bool, a subclass of int, so True converts to 1. Floats are refused
  // rather than truncated.
  if (!PyLong_Check(argument)) {
    PyErr_Format(PyExc_TypeError, "can't convert %.100s to int", Py_TYPE(argument)->tp_name);
    return false;
  }
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(argument, &overflow);
  // An int too big for 64 bits sets overflow. The range is narrower than that: 2^62 fits in 64
  // bits but is refused, and 2^62 - 1 is the largest accepted.
  if (overflow != 0 || number < kSmallIntMin || number > kSmallIntMax) return raiseSmallIntOverflow();
  // -1 is both a valid value and the error return, so only a pending exception tells them apart.
  if (number == -1 && PyErr_Occurred()) return false;
  *value = number;
  return true;
}

bool numberArgument(PyObject* argument, double* value) {
  if (PyFloat_Check(argument)) {
    *value = PyFloat_AS_DOUBLE(argument);
    return true;
  }
  if (!PyLong_Check(argument)) {
    PyErr_Format(PyExc_TypeError, "can't convert %.100s to float", Py_TYPE(argument)->tp_name);
    return false;
  }
  // Ints pass the same range check as integer arguments; beyond 2^53 the cast to double may round
  // them.
  std::int64_t number = 0;
  if (!smallIntArgument(argument, &number)) return false;
  *value = static_cast<double>(number);
  return true;
}

bool float32Argument(PyObject* argument, float* value) {
  double number = 0;
  if (!numberArgument(argument, &number)) return false;
  *value = tavlo_script::to_float32(number);
  return true;
}

// The checked 64-bit value is cut to its low half and read as signed: 4294967295 becomes -1.
bool low32Argument(PyObject* argument, std::int32_t* value) {
  std::int64_t number = 0;
  if (!smallIntArgument(argument, &number)) return false;
  *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(number)));
  return true;
}

PyRef smallIntResult(std::int64_t value) {
  if (value < kSmallIntMin || value > kSmallIntMax) {
    raiseSmallIntOverflow();
    return PyRef();
  }
  return PyRef(PyLong_FromLongLong(value));
}

PyRef float32Result(float value) { return PyRef(PyFloat_FromDouble(tavlo_script::widen_float32(value))); }

PyRef engineText(std::string_view bytes) {
  // The "replace" handler lets damaged bytes through as replacement characters instead of raising.
  return PyRef(PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace"));
}

Engine* currentEngine() {
  if (!tv_current_engine) PyErr_SetString(PyExc_RuntimeError, "no engine is running");
  return tv_current_engine;
}

}  // namespace python_binding
