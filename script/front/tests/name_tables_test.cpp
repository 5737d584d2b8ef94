/*
 * Pins the name lists that scripts are checked against, the table of versions in which features
 * appeared, and the ordering of version strings. List sizes and chosen positions are fixed on
 * purpose: adding, removing or moving a name means updating the numbers here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "script/front/name_tables.h"

namespace tavlo_script {
namespace {

TEST(NameTables, ListsKeepTheirOrderAndRelations) {
  std::vector<std::string_view> globals = tavlo_global_names();
  std::vector<std::string_view> namespaces = native_namespaces();
  ASSERT_EQ(globals.size(), 41u);
  ASSERT_EQ(namespaces.size(), 11u);
  EXPECT_EQ(globals.front(), "log");
  // The namespaces are the engine globals' tail, in the same order.
  EXPECT_TRUE(std::equal(namespaces.begin(), namespaces.end(), globals.end() - 11));
  EXPECT_EQ(namespaces.front(), "world");
  EXPECT_EQ(namespaces.back(), "struct");

  std::vector<std::string_view> builtins = builtin_names();
  ASSERT_EQ(builtins.size(), 55u);
  // These four positions fix both ends of the list and the step from "format" to "Exception", so a
  // name inserted on the wrong side of that step is noticed even if the size was updated.
  EXPECT_EQ(builtins[0], "print");
  EXPECT_EQ(builtins[39], "format");
  EXPECT_EQ(builtins[40], "Exception");
  EXPECT_EQ(builtins[54], "NotImplementedError");

  std::vector<std::string_view> refused = refused_modules();
  ASSERT_EQ(refused.size(), 35u);
  // time and random are engine namespaces and refused modules both.
  for (std::string_view both : {"time", "random"}) {
    EXPECT_NE(std::find(refused.begin(), refused.end(), both), refused.end()) << both;
    EXPECT_NE(std::find(namespaces.begin(), namespaces.end(), both), namespaces.end()) << both;
  }
  EXPECT_EQ(importable_modules(), (std::vector<std::string_view>{"tavlo", "math", "struct"}));
}

// Lookup needs the exact feature text: a prefix such as "world.nea" or a trailing space finds
// nothing. An unknown feature gives a view with null data, not just an empty one.
TEST(NameTables, ApiSinceMatchesWholeFeatures) {
  std::uint32_t count = 0;
  const ApiSince* rows = api_since_table(&count);
  ASSERT_EQ(count, 11u);
  EXPECT_EQ(rows[10].feature, "attribute over component");
  // The count is optional; the same rows come back without it.
  EXPECT_EQ(api_since_table(nullptr), rows);

  EXPECT_EQ(api_since("world.near"), "26.8");
  EXPECT_EQ(api_since("own name over module"), "26.8");
  for (std::string_view unknown : {"world.nea", "", "world", "world.near "}) {
    std::string_view result = api_since(unknown);
    EXPECT_EQ(result.data(), nullptr) << unknown;
    EXPECT_TRUE(result.empty()) << unknown;
  }
}

// Versions compare part by part as numbers, so 26.10 is above 26.9. A missing or empty part counts
// as 0, and a part is read only as far as its digits go: "26.8b.2" is 26, 8, 2 and so above
// "26.8.1".
TEST(NameTables, CompareVersions) {
  struct Case {
    std::string_view a, b;
    int expected;
  };
  const Case cases[] = {
      {"", "", 0},          {"", "0.0", 0},        {"1", "", 1},         {"26.7", "26.8", -1},
      {"26.10", "26.9", 1}, {"2.x", "2.0", 0},     {"26.8", "26.8.0", 0}, {"26.8", "26.8.1", -1},
      {"26.8b", "26.8", 0}, {"26.8b.2", "26.8.1", 1}, {"3", "26", -1},   {"1..2", "1.0.2", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, and equal versions must stay at 0.
    EXPECT_EQ(compare_versions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace tavlo_script
