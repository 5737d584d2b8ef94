#pragma once
// Small helpers that the interpreter, the builtins and the methods all use to
// name and take apart script values.

#include <cstdint>
#include <string_view>

#include "script/vm/object.h"
#include "script/vm/value.h"

namespace tavlo_script::detail {

// The type name every runtime message uses: "NoneType", "int", "str", "list",
// "set", "builtin_function_or_method", ...; a vec2 is a "tuple", an entity an
// "Entity", engine values and natives "object".
const char* type_name(const Value& value);

// Python's float %: the result takes the sign of the divisor.
double float_mod(double a, double b);

// The items of a list or tuple; false for everything else.
bool as_sequence(const Value& value, const Value** items, std::uint32_t* count);

// The number of values a range yields.
std::uint64_t range_length(const RangeObj& range);

// The number of a method name in kMethodNames, or -1.
int method_number(std::string_view name);
// Whether the object (a string or container) has the method.
bool method_applies(const Object* object, std::uint16_t id);

}  // namespace tavlo_script::detail
