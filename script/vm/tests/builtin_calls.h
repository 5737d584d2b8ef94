#pragma once
// Calls builtins directly on a VM over an empty module and renders each outcome
// as one text: the result's repr, or the error's Python name and message. Rows
// of a table carry the Python expression they stand for, so that the expected
// texts can be read (and were taken) from what python3 prints for it.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

struct BuiltinRow {
  const char* python;    // the call as Python writes it
  std::string outcome;   // what the VM gave
  const char* expected;  // repr of the result, or "ErrorName: message"
};

class BuiltinCalls : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kChunk = 1 << 16;
  using Keywords = std::vector<std::pair<std::string_view, Value>>;

  BuiltinCalls() : BuiltinCalls(Heap::kDefaultFrameBudget) {}
  explicit BuiltinCalls(std::uint64_t frame_budget) : module_(empty_module()), vm_(module_, kChunk, frame_budget) {}

  static Module empty_module() {
    Module m;
    m.names.push_back("main");
    m.functions.emplace_back();
    return m;
  }

  static Value i(long long v) { return Value::integer(v); }
  static Value f(double v) { return Value::number(v); }
  static Value b(bool v) { return Value::boolean(v); }
  static Value none() { return Value{}; }
  Value s(std::string_view text) {
    return made([&](Value* out, VM::Failure* failure) { return vm_.make_string(text, out, failure); });
  }
  Value list(std::initializer_list<Value> items) {
    return made([&](Value* out, VM::Failure* failure) {
      return detail::make_list_value(vm_.heap(), std::vector<Value>(items), out, failure);
    });
  }
  Value tuple(std::initializer_list<Value> items) {
    return made([&](Value* out, VM::Failure* failure) {
      return detail::make_tuple_value(vm_.heap(), items.begin(), static_cast<std::uint32_t>(items.size()), out, failure);
    });
  }
  Value set(std::initializer_list<Value> items) {
    return made([&](Value* out, VM::Failure* failure) {
      return detail::make_set_value(vm_.heap(), std::vector<Value>(items), out, failure);
    });
  }
  Value dict(std::initializer_list<std::pair<Value, Value>> entries) {
    DictObj* d = vm_.heap().new_dict(4, false);
    for (const auto& [key, value] : entries) EXPECT_TRUE(vm_.heap().dict_set(d, key, value));
    return Value::object(d);
  }
  // The value a maker makes; a refusal fails the test.
  template <typename Maker>
  static Value made(Maker maker) {
    Value out;
    VM::Failure failure;
    EXPECT_TRUE(maker(&out, &failure)) << failure.message;
    return out;
  }
  // A builtin object by name, as scripts see it.
  Value builtin(const char* name) { return vm_.global(name); }

  // Calls a builtin by name and gives the outcome as text.
  std::string call(const char* name, std::vector<Value> positional, const Keywords& keywords = {}) {
    Value out;
    VM::Failure failure;
    return outcome(call_builtin(name, positional, keywords, &out, &failure), out, failure);
  }
  // The same, with the result itself for checks that go beyond its text.
  bool call_builtin(const char* name, std::vector<Value> positional, const Keywords& keywords, Value* out,
                    VM::Failure* failure) {
    std::vector<std::string_view> names;
    std::vector<Value> values;
    for (const auto& [keyword, value] : keywords) {
      names.push_back(keyword);
      values.push_back(value);
    }
    const VM::CallArgs args{positional.data(), static_cast<std::uint32_t>(positional.size()), names.data(),
                            values.data(), static_cast<std::uint32_t>(names.size())};
    return vm_.call_builtin(id_of(name), args, out, failure);
  }
  std::string outcome(bool ok, const Value& out, const VM::Failure& failure) const {
    if (ok) return vm_.to_repr(out);
    return std::string(runtime_error_name(failure.kind)) + ": " + failure.message;
  }

  static std::uint16_t id_of(const char* name) {
    for (std::uint16_t id = 0; detail::kBuiltinNames[id]; ++id) {
      if (std::strcmp(detail::kBuiltinNames[id], name) == 0) return id;
    }
    ADD_FAILURE() << "no builtin " << name;
    return 0;
  }

  static void expect_rows(const std::vector<BuiltinRow>& rows) {
    for (const BuiltinRow& row : rows) EXPECT_EQ(row.outcome, row.expected) << row.python;
  }

  Module module_;
  VM vm_;
};

}  // namespace tavlo_script::vm_test
