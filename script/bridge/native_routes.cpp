/*
 * Works out ahead of time which family serves each global function row, so that names are compared
 * once and not on every call. build_routes walks the table and hands each such name to route_for.
 * Exact matches in the world and math lists are tried first and carry an op; after them a name
 * prefix picks a family with op 0. The result is indexed by row number, so it fits only the table
 * order it was built from.
 */
#include "script/bridge/native_routes.h"

#include <iterator>

namespace tavlo_script {
namespace {

struct NamedOp {
  std::string_view name;
  std::uint8_t op;
};

template <typename Op>
constexpr NamedOp named(std::string_view name, Op op) {
  return {name, static_cast<std::uint8_t>(op)};
}

constexpr NamedOp kWorldOps[] = {
    named("world.spawn", WorldOp::spawn), named("world.destroy", WorldOp::destroy),
    named("world.all", WorldOp::all),     named("world.near", WorldOp::near),
    named("world.pick", WorldOp::pick),   named("world.get", WorldOp::get),
};

constexpr NamedOp kMathOps[] = {
    named("math.sin", MathOp::sin),
    named("math.cos", MathOp::cos),
    named("math.tan", MathOp::tan),
    named("math.asin", MathOp::asin),
    named("math.acos", MathOp::acos),
    named("math.atan", MathOp::atan),
    named("math.atan2", MathOp::atan2),
    named("math.sqrt", MathOp::sqrt),
    named("math.pow", MathOp::pow),
    named("math.exp", MathOp::exp),
    named("math.log", MathOp::log),
    named("math.floor", MathOp::floor),
    named("math.ceil", MathOp::ceil),
    named("math.trunc", MathOp::trunc),
    named("math.fabs", MathOp::fabs),
    named("math.fmod", MathOp::fmod),
    named("math.radians", MathOp::radians),
    named("math.degrees", MathOp::degrees),
    named("math.hypot", MathOp::hypot),
    named("math.copysign", MathOp::copysign),
    named("math.isnan", MathOp::isnan),
    named("math.isinf", MathOp::isinf),
    named("math.isfinite", MathOp::isfinite),
    named("math.isclose", MathOp::isclose),
    named("math.log10", MathOp::log10),
    named("math.log2", MathOp::log2),
    named("math.gcd", MathOp::gcd),
    named("math.factorial", MathOp::factorial),
    named("math.dist", MathOp::dist),
};

// `dist` must stay the last MathOp, because its value plus one, 29, is taken as the number of ops.
static_assert(std::size(kMathOps) == static_cast<std::size_t>(MathOp::dist) + 1);

template <std::size_t N>
int op_for(const NamedOp (&ops)[N], std::string_view name) {
  // Exact match only; an op is 0 to 255, so -1 cannot be mistaken for one.
  for (const NamedOp& entry : ops) {
    if (entry.name == name) return entry.op;
  }
  return -1;
}

constexpr FamilyPrefix kFamilyPrefixes[] = {
    {"draw.", NativeRoute::Kind::draw},
    {"storage.", NativeRoute::Kind::storage},
    {"random.", NativeRoute::Kind::random},
    {"struct.", NativeRoute::Kind::struct_},
};

NativeRoute route_for(std::string_view name) {
  // The sign is tested before the cast, which would turn -1 into 255. "world.near" gives {world,
  // 3}.
  if (int op = world_op_for_name(name); op >= 0) return {NativeRoute::Kind::world, static_cast<std::uint8_t>(op)};
  if (int op = math_op_for_name(name); op >= 0) return {NativeRoute::Kind::math, static_cast<std::uint8_t>(op)};
  for (const FamilyPrefix& entry : kFamilyPrefixes) {
    if (name.starts_with(entry.prefix)) return {entry.kind, 0};
  }
  return {};
}

}  // namespace

std::span<const FamilyPrefix> family_prefixes() { return kFamilyPrefixes; }

int world_op_for_name(std::string_view name) { return op_for(kWorldOps, name); }

int math_op_for_name(std::string_view name) { return op_for(kMathOps, name); }

NativeRoutes build_routes() {
  NativeRoutes routes{};
  const NativeEntry* rows = native_table();
  for (int i = 0; i < kNativeRowCount; ++i) {
    // Methods are skipped even when their name looks familiar: entity "all" keeps the empty route,
    // while "math.trunc", row 216, gets {math, 13}.
    if (rows[i].kind == NativeKind::function && rows[i].receiver == Receiver::global) routes[i] = route_for(rows[i].name);
  }
  return routes;
}

}  // namespace tavlo_script
