// The vector classes' table of shapes and what both families do alike: construction,
// component attributes, the printed form, equality, identity hashing and `Vector2`
// iteration, written once over the component type.
#include "shells/player/python/vector_classes.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/python/static_types.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_operators.h"

using tavlo_python::PyRef;

namespace {

// Six decimals, as C's "%f".
constexpr int kPrintedDecimals = 6;
// Alpha of a colour made from three numbers.
constexpr float kOpaque = 1.0f;

// The class name is turned into its string, and the trailing arguments become the list of
// component names, whose number must match COUNT.
#define TAVLO_VECTOR_SHAPE(NAME, COUNT, INTEGER, ITERABLE, FEWEST, ...) \
  {#NAME, COUNT, {__VA_ARGS__}, INTEGER, ITERABLE, FEWEST}
// The position of a row is its VectorClass number, since `vectorShape` indexes the table with it;
// reordering one without the other would give classes the wrong shape. Only Color accepts fewer
// arguments than it has components, and only Vector2 can be iterated.
constexpr VectorShape kShapes[kVectorClassCount] = {
    TAVLO_VECTOR_SHAPE(Color, 4, false, false, 3, "r", "g", "b", "a"),
    TAVLO_VECTOR_SHAPE(Vector2, 2, false, true, 2, "x", "y"),
    TAVLO_VECTOR_SHAPE(Vector2i, 2, true, false, 2, "x", "y"),
    TAVLO_VECTOR_SHAPE(Vector3, 3, false, false, 3, "x", "y", "z"),
    TAVLO_VECTOR_SHAPE(Vector3i, 3, true, false, 3, "x", "y", "z"),
    TAVLO_VECTOR_SHAPE(Vector4, 4, false, false, 4, "x", "y", "z", "w"),
    TAVLO_VECTOR_SHAPE(Vector4i, 4, true, false, 4, "x", "y", "z", "w"),
};
#undef TAVLO_VECTOR_SHAPE

// The module's name before each class name, as CPython names static types.
std::string qualifiedNames[kVectorClassCount];
// Filled in by `vectorType` on its first call. The address of an entry identifies its class, so
// the records must stay where they are.
PyTypeObject classTypes[kVectorClassCount];

// Compares addresses, so only the exact type matches, and the position found is the class number.
std::optional<VectorClass> classOfType(const PyTypeObject* type) {
  for (int i = 0; i < kVectorClassCount; ++i) {
    if (type == &classTypes[i]) return static_cast<VectorClass>(i);
  }
  return std::nullopt;
}

// The object must already be known to belong to one of these classes, because the lookup result is
// used without a check. The type slots meet this, as Python calls them with their own instances.
const VectorShape& vectorShapeOf(PyObject* vector) { return vectorShape(*classOfType(Py_TYPE(vector))); }

// Gives the position in the component array, or -1 for a name that is no component or no string.
// For Vector4, "w" gives 3.
int componentIndex(const VectorShape& shape, PyObject* name) {
  if (!PyUnicode_Check(name)) return -1;
  for (int i = 0; i < shape.components; ++i) {
    if (PyUnicode_CompareWithASCIIString(name, shape.componentNames[i]) == 0) return i;
  }
  return -1;
}

// What differs between the families outside their operators.
template <typename Component>
struct Family;

// Numbers pass through single precision on the way in and out, by the shared conversion helpers.
template <>
struct Family<float> {
  using Object = FloatVectorObject;
  static bool convert(PyObject* value, float* out) { return python_binding::float32Argument(value, out); }
  static PyRef read(float component) { return python_binding::float32Result(component); }
  static bool print(std::string& out, float component) {
    // The runtime's own formatting: the same in every locale.
    char* text = PyOS_double_to_string(component, 'f', kPrintedDecimals, 0, nullptr);
    if (!text) return false;
    out += text;
    PyMem_Free(text);
    return true;
  }
};

// Integers keep their low 32 bits, so 2**32 - 1 is stored as -1.
template <>
struct Family<std::int32_t> {
  using Object = IntVectorObject;
  static bool convert(PyObject* value, std::int32_t* out) { return python_binding::low32Argument(value, out); }
  static PyRef read(std::int32_t component) { return PyRef(PyLong_FromLong(component)); }
  static bool print(std::string& out, std::int32_t component) {
    out += std::to_string(component);
    return true;
  }
};

// The cast is unchecked: the caller must pick the component type that matches the object's class.
template <typename Component>
Component* componentsOf(PyObject* vector) {
  return reinterpret_cast<typename Family<Component>::Object*>(vector)->components;
}

template <typename Component>
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  const VectorShape& shape = vectorShape(*classOfType(type));
  if (keywords && PyDict_GET_SIZE(keywords) > 0) {
    PyErr_Format(PyExc_TypeError, "%s() takes no keyword arguments", shape.name);
    return nullptr;
  }
  const Py_ssize_t given = PyTuple_GET_SIZE(args);
  // For every class but Color both limits are equal, which also decides between the "exactly"
  // message and the "3 or 4" one.
  if (given < shape.fewestArguments || given > shape.components) {
    if (shape.fewestArguments == shape.components) {
      PyErr_Format(PyExc_TypeError, "%s() takes exactly %d arguments (%zd given)", shape.name, shape.components, given);
    } else {
      PyErr_Format(PyExc_TypeError, "%s() takes %d or %d arguments (%zd given)", shape.name, shape.fewestArguments,
                   shape.components, given);
    }
    return nullptr;
  }
  // Arguments are converted into this local array before any object exists, so a failed conversion
  // has nothing to undo. For Color(1, 0.5, 0), the fourth slot is first set to 1 and the other
  // three are then converted, giving (1, 0.5, 0, 1).
  Component components[kMostVectorComponents] = {};
  // Only a colour has fewer arguments than components: its alpha.
  for (int i = static_cast<int>(given); i < shape.components; ++i) components[i] = static_cast<Component>(kOpaque);
  for (Py_ssize_t i = 0; i < given; ++i) {
    if (!Family<Component>::convert(PyTuple_GET_ITEM(args, i), &components[i])) return nullptr;
  }
  PyObject* made = PyType_GenericAlloc(type, 0);
  if (!made) return nullptr;
  // Copies only as many numbers as the class has, since the object is allocated with room for no
  // more.
  std::copy(components, components + shape.components, componentsOf<Component>(made));
  return made;
}

template <typename Component>
PyObject* getAttribute(PyObject* self, PyObject* name) {
  const int index = componentIndex(vectorShapeOf(self), name);
  // Methods and built-in attributes such as `__class__` are found here.
  if (index < 0) return PyObject_GenericGetAttr(self, name);
  return Family<Component>::read(componentsOf<Component>(self)[index]).release();
}

// A name that is no component takes the value as a component would, then keeps nothing.
template <typename Component>
int setAttribute(PyObject* self, PyObject* name, PyObject* value) {
  const VectorShape& shape = vectorShapeOf(self);
  // A null value means deletion, which is refused for every name, component or not.
  if (!value) {
    PyErr_Format(PyExc_AttributeError, "cannot delete attribute '%U' of '%s' object", name, shape.name);
    return -1;
  }
  Component converted{};
  // The value is converted before the name is looked at, so a bad value raises even for an unknown
  // name, and a failed conversion leaves the old component in place.
  if (!Family<Component>::convert(value, &converted)) return -1;
  const int index = componentIndex(shape, name);
  if (index >= 0) componentsOf<Component>(self)[index] = converted;
  return 0;
}

template <typename Component>
PyObject* represent(PyObject* self) {
  const VectorShape& shape = vectorShapeOf(self);
  std::string text = std::string(shape.name) + "(";
  for (int i = 0; i < shape.components; ++i) {
    if (i > 0) text += ", ";
    if (!Family<Component>::print(text, componentsOf<Component>(self)[i])) return nullptr;
  }
  text += ")";
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// Only == and != : an object of another class is never equal, and NaN never equals itself.
template <typename Component>
PyObject* compare(PyObject* self, PyObject* other, int operation) {
  // NotImplemented lets Python try the other operand and then raise its own TypeError for `<` and
  // the like.
  if (operation != Py_EQ && operation != Py_NE) Py_RETURN_NOTIMPLEMENTED;
  // Comparing the types first stops the loop before it casts an object of another class.
  bool equal = Py_TYPE(self) == Py_TYPE(other);
  const int count = vectorShapeOf(self).components;
  for (int i = 0; equal && i < count; ++i) equal = componentsOf<Component>(self)[i] == componentsOf<Component>(other)[i];
  // Turns the result round for `!=`: unequal vectors give false == false, which is True.
  return PyBool_FromLong(equal == (operation == Py_EQ));
}

// By identity, so that vectors can be set members and dict keys although they compare by value.
Py_hash_t identityHash(PyObject* self) { return PyBaseObject_Type.tp_hash(self); }

PyObject* iterate(PyObject* self) {
  // Reads two floats without checking, which holds because only Vector2 is given this slot.
  const float* components = componentsOf<float>(self);
  PyRef x = python_binding::float32Result(components[0]);
  PyRef y = python_binding::float32Result(components[1]);
  if (!x || !y) return nullptr;
  PyRef pair(PyTuple_Pack(2, x.get(), y.get()));
  // The iterator belongs to a tuple of the two values and keeps it alive after `pair` lets go. It
  // is a snapshot: changing the vector during the loop does not alter what is still to come.
  return pair ? PyObject_GetIter(pair.get()) : nullptr;
}

template <typename Component>
PyTypeObject classRecord(int index) {
  const VectorShape& shape = kShapes[index];
  using Object = typename Family<Component>::Object;
  // The object size covers just the components of this shape: two of four bytes each add 8 bytes
  // after the offset. Code must never touch an index beyond the shape's count. The type keeps the
  // name's pointer, so the string must outlive it unchanged.
  PyTypeObject type = tavlo_python::staticTypeRecord(
      qualifiedNames[index].c_str(),
      static_cast<Py_ssize_t>(offsetof(Object, components) + sizeof(Component) * static_cast<std::size_t>(shape.components)));
  type.tp_new = construct<Component>;
  type.tp_getattro = getAttribute<Component>;
  type.tp_setattro = setAttribute<Component>;
  type.tp_repr = represent<Component>;
  type.tp_richcompare = compare<Component>;
  type.tp_hash = identityHash;
  type.tp_as_number = shape.integer ? &intVectorOperators : &floatVectorOperators;
  // Classes left without this slot are refused by Python when a script unpacks or loops over them.
  if (shape.iterable) type.tp_iter = iterate;
  return type;
}

template <typename Component>
PyRef newVector(VectorClass vectorClass, std::span<const Component> components) {
  // Going through `vectorType` ensures that the record is filled and ready before anything is
  // allocated from it.
  PyTypeObject* type = vectorType(vectorClass);
  if (!type) return PyRef();
  PyRef made(PyType_GenericAlloc(type, 0));
  if (!made) return made;
  // Surplus numbers are dropped, and missing ones stay at the zero that the allocation gives. A
  // Color made here from three numbers therefore has alpha 0, unlike one constructed by a script,
  // which gets 1.
  const std::size_t count = std::min(components.size(), static_cast<std::size_t>(vectorShape(vectorClass).components));
  std::copy(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(count), componentsOf<Component>(made.get()));
  return made;
}

}  // namespace

const VectorShape& vectorShape(VectorClass vectorClass) { return kShapes[static_cast<int>(vectorClass)]; }

PyTypeObject* vectorType(VectorClass vectorClass) {
  static bool filled = false;
  // All the records are written once, on the first request for any class. Writing them again would
  // overwrite types that Python has already made ready and that live objects point to.
  if (!filled) {
    for (int i = 0; i < kVectorClassCount; ++i) {
      // The name must be stored first, because the record built on the next line takes a pointer
      // to its characters.
      qualifiedNames[i] = std::string("tavlo.") + kShapes[i].name;
      classTypes[i] = kShapes[i].integer ? classRecord<std::int32_t>(i) : classRecord<float>(i);
    }
    filled = true;
  }
  PyTypeObject& type = classTypes[static_cast<int>(vectorClass)];
  // Only the requested type is made ready; if that fails, callers get null and must pass the
  // failure on.
  return tavlo_python::readyStaticType(type) ? &type : nullptr;
}

// Accepts any object and gives no value for one outside these classes, so it is the check to make
// before the count below.
std::optional<VectorClass> vectorClassOf(PyObject* object) { return classOfType(Py_TYPE(object)); }

int vectorComponentCount(PyObject* vector) { return vectorShapeOf(vector).components; }

// The class must be one of the float family, since the numbers are written as floats whatever its
// shape says.
PyRef newFloatVector(VectorClass vectorClass, std::span<const float> components) {
  return newVector<float>(vectorClass, components);
}

// Likewise, this needs an integer class.
PyRef newIntVector(VectorClass vectorClass, std::span<const std::int32_t> components) {
  return newVector<std::int32_t>(vectorClass, components);
}
