/*
 * Turns C++ literals and initializer lists into script values, allocating strings and containers
 * through the heap of the VM given to the constructor. Only a reference to that heap is kept, so
 * the VM must outlive the maker. Scalars need no heap and come from free functions.
 */
#pragma once
// Frame-region values for tests that call the VM's library directly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

class ValueMaker {
 public:
  explicit ValueMaker(VM& vm) : heap_(vm.heap()) {}

  Value str(std::string_view text) { return Value::object(heap_.new_string(text, false)); }
  Value list(std::initializer_list<Value> items) {
    ListObj* l = heap_.new_list(0, false);
    for (const Value& v : items) EXPECT_TRUE(heap_.list_push(l, v));
    return Value::object(l);
  }
  // The tuple is created at its full length and its slots are assigned directly, unlike a list,
  // which grows by pushes that are each expected to succeed.
  Value tuple(std::initializer_list<Value> items) {
    TupleObj* t = heap_.new_tuple(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t i = 0;
    for (const Value& v : items) t->items()[i++] = v;
    return Value::object(t);
  }
  Value set(std::initializer_list<Value> items) {
    // A set is a DictObj whose items are the keys, each with a default Value stored beside it.
    DictObj* s = heap_.new_set(0, false);
    for (const Value& v : items) EXPECT_TRUE(heap_.dict_set(s, v, Value{}));
    return Value::object(s);
  }
  Value dict(std::initializer_list<std::pair<Value, Value>> entries) {
    DictObj* d = heap_.new_dict(0, false);
    for (const auto& [k, v] : entries) EXPECT_TRUE(heap_.dict_set(d, k, v));
    return Value::object(d);
  }
  Value range(std::int64_t start, std::int64_t stop, std::int64_t step) {
    return Value::object(heap_.new_range(start, stop, step, false));
  }

 private:
  Heap& heap_;
};

inline Value I(long long v) { return Value::integer(v); }
inline Value F(double v) { return Value::number(v); }
inline Value B(bool v) { return Value::boolean(v); }

}  // namespace tavlo_script::vm_test
