#pragma once
// Which family of natives serves each global function row of the interface
// table, precomputed so that a call dispatches without comparing names.
// The engine dispatches on these; they are plain data.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "script/bridge/native_entry.h"

namespace tavlo_script {

enum class WorldOp : std::uint8_t { spawn = 0, destroy, all, near, pick, get };

// Numbered by function, not by table order (fabs and fmod come before trunc in the table).
enum class MathOp : std::uint8_t {
  sin = 0,
  cos,
  tan,
  asin,
  acos,
  atan,
  atan2,
  sqrt,
  pow,
  exp,
  log,
  floor,
  ceil,
  trunc,
  fabs,
  fmod,
  radians,
  degrees,
  hypot,
  copysign,
  isnan,
  isinf,
  isfinite,
  isclose,
  log10,
  log2,
  gcd,
  factorial,
  dist,
};

struct NativeRoute {
  enum class Kind : std::uint8_t { none = 0, world = 1, math = 2, draw = 3, storage = 4, random = 5, struct_ = 6 };
  Kind kind = Kind::none;
  // A WorldOp or MathOp for those kinds; 0 for the others, whose natives dispatch on the name.
  std::uint8_t op = 0;

  bool operator==(const NativeRoute&) const = default;
};

using NativeRoutes = std::array<NativeRoute, kNativeRowCount>;

// The op of a dotted name ("world.near", "math.trunc"); -1 for any other name.
int world_op_for_name(std::string_view name);
int math_op_for_name(std::string_view name);

// The families a row's name prefix routes to ("draw." to draw ...), whose natives
// dispatch on the name.
struct FamilyPrefix {
  std::string_view prefix;
  NativeRoute::Kind kind;
};
std::span<const FamilyPrefix> family_prefixes();

// One route per row; rows that are not global functions, and "log" and the
// network functions, get the empty route.
NativeRoutes build_routes();

}  // namespace tavlo_script
