// The number and text conversions every binding uses, so both script runtimes hand
// the engine the same values: integers within the small-int range, floats rounded to
// float32 going in and widened to their shortest decimal coming out, engine texts
// decoded leniently, and the current engine or a clear error.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "platform/python/python_api.h"

namespace python_binding {

// The integers a binding takes or gives: what the other runtime's small ints hold.
constexpr std::int64_t kSmallIntMin = -(std::int64_t{1} << 62);
constexpr std::int64_t kSmallIntMax = (std::int64_t{1} << 62) - 1;

// An int (or bool) argument in the small-int range; false with TypeError for any
// other kind, OverflowError "small int overflow" outside the range.
bool smallIntArgument(PyObject* argument, std::int64_t* value);

// A number argument (int, bool or float) as a double; false with TypeError otherwise,
// OverflowError "small int overflow" for an int outside the small-int range.
bool numberArgument(PyObject* argument, double* value);

// What a stored float32 takes: a number argument rounded to single precision.
bool float32Argument(PyObject* argument, float* value);

// What a stored 32-bit integer takes: an int (or bool) argument in the small-int
// range, keeping its low 32 bits; a float fails with TypeError.
bool low32Argument(PyObject* argument, std::int32_t* value);

// A new int; null with OverflowError "small int overflow" outside the range.
tavlo_python::PyRef smallIntResult(std::int64_t value);

// A new float: the float32 widened to its shortest decimal.
tavlo_python::PyRef float32Result(float value);

// A new str of engine bytes; bad UTF-8 becomes U+FFFD.
tavlo_python::PyRef engineText(std::string_view bytes);

// The running engine; null with RuntimeError "no engine is running" when there is none.
Engine* currentEngine();

}  // namespace python_binding
