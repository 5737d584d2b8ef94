/*
 * Shared helpers for built-in functions: they check arguments, word the errors and build result
 * objects on the heap. Each fallible helper that takes a VM::Failure fills it and returns false,
 * so callers can pass the result straight up with a return. The make_ functions write their output
 * only once the object is complete, and report a failed allocation or an oversized count as the
 * same memory error. A few number helpers stand apart and report only through their return value.
 */
#include "script/vm/argument_checks.h"

#include "script/vm/heap_frame_tuples.h"
#include "script/vm/library.h"

namespace tavlo_script::detail {

namespace {

// Equal bounds are tested first, then a negative max, which means no upper limit. So (2, 2) gives
// "2", (1, -1) gives "at least 1" and (1, 3) gives "1 to 3".
std::string count_bound(int min, int max) {
  if (min == max) return std::to_string(min);
  if (max < 0) return "at least " + std::to_string(min);
  return std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

// The constant false lets a caller record the error and leave in one statement. An earlier failure
// in the same object is overwritten.
bool fail(VM::Failure* failure, RuntimeErrorKind kind, std::string message) {
  failure->kind = kind;
  failure->message = std::move(message);
  return false;
}

bool fail_frame_budget(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::memory_error, std::string(kFrameBudgetExhausted));
}

bool fail_recursive_comparison(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::recursion_error, "maximum recursion depth exceeded in comparison");
}

bool fail_not_implemented(VM::Failure* failure, std::string_view what) {
  return fail(failure, RuntimeErrorKind::not_implemented_error, std::string(what) + " is not implemented yet");
}

bool check_arg_count(std::string_view name, std::uint32_t given, int min, int max, VM::Failure* failure) {
  if (arg_count_in_bounds(given, min, max)) return true;
  std::string message(name);
  message += "() takes " + count_bound(min, max) + " argument";
  // Only an exact count of one is singular; "0 arguments" and "1 to 2 arguments" both take the
  // plural.
  if (!(min == 1 && max == 1)) message += 's';
  message += " (" + std::to_string(given) + " given)";
  return fail(failure, RuntimeErrorKind::type_error, std::move(message));
}

// Stops at the first unknown name, in call order, and reports that one. An empty accepted list
// refuses every keyword, and a call without keywords passes.
bool check_keywords(std::string_view name, const VM::CallArgs& args, std::initializer_list<std::string_view> accepted,
                    VM::Failure* failure) {
  for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
    std::string_view keyword = args.keyword_names[i];
    bool known = false;
    for (std::string_view a : accepted) known = known || a == keyword;
    if (!known) {
      std::string message = "'";
      message += keyword;
      message += "' is an invalid keyword argument for ";
      message += name;
      message += "()";
      return fail(failure, RuntimeErrorKind::type_error, std::move(message));
    }
  }
  return true;
}

// Does not test the count itself: min and max only shape the message, so the comparison belongs to
// the caller.
bool fail_method_arg_count(const Value& receiver, const char* method, std::uint32_t given, int min, int max,
                           VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error,
              std::string(type_name(receiver)) + "." + std::string(method) + "() takes " + count_bound(min, max) +
                  " arguments (" + std::to_string(given) + " given)");
}

bool fail_str_arg_count(const char* method, std::uint32_t given, int min, int max, VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error,
              "str." + std::string(method) + "() takes " + count_bound(min, max) + " arguments (" +
                  std::to_string(given) + " given)");
}

// The pointer leads into the call's own keyword array, so it must not outlive args. Null means the
// keyword was not passed, which differs from one passed as nil.
const Value* find_keyword(const VM::CallArgs& args, std::string_view name) {
  for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
    if (args.keyword_names[i] == name) return &args.keyword_values[i];
  }
  return nullptr;
}

// The text is the start of a sentence that this function finishes with the value's type, so it
// should carry no closing punctuation.
bool fail_wrong_type(VM::Failure* failure, const Value& value, std::string_view text) {
  return fail(failure, RuntimeErrorKind::type_error,
              std::string(text) + ", not '" + type_name(value) + "'");
}

bool fail_not_integer(VM::Failure* failure, const Value& value) {
  return fail(failure, RuntimeErrorKind::type_error,
              std::string("'") + type_name(value) + "' object cannot be interpreted as an integer");
}

bool fail_invalid_int_literal(const VM& vm, VM::Failure* failure, std::int64_t base, const Value& text) {
  return fail(failure, RuntimeErrorKind::value_error,
              "invalid literal for int() with base " + std::to_string(base) + ": " + vm.to_repr(text));
}

bool integer_argument(const Value& value, std::int64_t* out, VM::Failure* failure) {
  return integer_of(value, out) || fail_not_integer(failure, value);
}

// Takes a decoded code point, not a byte: 160 is stored in UTF-8 as C2 A0, and neither byte would
// match here.
bool is_space(std::uint32_t c) {
  if (c < 128) return is_ascii_space(static_cast<unsigned char>(c));
  return c == 133 || c == 160 || c == 5760 ||
         (c >= 8192 && c <= 8202) || c == 8232 || c == 8233 || c == 8239 || c == 8287 || c == 12288;
}

// Squares the base once per exponent bit and multiplies in the squares whose bit is set. For 3 **
// 5 the bits are 101, so the result goes from 3 to 3 * 81 = 243. An exponent of zero or less skips
// the loop and gives 1, so negative ones need handling beforehand. On overflow *out is left
// untouched.
bool checked_pow(std::int64_t base, std::int64_t exponent, std::int64_t* out) {
  std::int64_t result = 1;
  std::int64_t square = base;
  while (exponent > 0) {
    if ((exponent & 1) && __builtin_mul_overflow(result, square, &result)) return false;
    exponent >>= 1;
    // The base is squared only while a further bit needs it, so 2 ** 62 fits.
    if (exponent > 0 && __builtin_mul_overflow(square, square, &square)) return false;
  }
  *out = result;
  return true;
}

// Doubles and adds, so no step needs more than 64 bits; m must not be zero. Both a and sum stay
// below m throughout, which the subtractions rely on. For 5 * 3 mod 7, sum becomes 5 and a becomes
// 3, then 5 + 3 wraps to 1.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  std::uint64_t sum = 0;
  a %= m;
  while (b > 0) {
    // Adding without overflow: x + y >= m exactly when x >= m - y.
    if (b & 1) sum = sum >= m - a ? sum - (m - a) : sum + a;
    a = a >= m - a ? a - (m - a) : a + a;
    b >>= 1;
  }
  return sum;
}

bool make_list_value(Heap& heap, std::span<const Value> values, Value* out, VM::Failure* failure) {
  // Checked before the cast below, which would otherwise cut a larger size down to a wrong 32-bit
  // count.
  if (values.size() >= UINT32_MAX) return fail_frame_budget(failure);
  auto count = static_cast<std::uint32_t>(values.size());
  // Even an empty list gets room for four items.
  ListObj* list = heap.new_list(count >= 5 ? count : 4, false);
  if (!list) return fail_frame_budget(failure);
  for (std::uint32_t i = 0; i < count; ++i) list->items[i] = values[i];
  // Set after the copy, so the length never covers unfilled slots.
  list->length = count;
  *out = Value::object(list);
  return true;
}

bool make_tuple_value(Heap& heap, const Value* values, std::uint32_t count, Value* out, VM::Failure* failure) {
  TupleObj* tuple = heap.new_frame_tuple(values, count);
  if (!tuple) return fail_frame_budget(failure);
  *out = Value::object(tuple);
  return true;
}

bool make_set_value(Heap& heap, std::span<const Value> values, Value* out, VM::Failure* failure) {
  if (values.size() >= UINT32_MAX) return fail_frame_budget(failure);
  DictObj* set = heap.new_set(static_cast<std::uint32_t>(values.size()), false);
  if (!set) return fail_frame_budget(failure);
  for (const Value& v : values) {
    // Members are stored as dict keys with nil as the value. Adding one can fail even though the
    // set was created with the full count.
    if (!heap.dict_set(set, v, Value{})) return fail_frame_budget(failure);
  }
  *out = Value::object(set);
  return true;
}

bool make_pair_value(Heap& heap, const Value& first, const Value& second, Value* out, VM::Failure* failure) {
  const Value pair[2] = {first, second};
  return make_tuple_value(heap, pair, 2, out, failure);
}

bool make_list_of_strings(Heap& heap, std::span<const std::string_view> texts, Value* out, VM::Failure* failure) {
  if (texts.size() >= UINT32_MAX) return fail_frame_budget(failure);
  auto count = static_cast<std::uint32_t>(texts.size());
  ListObj* list = heap.new_list(count > 4 ? count : 4, false);
  if (!list) return fail_frame_budget(failure);
  for (std::string_view text : texts) {
    StringObj* s = heap.new_frame_text(text);
    if (!s) return fail_frame_budget(failure);
    // Each new string may allocate, so the length grows item by item and covers exactly the
    // strings stored so far.
    list->items[list->length++] = Value::object(s);
  }
  *out = Value::object(list);
  return true;
}

// A bound that is absent or nil takes its default, 0 for the start and the length for the end. Any
// other value must convert to an integer and is then fitted to the length by clamp_bound.
bool clamp_range(const Value* start, const Value* end, std::int64_t length, std::int64_t* out_start,
                 std::int64_t* out_end, VM::Failure* failure) {
  auto bound = [&](const Value* v, std::int64_t fallback, std::int64_t* out) {
    if (!v || v->is_nil()) {
      *out = fallback;
      return true;
    }
    std::int64_t x = 0;
    if (!integer_argument(*v, &x, failure)) return false;
    *out = clamp_bound(x, length);
    return true;
  };
  // The start is checked first, so when both are of a wrong type the error speaks of the start. If
  // only the end fails, *out_start has already been written.
  return bound(start, 0, out_start) && bound(end, length, out_end);
}

}  // namespace tavlo_script::detail
