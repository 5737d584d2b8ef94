/*
 * Checks which native table rows build_routes sends to a family, and with which operation number.
 * A row is found by name through a NativeRegistry and then used as the index into the routes, so
 * both must number rows alike. A default NativeRoute stands for a row that has no route.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/bridge/native_registry.h"
#include "script/bridge/native_routes.h"

namespace tavlo_script {
namespace {

using Kind = NativeRoute::Kind;

TEST(NativeRoutes, GlobalFunctionsRouteToTheirFamily) {
  NativeRegistry registry;
  NativeRoutes routes = build_routes();
  const std::pair<std::string_view, NativeRoute> cases[] = {
      {"math.trunc", {Kind::math, 13}},   {"math.fabs", {Kind::math, 14}},   {"math.fmod", {Kind::math, 15}},
      {"world.spawn", {Kind::world, 0}},  {"world.get", {Kind::world, 5}},   {"random.seed", {Kind::random, 0}},
      {"random.random", {Kind::random, 0}}, {"draw.line", {Kind::draw, 0}}, {"storage.load", {Kind::storage, 0}},
      {"struct.pack", {Kind::struct_, 0}}, {"log", {}},                      {"net.connect", {}},
      {"Sprite", {}},                     {"math.pi", {}},                   {"world", {}},
  };
  for (const auto& [name, want] : cases) {
    int row = registry.find(name);
    // Stops at a missing name, since -1 would index before the first route.
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(routes[row], want) << name << " routes to " << int(routes[row].kind) << "/" << int(routes[row].op);
  }
  // Members never route, even where a global function shares their name.
  EXPECT_EQ(routes[registry.find_member(Receiver::entity, "cancel")], NativeRoute{});
  EXPECT_EQ(routes[registry.find_member(Receiver::float_buffer, "append")], NativeRoute{});
}

TEST(NativeRoutes, OperationNumbersFollowTheirOwnOrder) {
  NativeRegistry registry;
  NativeRoutes routes = build_routes();
  // A name's place in its list is its operation number, counted from 0: in the math list "sin" is
  // 0 and "trunc" is 13. Reordering a list therefore changes what is expected.
  const std::pair<Kind, std::string> families[] = {
      {Kind::world, "world: spawn destroy all near pick get"},
      {Kind::math,
       "math: sin cos tan asin acos atan atan2 sqrt pow exp log floor ceil trunc fabs fmod radians degrees "
       "hypot copysign isnan isinf isfinite isclose log10 log2 gcd factorial dist"},
  };
  for (const auto& [kind, list] : families) {
    std::istringstream words(list);
    std::string prefix, name;
    words >> prefix;
    // Turns the leading word "world:" into the prefix "world.", so "spawn" is looked up as
    // "world.spawn".
    prefix.back() = '.';
    for (int op = 0; words >> name; ++op) {
      std::string dotted = prefix + name;
      int row = registry.find(dotted);
      ASSERT_GE(row, 0) << dotted;
      EXPECT_EQ(routes[row], (NativeRoute{kind, static_cast<std::uint8_t>(op)})) << dotted;
      // The look-up by name must agree with the number stored in the route.
      int by_name = kind == Kind::world ? world_op_for_name(dotted) : math_op_for_name(dotted);
      EXPECT_EQ(by_name, op) << dotted;
    }
  }
  // A name can have a table row and still be no operation, and a name without its prefix is not
  // recognised.
  EXPECT_EQ(math_op_for_name("math.pi"), -1);
  EXPECT_EQ(world_op_for_name("spawn"), -1);
}

}  // namespace
}  // namespace tavlo_script
