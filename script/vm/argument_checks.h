#pragma once
// The argument checks every builtin and method uses, with their exact messages,
// and the small helpers the library shares: failures, result containers, integer
// power, index ranges.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

// Fills the failure and answers false, so that a caller can `return fail(...)`.
bool fail(VM::Failure* failure, RuntimeErrorKind kind, std::string message);
// MemoryError "frame budget exhausted": the frame region refused a result.
bool fail_frame_budget(VM::Failure* failure);
// RecursionError: comparing containers that contain themselves never ends.
bool fail_recursive_comparison(VM::Failure* failure);
// NotImplementedError for an instruction, builtin or method not built yet.
bool fail_not_implemented(VM::Failure* failure, std::string_view what);

// A builtin's positional count: min <= given <= max, max -1 meaning no bound.
bool check_arg_count(std::string_view name, std::uint32_t given, int min, int max, VM::Failure* failure);
// Every keyword name must be one of `accepted`; the first that is not is reported.
bool check_keywords(std::string_view name, const VM::CallArgs& args, std::initializer_list<std::string_view> accepted,
                    VM::Failure* failure);
// The failures of the two checks below, out of line: every method call makes a
// check, and only a wrong count needs the name's text.
bool fail_method_arg_count(const Value& receiver, const char* method, std::uint32_t given, int min, int max,
                           VM::Failure* failure);
bool fail_str_arg_count(const char* method, std::uint32_t given, int min, int max, VM::Failure* failure);
inline bool arg_count_in_bounds(std::uint32_t given, int min, int max) {
  return given >= static_cast<std::uint32_t>(min) && (max < 0 || given <= static_cast<std::uint32_t>(max));
}
// A container method's positional count; the receiver's type names it.
inline bool check_method_arg_count(const Value& receiver, const char* method, std::uint32_t given, int min, int max,
                                   VM::Failure* failure) {
  return arg_count_in_bounds(given, min, max) || fail_method_arg_count(receiver, method, given, min, max, failure);
}
// A string method's positional count.
inline bool check_str_arg_count(const char* method, std::uint32_t given, int min, int max, VM::Failure* failure) {
  return arg_count_in_bounds(given, min, max) || fail_str_arg_count(method, given, min, max, failure);
}

// The value of the first keyword argument with exactly this name, or null.
const Value* find_keyword(const VM::CallArgs& args, std::string_view name);

// TypeError text + ", not '" + the value's type name + "'".
bool fail_wrong_type(VM::Failure* failure, const Value& value, std::string_view text);
// TypeError "'<type>' object cannot be interpreted as an integer".
bool fail_not_integer(VM::Failure* failure, const Value& value);
// ValueError for a text int() cannot read in that base.
bool fail_invalid_int_literal(const VM& vm, VM::Failure* failure, std::int64_t base, const Value& text);

// A bool as 0 or 1, an int as itself; false for anything else.
inline bool integer_of(const Value& value, std::int64_t* out) {
  if (value.is_int()) {
    *out = value.i;
    return true;
  }
  if (value.is_bool()) {
    *out = value.b ? 1 : 0;
    return true;
  }
  return false;
}
// integer_of, or TypeError "'T' object cannot be interpreted as an integer".
bool integer_argument(const Value& value, std::int64_t* out, VM::Failure* failure);

// The whitespace code points of str.split() and str.strip().
bool is_space(std::uint32_t code_point);
// is_space of a code point below 128, for the loops that meet mostly ASCII.
constexpr bool is_ascii_space(unsigned char c) { return (c >= 9 && c <= 13) || (c >= 28 && c <= 32); }

// A float truncated toward zero to an int, with int()'s failures for NaN and
// infinities; `beyond` is the message for a finite value outside 64 bits.
bool float_to_int(double x, const char* beyond, Value* out, VM::Failure* failure);

// base ** exponent in 64 bits; false when a needed product leaves the range.
bool checked_pow(std::int64_t base, std::int64_t exponent, std::int64_t* out);
// (a * b) mod m without overflow; m must not be 0.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m);

// New frame-region containers for results.
bool make_list_value(Heap& heap, std::span<const Value> values, Value* out, VM::Failure* failure);
bool make_tuple_value(Heap& heap, const Value* values, std::uint32_t count, Value* out, VM::Failure* failure);
bool make_set_value(Heap& heap, std::span<const Value> values, Value* out, VM::Failure* failure);
bool make_pair_value(Heap& heap, const Value& first, const Value& second, Value* out, VM::Failure* failure);
bool make_list_of_strings(Heap& heap, std::span<const std::string_view> texts, Value* out, VM::Failure* failure);

// A slice or search bound on `length` items: a negative one counts from the
// end, and the result is clamped to 0 .. length.
inline std::int64_t clamp_bound(std::int64_t bound, std::int64_t length) {
  if (bound < 0) return bound < -length ? 0 : bound + length;
  return bound > length ? length : bound;
}

// start and end bounds of index(), count() and find() on `length` items: None or
// absent take the defaults 0 and length, negatives count from the end, and both
// are clamped to 0 .. length. A bound that is not an integer is refused rather
// than read as one.
bool clamp_range(const Value* start, const Value* end, std::int64_t length, std::int64_t* out_start,
                 std::int64_t* out_end, VM::Failure* failure);

}  // namespace tavlo_script::detail
