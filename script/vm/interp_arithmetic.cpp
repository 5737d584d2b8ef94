// Arithmetic, bitwise operators and comparisons. Integers are 64-bit: a result
// that does not fit fails with OverflowError, checked before it is computed.
// The loop has already tried the int and float cases that cannot fail (and == and
// != of two strings), calling the same helpers for // and %; everything else comes
// here, and plain numbers are still tried before any object or engine-value work.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

namespace {

// No repetition may make this many items or bytes.
constexpr std::uint64_t kRepeatLimit = std::uint64_t{1} << 24;
constexpr double kTwo63 = 9223372036854775808.0;

bool int_like(const Value& v) { return v.is_int() || v.is_bool(); }
std::int64_t int_of(const Value& v) { return v.is_bool() ? (v.b ? 1 : 0) : v.i; }

bool overflow(VM::Failure* failure) { return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow"); }
bool division_by_zero(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::zero_division_error, "division by zero");
}
bool unsupported(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error, "unsupported operand types");
}

// ---- numbers ----

// Both operands int-like (bools as 0 and 1), any operator but divide, and a
// power's exponent not negative.
bool integer_arithmetic(Opcode op, std::int64_t a, std::int64_t b, Value* out, VM::Failure* failure) {
  std::int64_t r;
  switch (op) {
    case Opcode::add:
      if (__builtin_add_overflow(a, b, &r)) return overflow(failure);
      break;
    case Opcode::subtract:
      if (__builtin_sub_overflow(a, b, &r)) return overflow(failure);
      break;
    case Opcode::multiply:
      if (__builtin_mul_overflow(a, b, &r)) return overflow(failure);
      break;
    case Opcode::floor_divide:
      if (b == 0) return division_by_zero(failure);
      if (!detail::int_floor_divide(a, b, &r)) return overflow(failure);
      break;
    case Opcode::modulo:
      if (b == 0) return division_by_zero(failure);
      r = detail::int_mod(a, b);
      break;
    case Opcode::power:
      if (!detail::checked_pow(a, b, &r)) {
        return fail(failure, RuntimeErrorKind::overflow_error, "integer power overflows a 64-bit result");
      }
      break;
    default: return unsupported(failure);
  }
  *out = Value::integer(r);
  return true;
}

// a / b for ints, rounded once to the nearest double. Converting each operand
// first rounds twice once one passes 2**53, and the quotient can then miss its
// nearest double by one unit.
double int_true_divide(std::int64_t a, std::int64_t b) {
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  const std::uint64_t ua = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
  const std::uint64_t ub = b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
  if ((ua <= kExact && ub <= kExact) || ua == 0) return static_cast<double>(a) / static_cast<double>(b);
  // Scale the dividend so the integer quotient has at least 55 bits, then fold
  // the remainder into its lowest bit: the one conversion to double then sees
  // the rounding bit and whether anything lies below it.
  const int bits_a = 64 - __builtin_clzll(ua);
  const int bits_b = 64 - __builtin_clzll(ub);
  const int shift = std::max(0, 55 - bits_a + bits_b);
  const unsigned __int128 n = static_cast<unsigned __int128>(ua) << shift;
  auto q = static_cast<std::uint64_t>(n / ub);
  if (n % ub != 0) q |= 1;
  const double magnitude = std::ldexp(static_cast<double>(q), -shift);
  return (a < 0) != (b < 0) ? -magnitude : magnitude;
}

bool float_arithmetic(Opcode op, double a, double b, Value* out, VM::Failure* failure) {
  double r;
  switch (op) {
    case Opcode::add: r = a + b; break;
    case Opcode::subtract: r = a - b; break;
    case Opcode::multiply: r = a * b; break;
    case Opcode::divide:
      if (b == 0.0) return division_by_zero(failure);
      r = a / b;
      break;
    case Opcode::floor_divide:
      if (b == 0.0) return division_by_zero(failure);
      r = detail::float_floor_divide(a, b);
      break;
    case Opcode::modulo:
      if (b == 0.0) return division_by_zero(failure);
      r = detail::float_mod(a, b);
      break;
    case Opcode::power:
      // An infinite exponent is a limit, not a division: 0.0 ** -inf is inf.
      if (a == 0.0 && b < 0.0 && std::isfinite(b)) {
        return fail(failure, RuntimeErrorKind::zero_division_error, "zero cannot be raised to a negative power");
      }
      r = std::pow(a, b);
      break;
    default: return unsupported(failure);
  }
  *out = Value::number(r);
  return true;
}

// Two numbers (bool, int or float).
bool number_arithmetic(Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  if (int_like(a) && int_like(b) && op != Opcode::divide && !(op == Opcode::power && int_of(b) < 0)) {
    return integer_arithmetic(op, int_of(a), int_of(b), out, failure);
  }
  if (op == Opcode::divide && int_like(a) && int_like(b) && int_of(b) != 0) {
    *out = Value::number(int_true_divide(int_of(a), int_of(b)));
    return true;
  }
  return float_arithmetic(op, a.as_number(), b.as_number(), out, failure);
}

// ---- objects ----

enum class Outcome { done, failed, next };

Outcome outcome(bool ok) { return ok ? Outcome::done : Outcome::failed; }

bool is_set(const Object* o) { return o && o->kind == ObjectKind::dict && o->is_set(); }

// The keys of a live entry, in entry order.
template <typename Visit>
bool each_key(const DictObj* set, Visit visit) {
  for (std::uint32_t i = 0; i < set->used; ++i) {
    if (set->entries[i].state == 1 && !visit(set->entries[i].key)) return false;
  }
  return true;
}

bool has_key(const DictObj* set, const Value& key) {
  Value ignored;
  return Heap::dict_get(set, key, &ignored);
}

// Set algebra for the operators | & - ^ on two sets: a new frame set, the left
// operand's keys first, each in entry order.
bool set_operation(Heap& heap, Opcode op, const DictObj* a, const DictObj* b, Value* out, VM::Failure* failure) {
  std::uint32_t room = op == Opcode::bit_or || op == Opcode::bit_xor ? a->live + b->live : a->live;
  DictObj* result = heap.new_set(room, false);
  if (!result) return detail::fail_frame_budget(failure);
  auto add = [&](const Value& key) { return heap.dict_set(result, key, Value{}); };
  bool ok = true;
  switch (op) {
    case Opcode::bit_or: ok = each_key(a, add) && each_key(b, add); break;
    case Opcode::bit_and:
      ok = each_key(a, [&](const Value& k) { return !has_key(b, k) || add(k); });
      break;
    case Opcode::subtract:
      ok = each_key(a, [&](const Value& k) { return has_key(b, k) || add(k); });
      break;
    default:  // bit_xor
      ok = each_key(a, [&](const Value& k) { return has_key(b, k) || add(k); }) &&
           each_key(b, [&](const Value& k) { return has_key(a, k) || add(k); });
      break;
  }
  if (!ok) return detail::fail_frame_budget(failure);
  *out = Value::object(result);
  return true;
}

bool repeat_limit_exceeded(std::uint64_t count, std::uint64_t length) {
  return length != 0 && count > (kRepeatLimit - 1) / length;
}

bool too_large(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::value_error, "repeating this sequence would make it too large");
}

// A list, tuple, string or bytes object repeated n times (none for n <= 0).
Outcome repeat(VM& vm, Object* sequence, std::int64_t n, Value* out, VM::Failure* failure) {
  Heap& heap = vm.heap();
  const std::uint64_t count = n > 0 ? static_cast<std::uint64_t>(n) : 0;
  switch (sequence->kind) {
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* items;
      std::uint32_t length;
      detail::as_sequence(Value::object(sequence), &items, &length);
      if (repeat_limit_exceeded(count, length)) return outcome(too_large(failure));
      const std::uint64_t copies = length > 0 ? count : 0;
      auto total = static_cast<std::uint32_t>(copies * length);
      Value* target;
      if (sequence->kind == ObjectKind::tuple) {
        TupleObj* tuple = heap.new_tuple(total, false);
        if (!tuple) return outcome(detail::fail_frame_budget(failure));
        target = tuple->items();
        *out = Value::object(tuple);
      } else {
        ListObj* list = heap.new_list(total > 0 ? total : 1, false);
        if (!list) return outcome(detail::fail_frame_budget(failure));
        list->length = total;
        target = list->items;
        *out = Value::object(list);
      }
      for (std::uint64_t i = 0; i < copies; ++i) std::copy(items, items + length, target + i * length);
      return Outcome::done;
    }
    case ObjectKind::string: {
      std::string_view text = string_of(Value::object(sequence));
      if (repeat_limit_exceeded(count, text.size())) return outcome(too_large(failure));
      std::string repeated;
      repeated.reserve(count * text.size());
      for (std::uint64_t i = 0; !text.empty() && i < count; ++i) repeated += text;
      return outcome(vm.make_string(repeated, out, failure));
    }
    case ObjectKind::bytes: {
      auto* bytes = static_cast<BytesObj*>(sequence);
      if (repeat_limit_exceeded(count, bytes->length)) return outcome(too_large(failure));
      auto total = static_cast<std::uint32_t>(count * bytes->length);
      BytesObj* result = heap.new_bytes(nullptr, total, false);
      if (!result) return outcome(detail::fail_frame_budget(failure));
      for (std::uint64_t i = 0; bytes->length > 0 && i < count; ++i) {
        std::memcpy(result->data() + i * bytes->length, bytes->data(), bytes->length);
      }
      *out = Value::object(result);
      return Outcome::done;
    }
    default: return Outcome::next;
  }
}

// Two lists or two tuples joined into a new one.
bool concatenate(Heap& heap, Object* x, Object* y, Value* out, VM::Failure* failure) {
  const Value *xs, *ys;
  std::uint32_t nx, ny;
  detail::as_sequence(Value::object(x), &xs, &nx);
  detail::as_sequence(Value::object(y), &ys, &ny);
  if (std::uint64_t{nx} + ny >= UINT32_MAX) return detail::fail_frame_budget(failure);
  const std::uint32_t total = nx + ny;
  Value* target;
  if (x->kind == ObjectKind::tuple) {
    TupleObj* tuple = heap.new_tuple(total, false);
    if (!tuple) return detail::fail_frame_budget(failure);
    target = tuple->items();
    *out = Value::object(tuple);
  } else {
    ListObj* list = heap.new_list(total > 0 ? total : 1, false);
    if (!list) return detail::fail_frame_budget(failure);
    list->length = total;
    target = list->items;
    *out = Value::object(list);
  }
  std::copy(xs, xs + nx, target);
  std::copy(ys, ys + ny, target + nx);
  return true;
}

// The operators on strings, lists, tuples, sets and the other sequences; next
// when the pair is none of theirs.
Outcome object_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  Object* x = object_of(a);
  Object* y = object_of(b);
  switch (op) {
    case Opcode::add:
      if (!x || !y) return Outcome::next;
      if (x->kind == ObjectKind::string && y->kind == ObjectKind::string) {
        const auto* left = static_cast<const StringObj*>(x);
        const auto* right = static_cast<const StringObj*>(y);
        StringObj* joined = vm.heap().new_frame_string(
            std::uint64_t{left->length} + right->length, left->code_points + right->code_points, [&](char* data) {
              std::memcpy(data, left->data(), left->length);
              std::memcpy(data + left->length, right->data(), right->length);
            });
        if (!joined) return outcome(detail::fail_frame_budget(failure));
        *out = Value::object(joined);
        return Outcome::done;
      }
      if ((x->kind == ObjectKind::list || x->kind == ObjectKind::tuple) &&
          (y->kind == ObjectKind::list || y->kind == ObjectKind::tuple)) {
        if (x->kind != y->kind) return outcome(fail(failure, RuntimeErrorKind::type_error, "cannot add a list and a tuple"));
        return outcome(concatenate(vm.heap(), x, y, out, failure));
      }
      return Outcome::next;
    case Opcode::subtract:
      if (is_set(x) && is_set(y)) {
        return outcome(set_operation(vm.heap(), op, static_cast<DictObj*>(x), static_cast<DictObj*>(y), out, failure));
      }
      return Outcome::next;
    case Opcode::multiply:
      if (x && b.is_int()) return repeat(vm, x, b.i, out, failure);
      if (y && a.is_int()) return repeat(vm, y, a.i, out, failure);
      return Outcome::next;
    case Opcode::modulo:
      if (x && x->kind == ObjectKind::string) return outcome(vm.format_percent(a, b, out, failure));
      return Outcome::next;
    default: return Outcome::next;
  }
}

// ---- engine vectors and colours, and the script's own vec2 ----

// The lanes an operand gives next to a block of `count` lanes.
bool block_lanes(const VM& vm, const Value& v, std::uint32_t count, float* lanes) {
  VM::NumericBlock block;
  for (std::uint32_t i = 0; i < count; ++i) lanes[i] = 0.0f;
  if (vm.numeric_block(v, &block)) {
    for (std::uint32_t i = 0; i < count && i < block.count; ++i) lanes[i] = block.data[i];
    return true;
  }
  if (v.is_numeric()) {
    for (std::uint32_t i = 0; i < count; ++i) lanes[i] = static_cast<float>(v.as_number());
    return true;
  }
  if (v.is_vec2()) {
    lanes[0] = v.v.x;
    if (count > 1) lanes[1] = v.v.y;
    return true;
  }
  return false;
}

Outcome block_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  VM::NumericBlock shape;
  if (!vm.numeric_block(a, &shape) && !vm.numeric_block(b, &shape)) return Outcome::next;
  constexpr std::uint32_t kMostLanes = 4;
  const std::uint32_t count = shape.count < kMostLanes ? shape.count : kMostLanes;
  float x[kMostLanes], y[kMostLanes], r[kMostLanes];
  if (!block_lanes(vm, a, count, x) || !block_lanes(vm, b, count, y) || op == Opcode::power) {
    return outcome(unsupported(failure));
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (op) {
      case Opcode::add: r[i] = x[i] + y[i]; break;
      case Opcode::subtract: r[i] = x[i] - y[i]; break;
      case Opcode::multiply: r[i] = x[i] * y[i]; break;
      default:
        if (y[i] == 0.0f) return outcome(division_by_zero(failure));
        if (op == Opcode::divide) r[i] = x[i] / y[i];
        else if (op == Opcode::floor_divide) r[i] = std::floor(x[i] / y[i]);
        else r[i] = std::fmod(x[i], y[i]);
        break;
    }
  }
  *out = vm.make_numeric_block(shape.type, count, shape.integer, r);
  if (out->is_nil()) return outcome(detail::fail_frame_budget(failure));
  return Outcome::done;
}

Outcome vec2_arithmetic(Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  if (!a.is_vec2() && !b.is_vec2()) return Outcome::next;
  auto lanes = [](const Value& v, Vec2* lanes) {
    if (v.is_vec2()) {
      *lanes = v.v;
      return true;
    }
    if (!v.is_int() && !v.is_float()) return false;
    auto s = static_cast<float>(v.as_number());
    *lanes = Vec2{s, s};
    return true;
  };
  Vec2 x, y;
  if (!lanes(a, &x) || !lanes(b, &y)) return outcome(unsupported(failure));
  switch (op) {
    case Opcode::add: *out = Value::vec2(x.x + y.x, x.y + y.y); return Outcome::done;
    case Opcode::subtract: *out = Value::vec2(x.x - y.x, x.y - y.y); return Outcome::done;
    case Opcode::multiply: *out = Value::vec2(x.x * y.x, x.y * y.y); return Outcome::done;
    case Opcode::divide:
      if (y.x == 0.0f || y.y == 0.0f) return outcome(division_by_zero(failure));
      *out = Value::vec2(x.x / y.x, x.y / y.y);
      return Outcome::done;
    default: return outcome(unsupported(failure));
  }
}

// The binary operators add to power.
bool binary_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  if (a.is_numeric() && b.is_numeric()) return number_arithmetic(op, a, b, out, failure);
  Outcome o = object_arithmetic(vm, op, a, b, out, failure);
  if (o == Outcome::next) o = block_arithmetic(vm, op, a, b, out, failure);
  if (o == Outcome::next) o = vec2_arithmetic(op, a, b, out, failure);
  if (o == Outcome::next) return unsupported(failure);
  return o == Outcome::done;
}

// ---- bitwise operators ----

bool bitwise(VM& vm, Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  Object* x = object_of(a);
  Object* y = object_of(b);
  if (is_set(x) && is_set(y) && op != Opcode::shift_left && op != Opcode::shift_right) {
    return set_operation(vm.heap(), op, static_cast<DictObj*>(x), static_cast<DictObj*>(y), out, failure);
  }
  if (!int_like(a) || !int_like(b)) {
    return fail(failure, RuntimeErrorKind::type_error, "bitwise operations need integers");
  }
  const std::int64_t p = int_of(a);
  const std::int64_t q = int_of(b);
  const bool both_bools = a.is_bool() && b.is_bool();
  switch (op) {
    case Opcode::bit_and: *out = both_bools ? Value::boolean(p & q) : Value::integer(p & q); return true;
    case Opcode::bit_or: *out = both_bools ? Value::boolean(p | q) : Value::integer(p | q); return true;
    case Opcode::bit_xor: *out = both_bools ? Value::boolean(p ^ q) : Value::integer(p ^ q); return true;
    default: break;
  }
  if (q < 0) return fail(failure, RuntimeErrorKind::value_error, "negative shift count");
  if (op == Opcode::shift_right) {
    *out = Value::integer(p >> (q < 63 ? q : 63));
    return true;
  }
  if (p == 0) {
    *out = Value::integer(0);
    return true;
  }
  // Exact or OverflowError: the result must shift back to the value.
  if (q >= 64) return overflow(failure);
  auto shifted = static_cast<std::int64_t>(static_cast<std::uint64_t>(p) << q);
  if ((shifted >> q) != p) return overflow(failure);
  *out = Value::integer(shifted);
  return true;
}

// ---- unary operators ----

bool unary(VM& vm, Opcode op, Value& a, VM::Failure* failure) {
  if (op == Opcode::positive) {
    if (a.is_bool()) a = Value::integer(int_of(a));
    return true;
  }
  if (op == Opcode::invert) {
    if (!a.is_int()) return fail(failure, RuntimeErrorKind::type_error, "~ needs an integer");
    a = Value::integer(~a.i);
    return true;
  }
  if (a.is_float()) {
    a = Value::number(-a.f);
    return true;
  }
  if (int_like(a)) {
    if (int_of(a) == INT64_MIN) return overflow(failure);
    a = Value::integer(-int_of(a));
    return true;
  }
  if (a.is_vec2()) {
    a = Value::vec2(-a.v.x, -a.v.y);
    return true;
  }
  VM::NumericBlock block;
  if (vm.numeric_block(a, &block)) {
    float lanes[4];
    const std::uint32_t count = block.count < 4 ? block.count : 4;
    for (std::uint32_t i = 0; i < count; ++i) lanes[i] = -block.data[i];
    Value negated = vm.make_numeric_block(block.type, count, block.integer, lanes);
    if (negated.is_nil()) return detail::fail_frame_budget(failure);
    a = negated;
    return true;
  }
  return fail(failure, RuntimeErrorKind::type_error, "cannot negate this value");
}

// ---- comparisons ----

// Equal by ==, with self-containing containers reported.
bool equal(const Value& a, const Value& b, bool* out, VM::Failure* failure) {
  // Two tuples of ints (a grid cell against the goal) are decided here, without
  // the calls into the general rule.
  const TupleObj* x = as_tuple(a);
  if (const TupleObj* y = x ? as_tuple(b) : nullptr) {
    const IntItems items = compare_int_items(x, y);
    if (items != IntItems::undecided) {
      *out = items == IntItems::equal;
      return true;
    }
  }
  switch (values_equal_checked(a, b)) {
    case Equality::equal: *out = true; return true;
    case Equality::unequal: *out = false; return true;
    case Equality::recursed: break;
  }
  return detail::fail_recursive_comparison(failure);
}

bool range_contains(const RangeObj& r, const Value& item) {
  if (!item.is_numeric()) return false;
  std::int64_t n;
  if (item.is_float()) {
    double v = item.f;
    // Beyond the 64-bit range nothing is a range's item.
    if (std::floor(v) != v || !(v >= -kTwo63 && v < kTwo63)) return false;
    n = static_cast<std::int64_t>(v);
  } else {
    n = int_of(item);
  }
  return detail::range_holds(r, n);
}

// Membership; anything that is not a container holds nothing. A vec2 is the
// tuple of its two components.
bool contains(const Value& container, const Value& item, bool* out, VM::Failure* failure) {
  *out = false;
  if (container.is_vec2()) {
    for (float lane : {container.v.x, container.v.y}) {
      if (!equal(Value::from_float32(lane), item, out, failure)) return false;
      if (*out) return true;
    }
    return true;
  }
  Object* o = object_of(container);
  if (!o) return true;
  switch (o->kind) {
    case ObjectKind::string:
      *out = as_string(item) && string_of(container).find(string_of(item)) != std::string_view::npos;
      return true;
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* items;
      std::uint32_t count;
      detail::as_sequence(container, &items, &count);
      for (std::uint32_t i = 0; i < count; ++i) {
        if (!equal(items[i], item, out, failure)) return false;
        if (*out) return true;
      }
      return true;
    }
    case ObjectKind::dict: *out = has_key(static_cast<DictObj*>(o), item); return true;
    case ObjectKind::range: *out = range_contains(*static_cast<RangeObj*>(o), item); return true;
    default: return true;
  }
}

// <, <=, > and >=: numbers by value, the rest (sets by inclusion) by VM::compare.
bool ordering(const VM& vm, Opcode op, const Value& a, const Value& b, bool* out, VM::Failure* failure) {
  VM::Failure refused;
  int r = a.is_numeric() && b.is_numeric() ? numeric_compare(a, b) : vm.compare(a, b, &refused);
  if (refused.kind != RuntimeErrorKind::none) return fail(failure, refused.kind, std::move(refused.message));
  switch (op) {
    case Opcode::compare_lt: *out = r != 2 && r < 0; break;
    case Opcode::compare_le: *out = r != 2 && r <= 0; break;
    case Opcode::compare_gt: *out = r != 2 && r > 0; break;
    default: *out = r != 2 && r >= 0; break;
  }
  return true;
}

// Lists at least this long, repeated straight into a global, are made lasting at once.
constexpr std::uint64_t kLastingRepeatItems = 4096;

// `name = [item] * n` of a large n, the grid or flag table a game keeps: the list
// of plain values that store_global is about to take, made in the persistent
// region at once. The store that follows is the only one to see it, so the copy
// it would escape and the tick's own list (both alive until the tick ends) never
// exist side by side. Null when the pair is anything else.
ListObj* repeat_into_global(Heap& heap, const VM::Frame& frame, const Value& a, const Value& b) {
  const Value* sequence = &a;
  const Value* times = &b;
  if (!as_list(a)) std::swap(sequence, times);
  const ListObj* source = as_list(*sequence);
  if (!source || !times->is_int() || times->i <= 0 || source->length == 0) return nullptr;
  const std::vector<std::uint8_t>& code = frame.proto->code;
  if (frame.pc >= code.size() || code[frame.pc] != static_cast<std::uint8_t>(Opcode::store_global)) return nullptr;
  const auto count = static_cast<std::uint64_t>(times->i);
  if (repeat_limit_exceeded(count, source->length) || count * source->length < kLastingRepeatItems) return nullptr;
  for (std::uint32_t i = 0; i < source->length; ++i) {
    if (source->items[i].tag == Tag::ref) return nullptr;
  }
  const auto total = static_cast<std::uint32_t>(count * source->length);
  ListObj* list = heap.new_list(total, true);
  if (!list) return nullptr;
  for (std::uint64_t i = 0; i < count; ++i) std::copy(source->items, source->items + source->length, list->items + i * source->length);
  list->length = total;
  // Held by nothing yet: the store takes the one count it owns, and the list is
  // freed with the tick's dead objects should the store keep nothing.
  heap.release(Value::object(list));
  return list;
}

}  // namespace

bool VM::exec_arithmetic(Opcode op, Failure* failure) {
  switch (op) {
    case Opcode::negate:
    case Opcode::positive:
    case Opcode::invert: return unary(*this, op, stack_.back(), failure);
    default: break;
  }

  const Value b = stack_.back();
  stack_.pop_back();
  const Value a = stack_.back();
  stack_.pop_back();
  Value out;
  bool truth = false;
  if (op == Opcode::multiply && !profiling && !debugger_hook_) {
    if (ListObj* lasting = repeat_into_global(heap_, frames_.back(), a, b)) {
      stack_.push_back(Value::object(lasting));
      return true;
    }
  }
  switch (op) {
    case Opcode::add:
    case Opcode::subtract:
    case Opcode::multiply:
    case Opcode::divide:
    case Opcode::floor_divide:
    case Opcode::modulo:
    case Opcode::power:
      if (!binary_arithmetic(*this, op, a, b, &out, failure)) return false;
      stack_.push_back(out);
      return true;
    case Opcode::bit_and:
    case Opcode::bit_or:
    case Opcode::bit_xor:
    case Opcode::shift_left:
    case Opcode::shift_right:
      if (!bitwise(*this, op, a, b, &out, failure)) return false;
      stack_.push_back(out);
      return true;
    case Opcode::compare_eq:
    case Opcode::compare_ne:
      if (!equal(a, b, &truth, failure)) return false;
      if (op == Opcode::compare_ne) truth = !truth;
      break;
    case Opcode::compare_is: truth = a.identical(b); break;
    case Opcode::compare_is_not: truth = !a.identical(b); break;
    case Opcode::compare_in:
    case Opcode::compare_not_in:
      if (!contains(b, a, &truth, failure)) return false;
      if (op == Opcode::compare_not_in) truth = !truth;
      break;
    case Opcode::compare_lt:
    case Opcode::compare_le:
    case Opcode::compare_gt:
    case Opcode::compare_ge:
      if (!ordering(*this, op, a, b, &truth, failure)) return false;
      break;
    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
  stack_.push_back(Value::boolean(truth));
  return true;
}

}  // namespace tavlo_script
