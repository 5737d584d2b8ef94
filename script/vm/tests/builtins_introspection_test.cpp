// type, isinstance, callable, hasattr and getattr.

#include <gtest/gtest.h>

#include "script/vm/tests/builtin_calls.h"

namespace tavlo_script {
namespace {

using vm_test::BuiltinCalls;
using Builtins = BuiltinCalls;

// type() answers in one of two ways: with the builtin that has the type's name (3 gives int, a
// vec2 gives tuple), or, for types without one, with a text. Each row fills either builtin or
// text, and the loop picks its comparison by which one is set.
TEST_F(Builtins, TypeIsTheBuiltinOfThatNameOrAText) {
  struct Case {
    Value value;
    const char* builtin;  // null when type() gives a text
    const char* text;
  };
  Value range_value;
  VM::Failure failure;
  // The fixture has no maker for ranges, so the builtin itself makes one.
  ASSERT_TRUE(call_builtin("range", {i(1)}, {}, &range_value, &failure));
  const Case cases[] = {
      {i(3), "int", nullptr},
      {b(true), "bool", nullptr},
      {f(1.5), "float", nullptr},
      {s(""), "str", nullptr},
      {list({}), "list", nullptr},
      {tuple({}), "tuple", nullptr},
      {Value::vec2(1, 2), "tuple", nullptr},
      {dict({}), "dict", nullptr},
      {set({}), "set", nullptr},
      {range_value, "range", nullptr},
      {none(), nullptr, "\"<class 'NoneType'>\""},
      {Value::entity(3, 1), nullptr, "\"<class 'Entity'>\""},
      {builtin("len"), nullptr, "\"<class 'builtin_function_or_method'>\""},
  };
  for (const Case& c : cases) {
    Value out;
    ASSERT_TRUE(call_builtin("type", {c.value}, {}, &out, &failure)) << failure.message;
    if (c.builtin) {
      // Compares identity rather than repr: the result has to be the same value the global name
      // gives.
      EXPECT_TRUE(out.identical(builtin(c.builtin))) << c.builtin;
    } else {
      // The expected texts carry their own double quotes because the repr of a string that
      // contains single quotes is written with them.
      EXPECT_EQ(vm_.to_repr(out), c.text);
    }
  }
  // A script that rebinds the name gets what it bound.
  vm_.assign_global("int", i(7));
  // Kept last, since from here on builtin("int") gives 7 on this VM and the rows above would no
  // longer hold.
  EXPECT_EQ(call("type", {i(3)}), "7");
}

TEST_F(Builtins, IsinstanceMatchesBuiltinsTuplesAndTypeNames) {
  Value range_value;
  VM::Failure failure;
  ASSERT_TRUE(call_builtin("range", {i(3)}, {}, &range_value, &failure));
  // True counts as an int, but 1 is no bool and no float. A tuple matches when one of its members
  // does, at any depth: 'a' reaches str through (int, (list, str)). An empty tuple has no member
  // to match, so the answer is False.
  expect_rows({
      {"isinstance(True, int)", call("isinstance", {b(true), builtin("int")}), "True"},
      {"isinstance(1, bool)", call("isinstance", {i(1), builtin("bool")}), "False"},
      {"isinstance(1, float)", call("isinstance", {i(1), builtin("float")}), "False"},
      {"isinstance(1.0, (int, float))", call("isinstance", {f(1.0), tuple({builtin("int"), builtin("float")})}), "True"},
      {"isinstance('a', (int, (list, str)))",
       call("isinstance", {s("a"), tuple({builtin("int"), tuple({builtin("list"), builtin("str")})})}), "True"},
      {"isinstance({}, dict)", call("isinstance", {dict({}), builtin("dict")}), "True"},
      {"isinstance(set(), dict)", call("isinstance", {set({}), builtin("dict")}), "False"},
      {"isinstance(set(), set)", call("isinstance", {set({}), builtin("set")}), "True"},
      {"isinstance(range(3), range)", call("isinstance", {range_value, builtin("range")}), "True"},
      {"isinstance([], ())", call("isinstance", {list({}), tuple({})}), "False"},
  });
  // Beyond Python: a vec2 is a tuple, classes may come as a list or a type
  // name, and anything that names no class matches nothing.
  EngineObj* colour = vm_.heap().new_engine_value(vm_.engine_type(VM::color), 16, false);
  // Stops the test here, because the rows below wrap this pointer in a Value.
  ASSERT_NE(colour, nullptr);
  // The first column is just a label for failure messages here, not an expression to compare with
  // python3. The colour matches both its own type name and the general name 'object'.
  expect_rows({
      {"isinstance(vec2, tuple)", call("isinstance", {Value::vec2(1, 2), builtin("tuple")}), "True"},
      {"isinstance('a', [int, str])", call("isinstance", {s("a"), list({builtin("int"), builtin("str")})}), "True"},
      {"isinstance(None, 'NoneType')", call("isinstance", {none(), s("NoneType")}), "True"},
      {"isinstance(entity, 'Entity')", call("isinstance", {Value::entity(1, 1), s("Entity")}), "True"},
      {"isinstance(colour, 'Color')", call("isinstance", {Value::object(colour), s("Color")}), "True"},
      {"isinstance(colour, 'object')", call("isinstance", {Value::object(colour), s("object")}), "True"},
      {"isinstance(1, '')", call("isinstance", {i(1), s("")}), "False"},
      {"isinstance(1, len)", call("isinstance", {i(1), builtin("len")}), "False"},
      {"isinstance(1, 5)", call("isinstance", {i(1), i(5)}), "False"},
  });

  // A list of classes that holds itself is looked into once.
  Value classes = list({builtin("str")});
  ListObj* held = as_list(classes);
  // After this push the list is [str, itself]. For 1, which is no str, the search goes on into the
  // nested list and would not end if lists already visited were not skipped.
  ASSERT_TRUE(vm_.heap().list_push(held, classes));
  EXPECT_EQ(call("isinstance", {i(1), classes}), "False");
  EXPECT_EQ(call("isinstance", {s("x"), classes}), "True");
}

TEST_F(Builtins, CallableAndAttributesByName) {
  expect_rows({
      {"callable(len)", call("callable", {builtin("len")}), "True"},
      {"callable(5)", call("callable", {i(5)}), "False"},
      {"callable(None)", call("callable", {none()}), "False"},
      {"callable('')", call("callable", {s("")}), "False"},
      {"getattr(len, '__name__')", call("getattr", {builtin("len"), s("__name__")}), "'len'"},
      {"getattr(5, 'nope', 0)", call("getattr", {i(5), s("nope"), i(0)}), "0"},
      {"hasattr('x', 'upper')", call("hasattr", {s("x"), s("upper")}), "True"},
      {"hasattr('x', 'nope')", call("hasattr", {s("x"), s("nope")}), "False"},
  });
  Value method;
  VM::Failure failure;
  // Taken through call_builtin because the method value itself is needed: it is callable, although
  // the text 'x' it came from is not.
  ASSERT_TRUE(call_builtin("getattr", {s("x"), s("upper")}, {}, &method, &failure));
  EXPECT_EQ(call("callable", {method}), "True");

  // Engine names are callable when their row is a function, not a type or a namespace.
  auto native = [&](NativeKind kind) {
    // Finds the first registry row of the wanted kind, so the test does not depend on row numbers.
    // The check after the loop notices a missing kind as long as a new native object starts with a
    // negative row.
    const auto& rows = vm_.registry().rows();
    NativeObj* o = vm_.heap().new_native(0, false);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].kind == kind) {
        o->ref.row = static_cast<std::int32_t>(row);
        break;
      }
    }
    EXPECT_GE(o->ref.row, 0);
    return Value::object(o);
  };
  EXPECT_EQ(call("callable", {native(NativeKind::function)}), "True");
  EXPECT_EQ(call("callable", {native(NativeKind::constructor)}), "False");
  EXPECT_EQ(call("callable", {native(NativeKind::namespace_)}), "False");
  // No row is chosen for this one, and callable() has to answer False for it too.
  Value unnamed = Value::object(vm_.heap().new_native(0, false));
  EXPECT_EQ(call("callable", {unnamed}), "False");

  // Without a default the attribute error stands.
  EXPECT_EQ(call("getattr", {i(5), s("nope")}).rfind("AttributeError: ", 0), 0u);
  // The name's type is checked before the default comes into play: getattr(5, 5, 0) fails, while
  // getattr(5, 'nope', 0) above gives 0. In the same way hasattr() reports a name that is no
  // string instead of answering False.
  expect_rows({
      {"getattr(5, 5)", call("getattr", {i(5), i(5)}), "TypeError: attribute name must be string"},
      {"getattr(5, 5, 0)", call("getattr", {i(5), i(5), i(0)}), "TypeError: attribute name must be string"},
      {"hasattr(5, 5)", call("hasattr", {i(5), i(5)}), "TypeError: hasattr(): attribute name must be string"},
  });
}

}  // namespace
}  // namespace tavlo_script
