/*
 * Reads and writes attributes on VM values directly, without running a script. Each test builds
 * its values on a VM over a module that holds one name, calls load_attribute or store_attribute,
 * and compares the repr of the result or the failure. Component reads go through one helper that
 * turns a failure into the text "fails", so refusals and values are compared alike; the tests that
 * care about the error's kind and message call the VM themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

class Attributes : public ::testing::Test {
 protected:
  // Must stay above vm: members are initialised in declaration order, and the VM is constructed
  // from this module.
  Module module = [] {
    Module m;
    m.names.emplace_back("main");
    return m;
  }();
  VM vm{module, 1 << 16};

  // Lanes are given as floats even for an integer block, so the conversion is left to the VM. The
  // list's length sets the lane count.
  Value block(VM::EngineType type, std::initializer_list<float> lanes, bool integer = false) {
    return vm.make_numeric_block(vm.engine_type(type), static_cast<std::uint32_t>(lanes.size()), integer,
                                 lanes.begin());
  }
  std::string read(const Value& object, std::string_view name) {
    Value out;
    VM::Failure failure;
    if (!vm.load_attribute(object, name, &out, &failure)) return "fails";
    return vm.to_repr(out);
  }
};

TEST_F(Attributes, VectorAndColourComponentsByTheirLetters) {
  Value colour = block(VM::color, {1, 0.5f, 0, 1});
  EXPECT_EQ(read(colour, "g"), "0.5");
  EXPECT_EQ(read(colour, "a"), "1.0");
  EXPECT_EQ(read(colour, "z"), "fails");  // colours have no x, y, z, w
  Value v2 = block(VM::vector2, {0.1f, -2});
  EXPECT_EQ(read(v2, "x"), "0.1");  // the shortest text of the 32-bit float
  EXPECT_EQ(read(v2, "z"), "fails");  // beyond its two lanes
  EXPECT_EQ(read(v2, "xy"), "fails");
  Value v3i = block(VM::vector3i, {7, -3, 0}, true);
  EXPECT_EQ(read(v3i, "y"), "-3");
  // An infinite lane saturates at the largest 64-bit integer and NaN becomes 0; a bare C++ cast of
  // either would be undefined.
  EXPECT_EQ(read(block(VM::vector2i, {INFINITY, NAN}, true), "x"), "9223372036854775807");
  EXPECT_EQ(read(block(VM::vector2i, {INFINITY, NAN}, true), "y"), "0");
}

TEST_F(Attributes, StoringAComponentChangesTheEngineValueInPlace) {
  Value v3i = block(VM::vector3i, {1, 2, 3}, true);
  VM::Failure failure;
  ASSERT_TRUE(vm.store_attribute(v3i, "x", Value::number(2.9), &failure));
  // Integer lanes truncate toward zero: -2.9 is stored as -2, where flooring would give -3.
  ASSERT_TRUE(vm.store_attribute(v3i, "z", Value::number(-2.9), &failure));
  EXPECT_EQ(read(v3i, "x"), "2");
  EXPECT_EQ(read(v3i, "z"), "-2");
  Value colour = block(VM::color, {1, 1, 1, 1});
  ASSERT_TRUE(vm.store_attribute(colour, "b", Value::integer(0), &failure));
  ASSERT_TRUE(vm.store_attribute(colour, "r", Value{}, &failure));  // not a number: 0
  EXPECT_EQ(read(colour, "b"), "0.0");
  EXPECT_EQ(read(colour, "r"), "0.0");
  EXPECT_EQ(read(colour, "g"), "1.0");
  // A vec2 is a value, not an engine object: its components cannot be assigned.
  EXPECT_FALSE(vm.store_attribute(Value::vec2(1, 2), "x", Value::integer(3), &failure));
  EXPECT_EQ(failure.kind, RuntimeErrorKind::attribute_error);
  EXPECT_EQ(failure.message, "cannot set 'x' on (1.0, 2.0)");
}

// Methods of strings and containers are attributes only of the kinds they
// apply to; anything else names the value's type, as the inspector spells it.
TEST_F(Attributes, MethodsAndMissingNamesOfPlainValues) {
  vm_test::ValueBuilder make(vm);
  Value upper;
  VM::Failure failure;
  // The loaded method remembers its receiver: invoke passes no arguments below and still gives
  // 'AB'.
  ASSERT_TRUE(vm.load_attribute(make.s("ab"), "upper", &upper, &failure)) << failure.message;
  Value result;
  ASSERT_TRUE(vm.invoke(upper, nullptr, 0, &result, &failure)) << failure.message;
  EXPECT_EQ(vm.to_repr(result), "'AB'");

  struct Case {
    Value object;
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {Value::integer(5), "foo", "int object has no attribute 'foo'"},
      {Value{}, "foo", "nil object has no attribute 'foo'"},
      {make.list({Value::integer(1)}), "upper", "list object has no attribute 'upper'"},
      {make.set({Value::integer(1)}), "append", "set object has no attribute 'append'"},
      {make.tuple({Value::integer(1), Value::integer(2), Value::integer(3)}), "x", "tuple object has no attribute 'x'"},
  };
  for (const Case& c : cases) {
    Value out;
    // Cleared so that the kind and message of the previous row cannot satisfy this one.
    failure = {};
    EXPECT_FALSE(vm.load_attribute(c.object, c.name, &out, &failure)) << c.message;
    EXPECT_EQ(failure.kind, RuntimeErrorKind::attribute_error) << c.message;
    EXPECT_EQ(failure.message, c.message);
  }
}

}  // namespace
}  // namespace tavlo_script
