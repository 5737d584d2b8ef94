// The operators of `Vector2`, `Vector3`, `Vector4` and `Color`: componentwise sums
// between instances of one class and scaling by a number, in float32 as the engine
// stores them. Every other pairing answers NotImplemented, so the runtime raises its
// own TypeError (a number on the left included: CPython hands it to these slots too).
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_operators.h"

namespace {

// 1 for a scalar (an int or a float, never a bool), 0 for anything else, -1 with the
// exception pending when the int is out of range.
int scalar(PyObject* object, float* value) {
  if (PyBool_Check(object) || !(PyLong_Check(object) || PyFloat_Check(object))) return 0;
  return python_binding::float32Argument(object, value) ? 1 : -1;
}

template <typename Operation>
PyObject* componentwise(PyObject* left, PyObject* right, bool inPlace, Operation operation) {
  if (Py_TYPE(left) != Py_TYPE(right)) Py_RETURN_NOTIMPLEMENTED;
  const float* other = reinterpret_cast<FloatVectorObject*>(right)->components;
  return combineComponents<FloatVectorObject>(left, floatVectorOperators, inPlace,
                                              [other](int i) { return other[i]; }, operation);
}

template <typename Operation>
PyObject* scaled(PyObject* left, PyObject* right, bool inPlace, Operation operation) {
  float s = 0;
  const int kind = familyMember<FloatVectorObject>(left, floatVectorOperators) ? scalar(right, &s) : 0;
  if (kind < 0) return nullptr;
  if (kind == 0) Py_RETURN_NOTIMPLEMENTED;
  return combineComponents<FloatVectorObject>(left, floatVectorOperators, inPlace, [s](int) { return s; }, operation);
}

float plus(float a, float b) { return a + b; }
float minus(float a, float b) { return a - b; }
float times(float a, float b) { return a * b; }
float over(float a, float b) { return a / b; }

PyObject* add(PyObject* a, PyObject* b) { return componentwise(a, b, false, plus); }
PyObject* subtract(PyObject* a, PyObject* b) { return componentwise(a, b, false, minus); }
PyObject* addInPlace(PyObject* a, PyObject* b) { return componentwise(a, b, true, plus); }
PyObject* subtractInPlace(PyObject* a, PyObject* b) { return componentwise(a, b, true, minus); }
PyObject* multiply(PyObject* a, PyObject* b) { return scaled(a, b, false, times); }
PyObject* multiplyInPlace(PyObject* a, PyObject* b) { return scaled(a, b, true, times); }
// Division by zero gives IEEE infinities or NaN.
PyObject* divide(PyObject* a, PyObject* b) { return scaled(a, b, false, over); }

PyObject* divideInPlace(PyObject* a, PyObject* b) {
  float s = 0;
  // A zero divisor refuses before anything changes; a NaN divisor is allowed.
  if (familyMember<FloatVectorObject>(a, floatVectorOperators) && scalar(b, &s) == 1 && s == 0.0f) {
    PyErr_SetString(PyExc_ValueError, "division by zero");
    return nullptr;
  }
  return scaled(a, b, true, over);
}

// 0 becomes -0.
PyObject* negative(PyObject* self) {
  return combineComponents<FloatVectorObject>(self, floatVectorOperators, false, [](int) { return 0.0f; },
                                              [](float a, float) { return -a; });
}

PyNumberMethods makeOperators() {
  PyNumberMethods methods{};
  methods.nb_add = add;
  methods.nb_subtract = subtract;
  methods.nb_multiply = multiply;
  methods.nb_negative = negative;
  methods.nb_inplace_add = addInPlace;
  methods.nb_inplace_subtract = subtractInPlace;
  methods.nb_inplace_multiply = multiplyInPlace;
  methods.nb_true_divide = divide;
  methods.nb_inplace_true_divide = divideInPlace;
  return methods;
}

}  // namespace

PyNumberMethods floatVectorOperators = makeOperators();
