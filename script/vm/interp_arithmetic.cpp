// Arithmetic, bitwise operators and comparisons. Integers are 64-bit: a result
// that does not fit fails with OverflowError, checked before it is computed.
// The loop has already tried int and float add, subtract, multiply and the
// ordering comparisons without a failure path; everything else comes here.

#include <cmath>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/vm.h"

namespace tavlo_script {

using detail::fail;

namespace {

bool int_like(const Value& v) { return v.is_int() || v.is_bool(); }
std::int64_t int_of(const Value& v) { return v.is_bool() ? (v.b ? 1 : 0) : v.i; }

bool overflow(VM::Failure* failure) { return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow"); }
bool division_by_zero(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::zero_division_error, "division by zero");
}
bool unsupported(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error, "unsupported operand types");
}

// Both operands int-like (bools as 0 and 1), any operator but divide.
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
      if (a == INT64_MIN && b == -1) return overflow(failure);
      r = a / b;
      if (a % b != 0 && ((a < 0) != (b < 0))) --r;
      break;
    case Opcode::modulo:
      if (b == 0) return division_by_zero(failure);
      if (b == -1) {
        r = 0;
        break;
      }
      r = a % b;
      if (r != 0 && ((r < 0) != (b < 0))) r += b;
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
      r = std::floor(a / b);
      break;
    case Opcode::modulo:
      if (b == 0.0) return division_by_zero(failure);
      r = detail::float_mod(a, b);
      break;
    case Opcode::power:
      if (a == 0.0 && b < 0.0) {
        return fail(failure, RuntimeErrorKind::zero_division_error, "zero cannot be raised to a negative power");
      }
      r = std::pow(a, b);
      break;
    default: return unsupported(failure);
  }
  *out = Value::number(r);
  return true;
}

// The binary operators add to power.
bool binary_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  Heap& heap = vm.heap();
  if (a.is_ref() || b.is_ref()) {
    Object* x = object_of(a);
    Object* y = object_of(b);
    if (op == Opcode::add && x && y && x->kind == y->kind) {
      if (x->kind == ObjectKind::string) {
        std::string joined(string_of(a));
        joined += string_of(b);
        return vm.make_string(joined, out, failure);
      }
      if (x->kind == ObjectKind::list || x->kind == ObjectKind::tuple) {
        const Value *xs, *ys;
        std::uint32_t nx, ny;
        detail::as_sequence(a, &xs, &nx);
        detail::as_sequence(b, &ys, &ny);
        std::vector<Value> items(xs, xs + nx);
        items.insert(items.end(), ys, ys + ny);
        if (x->kind == ObjectKind::tuple) {
          return detail::make_tuple_value(heap, items.data(), static_cast<std::uint32_t>(items.size()), out, failure);
        }
        return detail::make_list_value(heap, items, out, failure);
      }
    }
    if (op == Opcode::add && x && y &&
        ((x->kind == ObjectKind::list && y->kind == ObjectKind::tuple) ||
         (x->kind == ObjectKind::tuple && y->kind == ObjectKind::list))) {
      return fail(failure, RuntimeErrorKind::type_error, "cannot add a list and a tuple");
    }
    if (op == Opcode::modulo && x && x->kind == ObjectKind::string) return vm.format_percent(a, b, out, failure);
    if (x || y) return detail::fail_not_implemented(failure, std::string(opcode_name(op)) + " of these values");
  }
  if (a.is_vec2() || b.is_vec2()) return detail::fail_not_implemented(failure, "arithmetic on a Vector2");
  if (!a.is_numeric() || !b.is_numeric()) return unsupported(failure);
  if (int_like(a) && int_like(b) && op != Opcode::divide && !(op == Opcode::power && int_of(b) < 0)) {
    return integer_arithmetic(op, int_of(a), int_of(b), out, failure);
  }
  return float_arithmetic(op, a.as_number(), b.as_number(), out, failure);
}

bool contains(const Value& container, const Value& item) {
  Object* o = object_of(container);
  if (!o) return false;
  switch (o->kind) {
    case ObjectKind::string:
      return as_string(item) && string_of(container).find(string_of(item)) != std::string_view::npos;
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* items;
      std::uint32_t count;
      detail::as_sequence(container, &items, &count);
      for (std::uint32_t i = 0; i < count; ++i) {
        if (values_equal(items[i], item)) return true;
      }
      return false;
    }
    case ObjectKind::dict: {
      Value found;
      return Heap::dict_get(static_cast<DictObj*>(o), item, &found);
    }
    case ObjectKind::range: {
      auto* r = static_cast<RangeObj*>(o);
      if (!item.is_numeric()) return false;
      double v = item.as_number();
      if (item.is_float() && (std::floor(v) != v || !std::isfinite(v))) return false;
      std::int64_t n = item.is_float() ? static_cast<std::int64_t>(v) : int_of(item);
      bool inside = r->step > 0 ? (r->start <= n && n < r->stop) : (r->start >= n && n > r->stop);
      // Unsigned differences are exact here: n lies between start and stop.
      std::uint64_t distance = r->step > 0 ? static_cast<std::uint64_t>(n) - static_cast<std::uint64_t>(r->start)
                                           : static_cast<std::uint64_t>(r->start) - static_cast<std::uint64_t>(n);
      std::uint64_t stride = r->step > 0 ? static_cast<std::uint64_t>(r->step) : 0 - static_cast<std::uint64_t>(r->step);
      return inside && distance % stride == 0;
    }
    default: return false;
  }
}

}  // namespace

bool VM::exec_arithmetic(Opcode op, Failure* failure) {
  Value out;
  switch (op) {
    case Opcode::negate:
    case Opcode::positive:
    case Opcode::invert: {
      Value& a = stack_.back();
      if (op == Opcode::positive) return true;
      if (op == Opcode::invert) {
        if (!a.is_int()) return fail(failure, RuntimeErrorKind::type_error, "~ needs an integer");
        a = Value::integer(~a.i);
        return true;
      }
      if (a.is_float()) {
        a = Value::number(-a.f);
      } else if (a.is_int()) {
        if (a.i == INT64_MIN) return overflow(failure);
        a = Value::integer(-a.i);
      } else if (a.is_vec2() || numeric_block(a, nullptr)) {
        return detail::fail_not_implemented(failure, "negating a vector");
      } else {
        return fail(failure, RuntimeErrorKind::type_error, "cannot negate this value");
      }
      return true;
    }
    default: break;
  }

  const Value b = stack_.back();
  stack_.pop_back();
  const Value a = stack_.back();
  stack_.pop_back();
  switch (op) {
    case Opcode::add:
    case Opcode::subtract:
    case Opcode::multiply:
    case Opcode::divide:
    case Opcode::floor_divide:
    case Opcode::modulo:
    case Opcode::power:
      if (!binary_arithmetic(*this, op, a, b, &out, failure)) return false;
      break;
    case Opcode::compare_eq: out = Value::boolean(values_equal(a, b)); break;
    case Opcode::compare_ne: out = Value::boolean(!values_equal(a, b)); break;
    case Opcode::compare_is: out = Value::boolean(a.identical(b)); break;
    case Opcode::compare_is_not: out = Value::boolean(!a.identical(b)); break;
    case Opcode::compare_in: out = Value::boolean(contains(b, a)); break;
    case Opcode::compare_not_in: out = Value::boolean(!contains(b, a)); break;
    case Opcode::compare_lt:
    case Opcode::compare_le:
    case Opcode::compare_gt:
    case Opcode::compare_ge: {
      DictObj* x = as_dict(a);
      DictObj* y = as_dict(b);
      if (x && y && x->is_set() && y->is_set()) return detail::fail_not_implemented(failure, "comparing sets");
      Failure refused;
      int r = a.is_numeric() && b.is_numeric() ? numeric_compare(a, b) : compare(a, b, &refused);
      if (refused.kind != RuntimeErrorKind::none) return fail(failure, refused.kind, std::move(refused.message));
      bool result = false;
      if (r != 2) {
        switch (op) {
          case Opcode::compare_lt: result = r < 0; break;
          case Opcode::compare_le: result = r <= 0; break;
          case Opcode::compare_gt: result = r > 0; break;
          default: result = r >= 0; break;
        }
      }
      out = Value::boolean(result);
      break;
    }
    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
  stack_.push_back(out);
  return true;
}

}  // namespace tavlo_script
