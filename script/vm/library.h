#pragma once
// Small helpers that the interpreter, the builtins and the methods all use to
// name and take apart script values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/values/value.h"
#include "script/vm/number_field_spec.h"
#include "script/vm/object.h"
#include "script/vm/slice_walk.h"

namespace tavlo_script {
class Heap;
}

namespace tavlo_script::detail {

// The type name every runtime message uses: "NoneType", "int", "str", "list",
// "set", "builtin_function_or_method", ...; a vec2 is a "tuple", an entity an
// "Entity", engine values and natives "object".
const char* type_name(const Value& value);

// Python's float % and //: the remainder takes the sign of the divisor (a zero
// one too), and a == (a // b) * b + a % b holds up to rounding. b must not be 0.
double float_mod(double a, double b);
double float_floor_divide(double a, double b);
// The same, derived from fmod for every input: float_mod and float_floor_divide
// take a shorter way where it gives the same bits (a power of two for b) and
// these otherwise.
double float_mod_from_fmod(double a, double b);
double float_floor_divide_from_fmod(double a, double b);

// Python's // and % of two ints, b not 0 (the callers report that first, each in
// its own words). int_floor_divide is false where the quotient leaves 64 bits,
// which only INT64_MIN // -1 does; a remainder always fits.
inline bool int_floor_divide(std::int64_t a, std::int64_t b, std::int64_t* out) {
  if (a == INT64_MIN && b == -1) return false;
  std::int64_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  *out = q;
  return true;
}
inline std::int64_t int_mod(std::int64_t a, std::int64_t b) {
  if (b == -1) return 0;  // a % -1 is 0, and INT64_MIN % -1 would trap
  const std::int64_t r = a % b;
  return r != 0 && ((r < 0) != (b < 0)) ? r + b : r;
}

// Widths and precisions of formatted values past these are refused rather than
// padded or printed: a script asking for more has made a mistake, and the text
// would not fit a frame.
inline constexpr std::uint64_t kMaxFormatWidth = 1'000'000;
inline constexpr std::int64_t kMaxFormatPrecision = 1'000'000;

// format() or an f-string field of an int or float under the usual specifications
// (a one-byte ASCII fill, any alignment, sign and width, no grouping or '#',
// decimal digits or 'f'/'F'), made straight into a frame string: the same text
// the general path gives. False, having made nothing, for every other value or
// specification and when the region is spent, so the caller goes the general way.
bool format_number_in_place(Heap& heap, const Value& value, std::string_view spec, Value* out);

// The items a slice walk visits, in a new list or tuple of the tick; null when
// the region is spent.
Object* cut_slice(Heap& heap, const Value* items, bool tuple, const SliceWalk& walk);

NumberFieldSpec parse_number_field_spec(std::string_view spec);
// format_number_in_place under a parsed specification, which an f-string
// field also gives a string with a width, alignment and fill.
bool format_number_with(Heap& heap, const Value& value, const NumberFieldSpec& spec, Value* out);

// An f-string's pieces joined when every one is a string (its formatted fields
// are), copied straight into the new string with their code points already
// counted. False, having made nothing, when a piece is not a string or the
// region is spent: the general path then joins them, or reports it.
bool concatenate_strings(Heap& heap, const Value* pieces, std::size_t count, Value* out);

// printf of one double with a precision, type 'e', 'E', 'f', 'g' or 'G' (anything
// else prints as 'f'), alternate for the '#' flag. The same digits on every C
// library and in every locale.
std::string print_double(char type, bool alternate, int precision, double x);

// The fixed-notation digits of `magnitude` (finite, not negative) with
// `precision` digits after the point, rounded half to even on its exact binary
// value, as std::to_chars(..., std::chars_format::fixed, precision) writes them,
// worked out in integer arithmetic because the labels scripts print ("12.5",
// "0.25") would each pay for the general conversion; returns the end. nullptr, having written nothing that counts, where the value or
// precision is too large or the value too small for the integer arithmetic, or
// the text would not fit in [first, last): the caller then converts in general.
char* short_fixed_digits(double magnitude, int precision, char* first, char* last);

// Which general notation: printf's %g, or that of a format spec with a precision
// and no type, which turns to an exponent one digit sooner and keeps a digit
// after the point in fixed notation ("2.0", not "2").
enum class GeneralRule : std::uint8_t { printf, python };

// x with `precision` significant digits (0 counts as 1) in fixed or exponent
// notation, whichever the rule picks; without '#', trailing zeros are dropped.
std::string print_significant(double x, int precision, bool alternate, GeneralRule rule);

// -1, 0 or 1: the bytes of the shorter length, then the shorter text first.
int compare_strings(const StringObj* a, const StringObj* b);

// Every key of set a is a key of set b.
bool set_within(const DictObj* a, const DictObj* b);

// The items of a list or tuple; false for everything else.
bool as_sequence(const Value& value, const Value** items, std::uint32_t* count);

// A range as a walk away from start in the direction of its step: `stride` is
// the size of the step, `span` the distance to stop (0 when the range is empty).
// Unsigned, so both are exact for every pair of 64-bit bounds, and so is every
// distance from start to a value of the range, even where step × k is not.
struct RangeWalk {
  std::uint64_t start;
  std::uint64_t stride;
  std::uint64_t span;
  bool up;
};

inline RangeWalk range_walk(const RangeObj& range) {
  const auto start = static_cast<std::uint64_t>(range.start);
  const auto stop = static_cast<std::uint64_t>(range.stop);
  if (range.step > 0) {
    return {start, static_cast<std::uint64_t>(range.step), range.start < range.stop ? stop - start : 0, true};
  }
  return {start, 0 - static_cast<std::uint64_t>(range.step), range.start > range.stop ? start - stop : 0, false};
}

// The range's value at `position` (start + step × position), or false once that
// is at or past stop. Every walk over a range takes its values from here: for
// loops, iterators, list() and the rest, and indexing.
// In line wherever it is called: a for loop over a range asks once an item.
[[gnu::always_inline]] inline bool range_value_at(const RangeObj& range, std::uint64_t position, std::int64_t* value) {
  if (range.step == 1) {
    // Counting up by one, as most loops do: the walk below without its multiply.
    if (range.start >= range.stop ||
        position >= static_cast<std::uint64_t>(range.stop) - static_cast<std::uint64_t>(range.start)) {
      return false;
    }
    *value = static_cast<std::int64_t>(static_cast<std::uint64_t>(range.start) + position);
    return true;
  }
  const RangeWalk walk = range_walk(range);
  std::uint64_t distance;
  if (__builtin_mul_overflow(walk.stride, position, &distance) || distance >= walk.span) return false;
  *value = static_cast<std::int64_t>(walk.up ? walk.start + distance : walk.start - distance);
  return true;
}

// The number of values a range yields.
std::uint64_t range_length(const RangeObj& range);

// Whether n is one of the values a range yields.
bool range_holds(const RangeObj& range, std::int64_t n);

// The digits with the separator after every `group` of them counted from the
// right, led by zeros (grouped like the digits) until at least min_width wide.
std::string group_digits(std::string_view digits, unsigned group, char separator, std::uint64_t min_width);

// The number of a method name in kMethodNames, or -1.
int method_number(std::string_view name);
// Whether the object (a string or container) has the method.
bool method_applies(const Object* object, std::uint16_t id);

}  // namespace tavlo_script::detail
