#pragma once
// Script values made directly in a VM's heap for library tests, so that a test
// can hand an operation the containers it needs without compiling code to build
// them. Everything is made in the frame region unless escaped.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>

#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The `persistent` argument of the heap's new_ calls for a frame-region object.
inline constexpr bool kFrame = false;

// The value that refers to a heap object.
inline Value ref(Object* o) { return Value::object(o); }

class ValueBuilder {
 public:
  explicit ValueBuilder(VM& vm) : heap_(vm.heap()) {}

  static Value nil() { return Value{}; }
  static Value i(long long v) { return Value::integer(v); }
  static Value f(double v) { return Value::number(v); }
  static Value b(bool v) { return Value::boolean(v); }

  Value s(std::string_view text) { return Value::object(heap_.new_string(text, false)); }
  Value bytes(std::string_view data) {
    return Value::object(heap_.new_bytes(data.data(), static_cast<std::uint32_t>(data.size()), false));
  }
  Value list(std::initializer_list<Value> items) {
    ListObj* l = heap_.new_list(static_cast<std::uint32_t>(items.size()), false);
    for (const Value& v : items) heap_.list_push(l, v);
    return Value::object(l);
  }
  Value tuple(std::initializer_list<Value> items) {
    TupleObj* t = heap_.new_tuple(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t n = 0;
    for (const Value& v : items) t->items()[n++] = v;
    return Value::object(t);
  }
  Value dict(std::initializer_list<std::pair<Value, Value>> entries) {
    DictObj* d = heap_.new_dict(static_cast<std::uint32_t>(entries.size()), false);
    for (const auto& [k, v] : entries) heap_.dict_set(d, k, v);
    return Value::object(d);
  }
  Value set(std::initializer_list<Value> items) {
    DictObj* d = heap_.new_set(static_cast<std::uint32_t>(items.size()), false);
    for (const Value& v : items) heap_.dict_set(d, v, Value{});
    return Value::object(d);
  }
  Value range(std::int64_t start, std::int64_t stop, std::int64_t step = 1) {
    return Value::object(heap_.new_range(start, stop, step, false));
  }
  Value slice(Value start, Value stop, Value step = Value{}) {
    return Value::object(heap_.new_slice(start, stop, step, false));
  }
  // A copy in the persistent region, as a global would hold it; the caller owns one count.
  Value persistent(const Value& v) { return heap_.escape(v); }

 private:
  Heap& heap_;
};

// An integer value, as I(3).
inline constexpr auto I = ValueBuilder::i;

}  // namespace tavlo_script::vm_test
