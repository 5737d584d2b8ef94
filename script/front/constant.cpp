/*
 * Builds the entries of a constant pool and decides when two of them are the same. Each builder
 * starts from a default nil constant and sets the kind plus the fields that kind reads, leaving
 * the others at zero. Equality looks only at the fields the builder for that kind has set.
 */
#include "script/front/constant.h"

#include <bit>
#include <utility>

namespace tavlo_script {

Constant Constant::boolean(bool value) {
  Constant c;
  c.kind = ConstantKind::boolean;
  c.bool_value = value ? 1 : 0;
  return c;
}

Constant Constant::integer(std::int64_t value) {
  Constant c;
  c.kind = ConstantKind::integer;
  c.int_value = value;
  return c;
}

Constant Constant::number(double value) {
  Constant c;
  c.kind = ConstantKind::number;
  c.float_value = value;
  return c;
}

Constant Constant::vec2(double x, float y) {
  Constant c;
  c.kind = ConstantKind::vec2;
  c.float_value = x;
  c.vec2_y = y;
  return c;
}

Constant Constant::string(std::uint32_t names_index) {
  Constant c;
  c.kind = ConstantKind::string;
  c.string_index = names_index;
  return c;
}

Constant Constant::tuple(std::vector<std::uint32_t> items) {
  Constant c;
  c.kind = ConstantKind::tuple;
  c.tuple_items = std::move(items);
  return c;
}

bool operator==(const Constant& a, const Constant& b) {
  // The kind is part of the identity, so integer 1, number 1.0 and boolean true stay three
  // separate constants.
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ConstantKind::nil: return true;
    case ConstantKind::boolean: return a.bool_value == b.bool_value;
    case ConstantKind::integer: return a.int_value == b.int_value;
    case ConstantKind::number:
      return std::bit_cast<std::uint64_t>(a.float_value) == std::bit_cast<std::uint64_t>(b.float_value);
    case ConstantKind::vec2:
      // Two doubles that round to the same float count as one x: 0.1 equals the double made from
      // 0.1f.
      return std::bit_cast<std::uint32_t>(static_cast<float>(a.float_value)) ==
                 std::bit_cast<std::uint32_t>(static_cast<float>(b.float_value)) &&
             std::bit_cast<std::uint32_t>(a.vec2_y) == std::bit_cast<std::uint32_t>(b.vec2_y);
    case ConstantKind::string: return a.string_index == b.string_index;
    case ConstantKind::tuple: return a.tuple_items == b.tuple_items;
  }
  // Reached only by a kind outside the enum, which therefore does not even equal itself.
  return false;
}

}  // namespace tavlo_script
