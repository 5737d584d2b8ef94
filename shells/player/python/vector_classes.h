// The seven value classes of the `tavlo` module: `Vector2`, `Vector3`, `Vector4` and
// `Color` of float32 components, `Vector2i`, `Vector3i` and `Vector4i` of 32-bit
// integers. Each family is one implementation over a shape (component count and
// names); instances are mutable records that other bindings read and write directly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/python/python_api.h"

// In the order of the module's table.
enum class VectorClass : std::uint8_t { Color, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i };
inline constexpr int kVectorClassCount = 7;
inline constexpr int kMostVectorComponents = 4;

struct VectorShape {
  const char* name;  // the class name, also the printed form's prefix
  int components;
  const char* componentNames[kMostVectorComponents];
  bool integer;  // int32 components, else float32
  bool iterable;
  int fewestArguments;  // the constructor's least count; a colour's alpha may be left out
};

const VectorShape& vectorShape(VectorClass vectorClass);

// An instance's record: the object header, then its components and nothing else
// (the allocation ends after the class's last component).
struct FloatVectorObject {
  PyObject_HEAD
  float components[kMostVectorComponents];
};
struct IntVectorObject {
  PyObject_HEAD
  std::int32_t components[kMostVectorComponents];
};

// The class object, readied on first use; null with the exception pending when
// CPython refused it.
PyTypeObject* vectorType(VectorClass vectorClass);

// The class of an instance of one of the seven (never a subclass: there are none).
std::optional<VectorClass> vectorClassOf(PyObject* object);

// New instances holding `components` (as many as the class has); null with the
// exception pending on failure.
tavlo_python::PyRef newFloatVector(VectorClass vectorClass, std::span<const float> components);
tavlo_python::PyRef newIntVector(VectorClass vectorClass, std::span<const std::int32_t> components);
