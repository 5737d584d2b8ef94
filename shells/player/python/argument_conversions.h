// The argument conversions the bindings share: pairs of floats or integers, colours
// in a strict and a lenient form, and texts. Each gives false with the exception
// pending when the value does not convert. Only tuples count as tuples: a list given
// where a tuple is named fails like any other object.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/python/python_api.h"

using TvRgba = std::array<float, 4>;

// A `Vector2`, or a tuple of exactly two numbers.
bool floatPairArgument(PyObject* value, float* x, float* y);

// A `Vector2i`, or a tuple of exactly two items: a float item truncated toward zero
// (saturating), any other read as an integer keeping its low 32 bits.
bool intPairArgument(PyObject* value, std::int32_t* x, std::int32_t* y);

// A `Color`, or a tuple of exactly four numbers.
bool strictColourArgument(PyObject* value, TvRgba* rgba);

// None (all 0), a `Color`, or any sequence: with three or more items r, g, b from the
// first three and a from the fourth (1 without one), with fewer all 0. Not a sequence:
// the runtime's TypeError.
bool lenientColourArgument(PyObject* value, TvRgba* rgba);

// A str's UTF-8 bytes, living as long as the value; TypeError "expected str" otherwise.
bool textArgumentOf(PyObject* value, std::string_view* text);

// A keyword argument's value (borrowed) from a call's keyword dict (null when none
// were given); null when the keyword was not given.
PyObject* keywordValue(PyObject* keywords, const char* name);

// A keyword's number as a float32 when given; false with the exception pending when
// it does not convert.
bool optionalFloatKeyword(PyObject* keywords, const char* name, std::optional<float>* value);

// A keyword's value when given and not None (borrowed); null otherwise.
PyObject* givenKeyword(PyObject* keywords, const char* name);

// Whether every keyword given (`keywords` may be null) is one of `known`; false with
// TypeError naming the first that is not, as the runtime words it.
bool knownKeywords(PyObject* keywords, std::span<const char* const> known, const char* function);

// The low bits of an int (or bool) of any size; false with TypeError for other kinds.
bool lowBitsArgument(PyObject* value, std::uint64_t* bits);

// The running game's name id for a text (fonts, sounds, music): the script runtime's
// interned id, as the engine resolves it. False with the exception pending.
bool internedName(std::string_view text, std::uint32_t* id);

// The engine's 16.16 fixed-point one.
inline constexpr double kFixedOne = 65536.0;

// Whether an engine text is the name.
inline bool named(const char* text, const char* name) { return text && std::strcmp(text, name) == 0; }

// Raises the exception; null, as a function returning an object gives with it pending.
inline PyObject* raise(PyObject* type, const std::string& message) {
  PyErr_SetString(type, message.c_str());
  return nullptr;
}

// Raises the exception; -1, as a setter or an int slot gives with it pending.
inline int failWithStatus(PyObject* type, const char* message) {
  PyErr_SetString(type, message);
  return -1;
}

// The setter of an attribute that cannot be set.
inline int readOnly(PyObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_ValueError, "read-only");
  return -1;
}

// Names the class itself answers: its methods and the runtime's own attributes.
inline bool classAnswers(PyObject* self, PyObject* name) { return _PyType_Lookup(Py_TYPE(self), name) != nullptr; }
