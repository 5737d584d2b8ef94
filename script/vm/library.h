#pragma once
// Small helpers that the interpreter, the builtins and the methods all use to
// name and take apart script values.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/vm/object.h"
#include "script/vm/value.h"

namespace tavlo_script::detail {

// The type name every runtime message uses: "NoneType", "int", "str", "list",
// "set", "builtin_function_or_method", ...; a vec2 is a "tuple", an entity an
// "Entity", engine values and natives "object".
const char* type_name(const Value& value);

// Python's float % and //: the remainder takes the sign of the divisor (a zero
// one too), and a == (a // b) * b + a % b holds up to rounding. b must not be 0.
double float_mod(double a, double b);
double float_floor_divide(double a, double b);

// Widths and precisions of formatted values past these are refused rather than
// padded or printed: a script asking for more has made a mistake, and the text
// would not fit a frame.
inline constexpr std::uint64_t kMaxFormatWidth = 1'000'000;
inline constexpr std::int64_t kMaxFormatPrecision = 1'000'000;

// printf of one double with a run-time precision, type 'e', 'E', 'f', 'g' or 'G'
// (anything else prints as 'f'); the length is measured first so that no result
// is ever cut short.
std::string print_double(char type, bool alternate, int precision, double x);

// -1, 0 or 1: the bytes of the shorter length, then the shorter text first.
int compare_strings(const StringObj* a, const StringObj* b);

// Every key of set a is a key of set b.
bool set_within(const DictObj* a, const DictObj* b);

// The items of a list or tuple; false for everything else.
bool as_sequence(const Value& value, const Value** items, std::uint32_t* count);

// The number of values a range yields.
std::uint64_t range_length(const RangeObj& range);

// The digits with the separator after every `group` of them counted from the
// right, led by zeros (grouped like the digits) until at least min_width wide.
std::string group_digits(std::string_view digits, unsigned group, char separator, std::uint64_t min_width);

// The number of a method name in kMethodNames, or -1.
int method_number(std::string_view name);
// Whether the object (a string or container) has the method.
bool method_applies(const Object* object, std::uint16_t id);

}  // namespace tavlo_script::detail
