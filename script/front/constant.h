#pragma once
// One entry of a module's constant pool: plain data, independent of any VM heap.
// Strings index the module's names table; tuples list the indexes of earlier constants.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavlo_script {

enum class ConstantKind : std::uint8_t {
  nil = 0,
  boolean = 1,
  integer = 2,
  number = 3,
  vec2 = 4,
  string = 5,
  tuple = 6,
};

// load_const carries a 16-bit index.
inline constexpr std::size_t kMaxConstants = 65536;

// Limits a tuple constant must keep so that a module holding it can be written and read
// back. The compiler folds a tuple into a constant only within them and builds larger
// tuples at run time. Depth counts the tuple itself (a tuple of plain items has depth 1);
// size counts every tuple and item reached through it, repeats included.
inline constexpr std::size_t kMaxConstantTupleItems = 1024;
inline constexpr std::size_t kMaxConstantTupleDepth = 64;
inline constexpr std::uint64_t kMaxConstantTupleSize = 1u << 20;

struct Constant {
  ConstantKind kind = ConstantKind::nil;
  std::uint8_t bool_value = 0;           // boolean: 0 or 1
  std::int64_t int_value = 0;            // integer
  double float_value = 0.0;              // number; x of a vec2
  float vec2_y = 0.0f;                   // vec2
  std::uint32_t string_index = 0;        // string: index into the module's names
  std::vector<std::uint32_t> tuple_items;  // tuple: indexes of the item constants

  static Constant nil() { return Constant{}; }
  static Constant boolean(bool value);
  static Constant integer(std::int64_t value);
  static Constant number(double value);
  static Constant vec2(double x, float y);
  static Constant string(std::uint32_t names_index);
  static Constant tuple(std::vector<std::uint32_t> items);
};

// Pool identity: floats by bit pattern (0.0 and -0.0 differ, a NaN matches the same
// NaN bits), vec2 by the 32-bit patterns of x narrowed and of y, strings by names
// index, tuples by their item indexes. A kind above tuple never matches.
bool operator==(const Constant& a, const Constant& b);

}  // namespace tavlo_script
