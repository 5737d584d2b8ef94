// The order of script values: numbers by value, strings by bytes, lists and
// tuples item by item, sets by inclusion (a partial order: two sets that do not
// include one another are unordered, like NaN). Anything else has no order and
// says so in the one message every ordering failure uses.

#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/heap.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace {

// A list, tuple or vec2 seen as items; a vec2 belongs to the tuple family.
struct SequenceView {
  bool is_tuple = false;
  std::uint32_t count = 0;
  const Value* items = nullptr;
  Value pair[2];

  bool read(const Value& v) {
    if (v.is_vec2()) {
      is_tuple = true;
      pair[0] = Value::from_float32(v.v.x);
      pair[1] = Value::from_float32(v.v.y);
      items = pair;
      count = 2;
      return true;
    }
    is_tuple = as_tuple(v) != nullptr;
    return detail::as_sequence(v, &items, &count);
  }
};

}  // namespace

namespace detail {

int compare_strings(const StringObj* a, const StringObj* b) {
  std::uint32_t shorter = a->length < b->length ? a->length : b->length;
  int r = shorter ? std::memcmp(a->data(), b->data(), shorter) : 0;
  if (r != 0) return r < 0 ? -1 : 1;
  return a->length == b->length ? 0 : (a->length < b->length ? -1 : 1);
}

bool set_within(const DictObj* a, const DictObj* b) {
  if (a->live > b->live) return false;
  Value ignored;
  for (std::uint32_t i = 0; i < a->used; ++i) {
    if (a->entries[i].state == 1 && !Heap::dict_get(b, a->entries[i].key, &ignored)) return false;
  }
  return true;
}

}  // namespace detail

namespace {

// -1, 0 or 1 when one set includes the other, else 2 (unordered).
int compare_sets(const DictObj* a, const DictObj* b) {
  const bool within = detail::set_within(a, b);
  const bool around = detail::set_within(b, a);
  if (within) return around ? 0 : -1;
  return around ? 1 : 2;
}

const DictObj* as_set(const Value& v) {
  const DictObj* d = as_dict(v);
  return d && d->is_set() ? d : nullptr;
}

}  // namespace

int VM::compare(const Value& a, const Value& b, Failure* failure) const {
  // The order of two sequences is that of their first differing items, so the
  // walk goes down one pair at a time instead of recursing.
  Value x = a;
  Value y = b;
  for (;;) {
    if (x.is_numeric() && y.is_numeric()) return numeric_compare(x, y);
    StringObj* sx = as_string(x);
    StringObj* sy = as_string(y);
    if (sx && sy) return detail::compare_strings(sx, sy);
    if (const DictObj* set_x = as_set(x)) {
      if (const DictObj* set_y = as_set(y)) return compare_sets(set_x, set_y);
    }
    SequenceView vx, vy;
    if (vx.read(x) && vy.read(y) && vx.is_tuple == vy.is_tuple) {
      std::uint32_t shorter = vx.count < vy.count ? vx.count : vy.count;
      std::uint32_t i = 0;
      for (; i < shorter; ++i) {
        // Ints and strs, what tuple keys mostly hold, are told equal or ordered
        // here; anything else goes through equality, then round the loop.
        const Value& ix = vx.items[i];
        const Value& iy = vy.items[i];
        if (ix.is_int() && iy.is_int()) {
          if (ix.i == iy.i) continue;
          return ix.i < iy.i ? -1 : 1;
        }
        const StringObj* tx = as_string(ix);
        const StringObj* ty = tx ? as_string(iy) : nullptr;
        if (ty) {
          const int order = tx == ty ? 0 : detail::compare_strings(tx, ty);
          if (order == 0) continue;
          return order;
        }
        Equality same = values_equal_checked(ix, iy);
        if (same == Equality::recursed) {
          detail::fail_recursive_comparison(failure);
          return 0;
        }
        if (same == Equality::unequal) break;
      }
      if (i == shorter) return vx.count == vy.count ? 0 : (vx.count < vy.count ? -1 : 1);
      x = vx.items[i];
      y = vy.items[i];
      continue;
    }
    detail::fail(failure, RuntimeErrorKind::type_error,
                 std::string("'<' not supported between instances of '") + detail::type_name(x) + "' and '" +
                     detail::type_name(y) + "'");
    return 0;
  }
}

}  // namespace tavlo_script
