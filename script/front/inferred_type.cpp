/*
 * Names the inferred kinds and defines how they combine. join_kinds merges two kinds that one
 * variable may have, and join_kind_and_conflict adds whether only numbers clashed.
 * binary_operation_fact types an operator's result, where int and float widen to float instead of
 * clashing. The functions keep no state, and the facts they build have shape 0.
 */
#include "script/front/inferred_type.h"

#include <array>

namespace tavlo_script {
namespace {

// Indexed by the number of the kind, so the order must follow InferredType: vector2 is 8 and finds
// "Vector2".
constexpr std::array<std::string_view, 14> kTypeNames = {
    "unknown", "conflicting", "nil",  "bool",  "int",   "float", "str",
    "Entity",  "Vector2",     "list", "dict",  "tuple", "bytes", "engine value",
};

bool is_number(InferredType kind) { return kind == InferredType::integer || kind == InferredType::number; }

// Numeric sides make a numeric conflict: an int or a float, or a conflict of only those.
bool is_numeric(const TypeFact& fact) { return is_number(fact.kind) || fact.conflict == Conflict::numeric; }

Conflict clash(const TypeFact& a, const TypeFact& b) {
  return is_numeric(a) && is_numeric(b) ? Conflict::numeric : Conflict::mixed;
}

}  // namespace

std::string_view type_name(InferredType type) {
  auto index = static_cast<std::size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : "?";
}

bool is_unboxable(InferredType type) {
  switch (type) {
    case InferredType::boolean:
    case InferredType::integer:
    case InferredType::number:
    case InferredType::entity:
    case InferredType::vector2:
      return true;
    default:
      return false;
  }
}

InferredType join_kinds(InferredType a, InferredType b) {
  // unknown is tested before nil, so unknown with nil gives nil, while nil with int gives int. A
  // side that is already conflicting stays so against any other kind.
  if (a == InferredType::unknown) return b;
  if (b == InferredType::unknown) return a;
  if (a == InferredType::nil) return b;
  if (b == InferredType::nil) return a;
  if (a == b) return a;
  bool vector_and_tuple = (a == InferredType::vector2 && b == InferredType::tuple) ||
                          (a == InferredType::tuple && b == InferredType::vector2);
  return vector_and_tuple ? InferredType::tuple : InferredType::conflicting;
}

TypeFact join_kind_and_conflict(const TypeFact& a, const TypeFact& b) {
  TypeFact joined;
  joined.kind = join_kinds(a.kind, b.kind);
  if (joined.kind != InferredType::conflicting) return joined;
  auto passes_through = [](InferredType kind) { return kind == InferredType::unknown || kind == InferredType::nil; };
  // One side added nothing, so the conflict came whole from the other and keeps its sort; one that
  // carries no sort counts as mixed.
  if (passes_through(a.kind) || passes_through(b.kind)) {
    const TypeFact& other = passes_through(a.kind) ? b : a;
    joined.conflict = other.conflict == Conflict::none ? Conflict::mixed : other.conflict;
  } else {
    joined.conflict = clash(a, b);
  }
  return joined;
}

TypeFact binary_operation_fact(const TypeFact& left, const TypeFact& right) {
  TypeFact result;
  // unknown is tested first, so it wins even over a conflicting operand.
  if (left.kind == InferredType::unknown || right.kind == InferredType::unknown) return result;
  if (left.kind == InferredType::conflicting || right.kind == InferredType::conflicting) {
    result.kind = InferredType::conflicting;
    // An int with a numeric conflict stays numeric; a str with one becomes mixed.
    result.conflict = clash(left, right);
  } else if (is_number(left.kind) && is_number(right.kind) &&
             (left.kind == InferredType::number || right.kind == InferredType::number)) {
    result.kind = InferredType::number;
  } else if (left.kind == right.kind) {
    result.kind = left.kind;
  }
  return result;
}

}  // namespace tavlo_script
