// Reading pairs, colours and texts out of script values.
#include "shells/player/python/argument_conversions.h"

#include "engine/engine.h"
#include "engine/saturating.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_classes.h"

using tavlo_python::PyRef;

namespace {

bool isClass(PyObject* value, VectorClass vectorClass) { return vectorClassOf(value) == vectorClass; }

// Reads the object's memory without checking its type, so callers test isClass first. The pointer
// is into the object itself and lasts only as long as it does.
const float* floatComponents(PyObject* value) { return reinterpret_cast<FloatVectorObject*>(value)->components; }

bool fail(PyObject* type, const char* message) {
  PyErr_SetString(type, message);
  return false;
}

// Floats are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, while everything else goes through
// the integer conversion with its own errors.
bool intItem(PyObject* item, std::int32_t* value) {
  if (PyFloat_Check(item)) {
    *value = tvToInt32Truncated(PyFloat_AS_DOUBLE(item));
    return true;
  }
  return python_binding::low32Argument(item, value);
}

bool floatItem(PyObject* sequence, Py_ssize_t index, float* value) {
  // PySequence_GetItem gives a new reference, which PyRef releases on every way out. When it gives
  // null, the sequence's own exception stays pending and the conversion is skipped.
  PyRef item(PySequence_GetItem(sequence, index));
  return item && python_binding::float32Argument(item.get(), value);
}

}  // namespace

bool floatPairArgument(PyObject* value, float* x, float* y) {
  if (isClass(value, VectorClass::Vector2)) {
    *x = floatComponents(value)[0];
    *y = floatComponents(value)[1];
    return true;
  }
  if (!PyTuple_Check(value)) return fail(PyExc_TypeError, "expected a Vector2 or float2 tuple");
  if (PyTuple_GET_SIZE(value) != 2) return fail(PyExc_ValueError, "must be a tuple of 2 floats");
  // The first number is already stored when the second fails, so callers may use x and y only
  // after true.
  return python_binding::float32Argument(PyTuple_GET_ITEM(value, 0), x) &&
         python_binding::float32Argument(PyTuple_GET_ITEM(value, 1), y);
}

bool intPairArgument(PyObject* value, std::int32_t* x, std::int32_t* y) {
  if (isClass(value, VectorClass::Vector2i)) {
    const std::int32_t* components = reinterpret_cast<IntVectorObject*>(value)->components;
    *x = components[0];
    *y = components[1];
    return true;
  }
  if (!PyTuple_Check(value)) return fail(PyExc_TypeError, "expected a Vector2i or int2 tuple");
  if (PyTuple_GET_SIZE(value) != 2) return fail(PyExc_ValueError, "must be a tuple of 2 integers");
  return intItem(PyTuple_GET_ITEM(value, 0), x) && intItem(PyTuple_GET_ITEM(value, 1), y);
}

bool strictColourArgument(PyObject* value, TvRgba* rgba) {
  if (isClass(value, VectorClass::Color)) {
    std::copy(floatComponents(value), floatComponents(value) + 4, rgba->begin());
    return true;
  }
  if (!PyTuple_Check(value)) return fail(PyExc_TypeError, "expected a Color or float4 tuple");
  if (PyTuple_GET_SIZE(value) != 4) return fail(PyExc_ValueError, "must be a 4-tuple of floats");
  // Components go straight into the caller's colour, so a failure part way leaves the earlier ones
  // changed.
  for (Py_ssize_t i = 0; i < 4; ++i) {
    if (!python_binding::float32Argument(PyTuple_GET_ITEM(value, i), &(*rgba)[static_cast<std::size_t>(i)])) {
      return false;
    }
  }
  return true;
}

bool lenientColourArgument(PyObject* value, TvRgba* rgba) {
  *rgba = {0, 0, 0, 0};
  if (value == Py_None) return true;
  if (isClass(value, VectorClass::Color)) {
    std::copy(floatComponents(value), floatComponents(value) + 4, rgba->begin());
    return true;
  }
  // A value that is no sequence gives -1 here with the TypeError already set, which is why the
  // next line returns without raising one.
  const Py_ssize_t length = PySequence_Size(value);
  if (length < 0) return false;
  if (length < 3) return true;
  // Items are gathered apart from the result, so a failing item leaves the caller's colour all 0.
  // Alpha starts at 1: (1, 0.5, 0) gives 1, 0.5, 0, 1, while (1, 0.5) has returned above with all
  // 0. Items after the fourth are not read.
  TvRgba read = {0, 0, 0, 1};
  for (Py_ssize_t i = 0; i < std::min<Py_ssize_t>(length, 4); ++i) {
    if (!floatItem(value, i, &read[static_cast<std::size_t>(i)])) return false;
  }
  *rgba = read;
  return true;
}

bool textArgumentOf(PyObject* value, std::string_view* text) {
  if (!PyUnicode_Check(value)) return fail(PyExc_TypeError, "expected str");
  Py_ssize_t size = 0;
  // The str keeps this UTF-8 form itself, so nothing is freed here. Taking the size keeps text
  // after an embedded NUL, and a str with a lone surrogate fails with the encoding error pending.
  const char* bytes = PyUnicode_AsUTF8AndSize(value, &size);
  if (!bytes) return false;
  *text = std::string_view(bytes, static_cast<std::size_t>(size));
  return true;
}

PyObject* keywordValue(PyObject* keywords, const char* name) {
  return keywords ? PyDict_GetItemString(keywords, name) : nullptr;
}

bool optionalFloatKeyword(PyObject* keywords, const char* name, std::optional<float>* value) {
  PyObject* given = keywordValue(keywords, name);
  // Only a missing keyword leaves the value untouched; an explicit None goes on to the number
  // conversion, unlike with givenKeyword.
  if (!given) return true;
  float number = 0;
  if (!python_binding::float32Argument(given, &number)) return false;
  *value = number;
  return true;
}

PyObject* givenKeyword(PyObject* keywords, const char* name) {
  PyObject* value = keywordValue(keywords, name);
  return value == Py_None ? nullptr : value;
}

bool knownKeywords(PyObject* keywords, std::span<const char* const> known, const char* function) {
  if (!keywords) return true;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  for (Py_ssize_t position = 0; PyDict_Next(keywords, &position, &key, &value);) {
    bool found = false;
    for (const char* name : known) found = found || PyUnicode_CompareWithASCIIString(key, name) == 0;
    if (!found) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function, key);
      return false;
    }
  }
  return true;
}

bool lowBitsArgument(PyObject* value, std::uint64_t* bits) {
  if (!PyLong_Check(value)) {
    PyErr_Format(PyExc_TypeError, "can't convert %.100s to int", Py_TYPE(value)->tp_name);
    return false;
  }
  *bits = PyLong_AsUnsignedLongLongMask(value);
  return !PyErr_Occurred();
}

bool internedName(std::string_view text, std::uint32_t* id) {
  Engine* engine = python_binding::currentEngine();
  if (!engine) return false;
  ScriptRuntime* runtime = engine->scriptRuntime();
  if (!runtime) {
    PyErr_SetString(PyExc_RuntimeError, "no script runtime is running");
    return false;
  }
  *id = static_cast<std::uint32_t>(runtime->internString(text));
  return true;
}
