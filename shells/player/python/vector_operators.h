// What the vector classes' shared code and their two operator families share: each
// family's number slots (only the operators it supports), the component count of an
// instance, and the one way both families combine components. Included by the vector
// files only.
#pragma once

#include <algorithm>
#include <span>
#include <type_traits>

#include "platform/python/python_api.h"
#include "shells/player/python/vector_classes.h"

// `+`, `-`, `+=`, `-=` between instances of one class, `*`, `/`, `*=`, `/=` by a
// number, unary minus; float32 arithmetic.
extern PyNumberMethods floatVectorOperators;
// `+`, `-`, `+=`, `-=` between instances of one class, `*`, `//`, `*=`, `//=` by an
// int, unary minus; wrapping 32-bit arithmetic.
extern PyNumberMethods intVectorOperators;

// The number of components of an instance of one of the seven classes.
int vectorComponentCount(PyObject* vector);

// The record of an instance of the family whose slots are `operators`; null for any
// other object (a number on the left of an operator comes here too).
template <typename Object>
Object* familyMember(PyObject* object, const PyNumberMethods& operators) {
  return Py_TYPE(object)->tp_as_number == &operators ? reinterpret_cast<Object*>(object) : nullptr;
}

// Components computed from the left operand's (and the right's, or a scalar) by
// `operation`: written into the left operand in place, or into one new object of its
// class. Answers NotImplemented when `left` is not of the family, so that the
// runtime raises its own TypeError.
template <typename Object, typename Right, typename Operation>
PyObject* combineComponents(PyObject* left, const PyNumberMethods& operators, bool inPlace, Right right,
                            Operation operation) {
  Object* target = familyMember<Object>(left, operators);
  if (!target) Py_RETURN_NOTIMPLEMENTED;
  using Component = std::remove_reference_t<decltype(target->components[0])>;
  const int count = vectorComponentCount(left);
  Component result[kMostVectorComponents] = {};
  for (int i = 0; i < count; ++i) result[i] = operation(target->components[i], right(i));
  if (inPlace) {
    std::copy(result, result + count, target->components);
    return Py_NewRef(left);
  }
  const std::span<const Component> made(result, static_cast<std::size_t>(count));
  if constexpr (std::is_same_v<Component, float>) {
    return newFloatVector(*vectorClassOf(left), made).release();
  } else {
    return newIntVector(*vectorClassOf(left), made).release();
  }
}
