/*
 * Pins how type facts are named, joined and carried through binary operations. A fact is a kind
 * plus, for conflicts, a cause: numeric when only int and float met, mixed otherwise. The tables
 * turn facts into short strings such as "conflicting/numeric", so one comparison covers both
 * parts.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/front/inferred_type.h"

namespace tavlo_script {
namespace {

using T = InferredType;
using C = Conflict;

TypeFact fact(T kind, C conflict = C::none) { return TypeFact{kind, 0, conflict}; }

// A conflict without a cause prints as bare "conflicting", so a lost cause fails the comparison.
std::string text(const TypeFact& fact) {
  std::string out(type_name(fact.kind));
  if (fact.conflict == C::numeric) out += "/numeric";
  if (fact.conflict == C::mixed) out += "/mixed";
  return out;
}

TEST(InferredType, NamesAndUnboxableKinds) {
  const char* names[] = {"unknown", "conflicting", "nil",     "bool", "int",  "float", "str",
                         "Entity",  "Vector2",     "list",    "dict", "tuple", "bytes", "engine value"};
  // Walking by number ties each name to its enumerator's position, so reordering the enum fails
  // here.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(type_name(static_cast<T>(i)), names[i]) << i;
  EXPECT_EQ(type_name(static_cast<T>(14)), "?");
  EXPECT_EQ(type_name(static_cast<T>(255)), "?");

  std::string unboxable;
  // Runs past the 14 known kinds as well: an unknown value taken for unboxable would add "? " to
  // the string.
  for (int i = 0; i < 256; ++i) {
    if (is_unboxable(static_cast<T>(i))) unboxable += std::string(type_name(static_cast<T>(i))) + " ";
  }
  EXPECT_EQ(unboxable, "bool int float Entity Vector2 ");
}

TEST(InferredType, JoinOfFacts) {
  const TypeFact numeric = fact(T::conflicting, C::numeric);
  const TypeFact mixed = fact(T::conflicting, C::mixed);
  struct Row {
    TypeFact a, b;
    const char* joined;
  } rows[] = {
      {fact(T::unknown), fact(T::number), "float"},
      {fact(T::string), fact(T::unknown), "str"},
      {fact(T::nil), fact(T::integer), "int"},
      {fact(T::list), fact(T::nil), "list"},
      {fact(T::nil), fact(T::nil), "nil"},
      {fact(T::integer), fact(T::integer), "int"},
      {fact(T::integer), fact(T::number), "conflicting/numeric"},
      {fact(T::number), fact(T::integer), "conflicting/numeric"},
      {fact(T::integer), fact(T::string), "conflicting/mixed"},
      {fact(T::boolean), fact(T::integer), "conflicting/mixed"},
      {fact(T::tuple), fact(T::vector2), "tuple"},
      {fact(T::vector2), fact(T::tuple), "tuple"},
      {fact(T::vector2), fact(T::list), "conflicting/mixed"},
      // A conflict keeps its cause through None and unknown, and widens when a third type comes.
      {numeric, fact(T::nil), "conflicting/numeric"},
      {fact(T::unknown), numeric, "conflicting/numeric"},
      {numeric, fact(T::number), "conflicting/numeric"},
      {numeric, numeric, "conflicting/numeric"},
      {numeric, fact(T::string), "conflicting/mixed"},
      {mixed, fact(T::integer), "conflicting/mixed"},
      {fact(T::nil), mixed, "conflicting/mixed"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(text(join_kind_and_conflict(row.a, row.b)), row.joined) << text(row.a) << " with " << text(row.b);
  }
}

TEST(InferredType, BinaryOperations) {
  struct Row {
    TypeFact left, right;
    const char* result;
  } rows[] = {
      {fact(T::integer), fact(T::integer), "int"},  // even divided: the operator is not looked at
      {fact(T::integer), fact(T::number), "float"},
      {fact(T::number), fact(T::integer), "float"},
      {fact(T::string), fact(T::string), "str"},
      {fact(T::string), fact(T::integer), "unknown"},
      {fact(T::nil), fact(T::integer), "unknown"},
      {fact(T::unknown), fact(T::integer), "unknown"},
      {fact(T::conflicting, C::mixed), fact(T::unknown), "unknown"},
      {fact(T::conflicting, C::numeric), fact(T::integer), "conflicting/numeric"},
      {fact(T::number), fact(T::conflicting, C::numeric), "conflicting/numeric"},
      {fact(T::conflicting, C::numeric), fact(T::string), "conflicting/mixed"},
  };
  for (const Row& row : rows) {
    TypeFact result = binary_operation_fact(row.left, row.right);
    EXPECT_EQ(text(result), row.result) << text(row.left) << " with " << text(row.right);
    // No operation in the table may give its result a shape.
    EXPECT_EQ(result.shape, 0u);
  }
}

}  // namespace
}  // namespace tavlo_script
