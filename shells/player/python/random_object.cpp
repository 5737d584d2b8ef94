// `random.seed`, `random.random`, `random.randint` and `random.choice`.
#include "shells/player/python/random_object.h"

#include <cstdint>

#include "engine/random_generator.h"
#include "platform/python/static_types.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// The generator the module's functions share; the runtime resets it for each game.
TvRandomState generator;

// A negative seed wraps to a large unsigned value, so seed(-1) is valid and differs from seed(1).
// A refused argument returns before the assignment and leaves the running sequence as it was.
PyObject* seed(PyObject*, PyObject* argument) {
  std::int64_t n = 0;
  if (!python_binding::smallIntArgument(argument, &n)) return nullptr;
  generator = tvRandomSeeded(static_cast<std::uint64_t>(n));
  Py_RETURN_NONE;
}

PyObject* random(PyObject*, PyObject*) {
  return python_binding::float32Result(tvRandomUnitFloat32(tvRandomStep(generator))).release();
}

// Both ends are included: randint(1, 6) has a count of 6, draws 0 to 5 and adds a, giving 1 to 6.
// With a equal to b the count is 1 and the result is a.
PyObject* randint(PyObject*, PyObject* args) {
  PyObject* first = nullptr;
  PyObject* second = nullptr;
  if (!PyArg_UnpackTuple(args, "randint", 2, 2, &first, &second)) return nullptr;
  std::int64_t a = 0;
  std::int64_t b = 0;
  if (!python_binding::smallIntArgument(first, &a) || !python_binding::smallIntArgument(second, &b)) return nullptr;
  // Must come before the count: a negative difference cast to unsigned would become a huge number.
  if (b < a) {
    PyErr_SetString(PyExc_ValueError, "randint(a, b): a must be <= b");
    return nullptr;
  }
  // Small ints keep b - a + 1 well inside 64 bits.
  const std::uint64_t count = static_cast<std::uint64_t>(b - a) + 1;
  if (count > kTvRandomWidestCount) {
    PyErr_SetString(PyExc_ValueError, "randint(a, b): the range is too wide (at most 2**32 values)");
    return nullptr;
  }
  return python_binding::smallIntResult(a + tvRandomBelow(generator, count)).release();
}

// Works on anything with a length and integer indexing, not just lists and tuples.
PyObject* choice(PyObject*, PyObject* sequence) {
  const Py_ssize_t length = PyObject_Length(sequence);
  if (length < 0) return nullptr;
  // An empty sequence stops here, so tvRandomBelow is not asked for a number below 0.
  if (length == 0) {
    PyErr_SetNone(PyExc_IndexError);
    return nullptr;
  }
  if (static_cast<std::uint64_t>(length) > kTvRandomWidestCount) {
    PyErr_SetString(PyExc_ValueError, "choice(seq): the sequence is too long (at most 2**32 - 1 items)");
    return nullptr;
  }
  PyRef index(PyLong_FromUnsignedLong(tvRandomBelow(generator, static_cast<std::uint64_t>(length))));
  if (!index) return nullptr;
  // GetItem returns a new reference, which passes straight to the caller.
  return PyObject_GetItem(sequence, index.get());
}

PyMethodDef randomMethods[] = {
    {"seed", seed, METH_O, nullptr},
    {"random", random, METH_NOARGS, nullptr},
    {"randint", randint, METH_VARARGS, nullptr},
    {"choice", choice, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The methods are set before the type is readied, since readying is what copies them into the
// type's dict.
PyTypeObject randomType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Random", sizeof(PyObject));
  type.tp_methods = randomMethods;
  return type;
}();

}  // namespace

// A game that does not call `seed` therefore starts from the same state as any other such game.
void resetRandomGenerator() { generator = TvRandomState{}; }

PyObject* randomObject() {
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(randomType, &instance);
}
