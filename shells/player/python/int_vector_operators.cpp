// The operators of `Vector2i`, `Vector3i` and `Vector4i`: componentwise sums between
// instances of one class, scaling by an int and division truncated toward zero, all
// wrapping in 32 bits. Every other pairing answers NotImplemented, so the runtime
// raises its own TypeError (a number on the left included).
#include <cstdint>

#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_operators.h"

namespace {

// 1 for a scalar (an int, never a bool), 0 for anything else, -1 with the exception
// pending when it is out of range.
int intScalar(PyObject* object, std::int64_t* value) {
  if (PyBool_Check(object) || !PyLong_Check(object)) return 0;
  return python_binding::smallIntArgument(object, value) ? 1 : -1;
}

// The low 32 bits, as the components keep them.
std::int32_t low32(std::uint64_t bits) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
std::uint32_t bitsOf(std::int32_t component) { return static_cast<std::uint32_t>(component); }

template <typename Operation>
PyObject* intComponentwise(PyObject* left, PyObject* right, bool inPlace, Operation operation) {
  if (Py_TYPE(left) != Py_TYPE(right)) Py_RETURN_NOTIMPLEMENTED;
  const std::int32_t* other = reinterpret_cast<IntVectorObject*>(right)->components;
  return combineComponents<IntVectorObject>(left, intVectorOperators, inPlace,
                                            [other](int i) { return other[i]; }, operation);
}

template <typename Operation>
PyObject* intScaled(PyObject* left, PyObject* right, bool inPlace, Operation operation) {
  std::int64_t n = 0;
  const int kind = familyMember<IntVectorObject>(left, intVectorOperators) ? intScalar(right, &n) : 0;
  if (kind < 0) return nullptr;
  if (kind == 0) Py_RETURN_NOTIMPLEMENTED;
  return combineComponents<IntVectorObject>(left, intVectorOperators, inPlace, [n](int) { return n; }, operation);
}

std::int32_t intPlus(std::int32_t a, std::int32_t b) { return low32(bitsOf(a) + bitsOf(b)); }
std::int32_t intMinus(std::int32_t a, std::int32_t b) { return low32(bitsOf(a) - bitsOf(b)); }
std::int32_t intTimes(std::int32_t a, std::int64_t n) { return low32(bitsOf(a) * static_cast<std::uint32_t>(n)); }
// In 64 bits, so -2147483648 // -1 gives 2^31, whose low 32 bits are -2147483648
// again, where the 32-bit machine division would trap.
std::int32_t intOver(std::int32_t a, std::int64_t n) { return low32(static_cast<std::uint64_t>(std::int64_t{a} / n)); }

PyObject* intAdd(PyObject* a, PyObject* b) { return intComponentwise(a, b, false, intPlus); }
PyObject* intSubtract(PyObject* a, PyObject* b) { return intComponentwise(a, b, false, intMinus); }
PyObject* intAddInPlace(PyObject* a, PyObject* b) { return intComponentwise(a, b, true, intPlus); }
PyObject* intSubtractInPlace(PyObject* a, PyObject* b) { return intComponentwise(a, b, true, intMinus); }
PyObject* intMultiply(PyObject* a, PyObject* b) { return intScaled(a, b, false, intTimes); }
PyObject* intMultiplyInPlace(PyObject* a, PyObject* b) { return intScaled(a, b, true, intTimes); }

// A zero divisor refuses before anything changes.
PyObject* intFloorDivide(PyObject* a, PyObject* b, bool inPlace) {
  std::int64_t n = 0;
  if (familyMember<IntVectorObject>(a, intVectorOperators) && intScalar(b, &n) == 1 && n == 0) {
    PyErr_SetString(PyExc_ValueError, "division by zero");
    return nullptr;
  }
  return intScaled(a, b, inPlace, intOver);
}
PyObject* intDivide(PyObject* a, PyObject* b) { return intFloorDivide(a, b, false); }
PyObject* intDivideInPlace(PyObject* a, PyObject* b) { return intFloorDivide(a, b, true); }

// -2147483648 stays -2147483648.
PyObject* intNegative(PyObject* self) {
  return combineComponents<IntVectorObject>(self, intVectorOperators, false, [](int) { return std::int32_t{0}; },
                                            [](std::int32_t a, std::int32_t) { return low32(0u - bitsOf(a)); });
}

PyNumberMethods makeIntOperators() {
  PyNumberMethods methods{};
  methods.nb_add = intAdd;
  methods.nb_subtract = intSubtract;
  methods.nb_multiply = intMultiply;
  methods.nb_negative = intNegative;
  methods.nb_inplace_add = intAddInPlace;
  methods.nb_inplace_subtract = intSubtractInPlace;
  methods.nb_inplace_multiply = intMultiplyInPlace;
  methods.nb_floor_divide = intDivide;
  methods.nb_inplace_floor_divide = intDivideInPlace;
  return methods;
}

}  // namespace

PyNumberMethods intVectorOperators = makeIntOperators();
