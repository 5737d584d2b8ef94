// Services of the VM's library that everything else stands on: type names,
// truthiness of values, result strings, and the method table.

#include "script/vm/library.h"

#include "script/vm/argument_checks.h"

#include <bit>
#include <cmath>
#include <limits>

#include "script/vm/name_tables.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace detail {

const char* type_name(const Value& value) {
  switch (value.tag) {
    case Tag::nil: return "NoneType";
    case Tag::boolean: return "bool";
    case Tag::integer: return "int";
    case Tag::number: return "float";
    case Tag::vec2: return "tuple";
    case Tag::entity: return "Entity";
    case Tag::ref: break;
  }
  const Object* o = value.o;
  if (!o) return "NoneType";
  switch (o->kind) {
    case ObjectKind::string: return "str";
    case ObjectKind::list: return "list";
    case ObjectKind::dict: return o->is_set() ? "set" : "dict";
    case ObjectKind::tuple: return "tuple";
    case ObjectKind::function: return "function";
    case ObjectKind::range: return "range";
    case ObjectKind::iterator: return "iterator";
    case ObjectKind::builtin: return "builtin_function_or_method";
    case ObjectKind::method: return "method";
    case ObjectKind::bytes: return "bytes";
    default: return "object";
  }
}

namespace {

// a / b for a b that is a normal power of two, where the quotient is exact:
// finite and not below the normal range. Cell sizes (x // 32.0) are such.
// Then floor(a / b) is the floor of the true quotient, with its sign of zero,
// and a - trunc(a / b) * b is fmod's remainder without rounding.
bool exact_quotient(double a, double b, double* quotient) {
  const auto bits = std::bit_cast<std::uint64_t>(b);
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  if ((bits & 0x000FFFFFFFFFFFFFull) != 0 || exponent == 0 || exponent == 0x7FF) return false;
  const double q = a / b;
  // A quotient below the normal range (zero from a nonzero a included) has lost bits.
  if (!std::isfinite(q) || (a != 0.0 && std::fabs(q) < std::numeric_limits<double>::min())) return false;
  *quotient = q;
  return true;
}

}  // namespace

double float_mod(double a, double b) {
  double q;
  if (!exact_quotient(a, b, &q)) return float_mod_from_fmod(a, b);
  // fmod's remainder, exactly: trunc(q) * b is no larger than a.
  double r = a - std::trunc(q) * b;
  if (r == 0.0) return std::copysign(0.0, b);
  return (r < 0.0) != (b < 0.0) ? r + b : r;
}

double float_floor_divide(double a, double b) {
  double q;
  if (exact_quotient(a, b, &q)) return std::floor(q);
  return float_floor_divide_from_fmod(a, b);
}

double float_mod_from_fmod(double a, double b) {
  double r = std::fmod(a, b);
  if (r != 0.0) {
    if ((r < 0.0) != (b < 0.0)) r += b;
  } else {
    r = std::copysign(0.0, b);
  }
  return r;
}

double float_floor_divide_from_fmod(double a, double b) {
  // Derived from the remainder rather than floor(a / b), whose rounded quotient
  // can land on the wrong side of an integer: 1 // 0.1 is 9.0, as 1 % 0.1 says.
  double r = std::fmod(a, b);
  double q = (a - r) / b;
  if (r != 0.0 && ((r < 0.0) != (b < 0.0))) q -= 1.0;
  if (q == 0.0) return std::copysign(0.0, a / b);
  double whole = std::floor(q);
  return q - whole > 0.5 ? whole + 1.0 : whole;
}

bool as_sequence(const Value& value, const Value** items, std::uint32_t* count) {
  if (ListObj* list = as_list(value)) {
    *items = list->items;
    *count = list->length;
    return true;
  }
  if (TupleObj* tuple = as_tuple(value)) {
    *items = tuple->items();
    *count = tuple->count;
    return true;
  }
  return false;
}

std::uint64_t range_length(const RangeObj& range) {
  const RangeWalk walk = range_walk(range);
  return walk.span == 0 ? 0 : (walk.span - 1) / walk.stride + 1;
}

bool range_holds(const RangeObj& range, std::int64_t n) {
  const RangeWalk walk = range_walk(range);
  // A value on the far side of start wraps to a distance past any span.
  const auto value = static_cast<std::uint64_t>(n);
  const std::uint64_t distance = walk.up ? value - walk.start : walk.start - value;
  return distance < walk.span && distance % walk.stride == 0;
}

int method_number(std::string_view name) {
  for (std::uint16_t id = 0; id < kMethodNameCount; ++id) {
    if (name == kMethodNames[id]) return id;
  }
  return -1;
}

namespace {

constexpr std::uint64_t bits(std::initializer_list<unsigned> ids) {
  std::uint64_t mask = 0;
  for (unsigned id : ids) mask |= std::uint64_t{1} << id;
  return mask;
}

constexpr std::uint64_t kStringMethods = bits({4, 5, 12, 13, 14, 15, 16, 17, 18, 19, 33, 34, 35, 36, 37, 38, 39, 40,
                                               41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57});
constexpr std::uint64_t kListMethods = bits({0, 1, 2, 3, 4, 5, 9, 10, 11, 20, 21});
constexpr std::uint64_t kTupleMethods = bits({4, 5});
constexpr std::uint64_t kDictMethods = bits({1, 2, 6, 7, 8, 21, 22, 23, 24, 25});
constexpr std::uint64_t kSetMethods = bits({1, 2, 9, 21, 23, 26, 27, 28, 29, 30, 31, 32, 58});

}  // namespace

bool method_applies(const Object* object, std::uint16_t id) {
  if (!object || id >= kMethodNameCount) return false;
  std::uint64_t mask;
  switch (object->kind) {
    case ObjectKind::string: mask = kStringMethods; break;
    case ObjectKind::list: mask = kListMethods; break;
    case ObjectKind::tuple: mask = kTupleMethods; break;
    case ObjectKind::dict: mask = object->is_set() ? kSetMethods : kDictMethods; break;
    default: return false;
  }
  return (mask >> id) & 1;
}

}  // namespace detail

bool VM::truthy(const Value& value) const {
  if (value.tag != Tag::ref) return value.is_truthy();
  const Object* o = value.o;
  if (!o) return false;
  switch (o->kind) {
    case ObjectKind::string: return static_cast<const StringObj*>(o)->length != 0;
    case ObjectKind::tuple: return static_cast<const TupleObj*>(o)->count != 0;
    case ObjectKind::bytes: return static_cast<const BytesObj*>(o)->length != 0;
    case ObjectKind::list: return static_cast<const ListObj*>(o)->length != 0;
    case ObjectKind::dict: return static_cast<const DictObj*>(o)->live != 0;
    case ObjectKind::range: {
      auto* r = static_cast<const RangeObj*>(o);
      return r->step > 0 ? r->start < r->stop : r->start > r->stop;
    }
    case ObjectKind::native: {
      int count = 0;
      return !native_length(static_cast<const NativeObj*>(o), &count) || count != 0;
    }
    default: return true;
  }
}

bool VM::make_string(std::string_view text, Value* out, Failure* failure) {
  StringObj* s = heap_.new_frame_text(text);
  if (!s) return detail::fail_frame_budget(failure);
  *out = Value::object(s);
  return true;
}

}  // namespace tavlo_script
