#pragma once
// What the type inference knows of one value: a kind on a small lattice, a shape
// for the element and field types of lists, tuples and dicts, and, for a value
// whose kinds clash, whether only int and float met.
//
// The lattice runs from unknown (nothing seen yet) to conflicting (two types
// met). None joins into anything without harm, so an optional value keeps its type.

#include <cstdint>
#include <string_view>

namespace tavlo_script {

// The value of each kind is fixed: reports and tools name kinds by number.
enum class InferredType : std::uint8_t {
  unknown = 0,
  conflicting = 1,
  nil = 2,
  boolean = 3,
  integer = 4,
  number = 5,
  string = 6,
  entity = 7,
  vector2 = 8,
  list = 9,
  dict = 10,
  tuple = 11,
  bytes = 12,
  engine_value = 13,  // an object made by an engine class
};

// "unknown", "conflicting", "nil", "bool", "int", "float", "str", "Entity", "Vector2",
// "list", "dict", "tuple", "bytes", "engine value"; "?" past the end.
std::string_view type_name(InferredType type);

// Whether a native build could keep a value of this kind unboxed: bool, int, float,
// Entity and Vector2.
bool is_unboxable(InferredType type);

// Which types met in a conflicting value. Means nothing for other kinds, where it is none.
enum class Conflict : std::uint8_t { none = 0, numeric = 1, mixed = 2 };

struct TypeFact {
  InferredType kind = InferredType::unknown;
  std::uint32_t shape = 0;  // 0 for none
  Conflict conflict = Conflict::none;

  bool operator==(const TypeFact&) const = default;
};

// Kind and shape alike; the conflict byte is not compared.
inline bool same_kind_and_shape(const TypeFact& a, const TypeFact& b) {
  return a.kind == b.kind && a.shape == b.shape;
}

InferredType join_kinds(InferredType a, InferredType b);

// The kind and conflict byte of the join of two facts. The shape is left 0: joining
// shapes needs the inference's shape table.
TypeFact join_kind_and_conflict(const TypeFact& a, const TypeFact& b);

// The fact of a binary operation on operands of these facts, whatever the operator:
// int with float widens to float, alike kinds stay, anything else is not known.
TypeFact binary_operation_fact(const TypeFact& left, const TypeFact& right);

}  // namespace tavlo_script
