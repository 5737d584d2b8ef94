// The golden listing pins every drawer, table and the PNG encoder: a change to
// any of them shows here, and updating golden.txt is a reviewed change. On a
// mismatch the new listing is written to the test scratch folder for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/assets/art_generate.h"
#include "test-support/test_paths.h"

namespace tvu::art {
namespace {

// Three small starters besides the house list, which every listing ends with.
constexpr const char* kStarters = R"([
  {"id":"shooter","art":[{"role":"ship"},{"role":"slime"},{"role":"shot"},{"role":"puff"},{"role":"star"}]},
  {"id":"runner","art":[{"role":"hero"},{"role":"coin"},{"role":"ground"},{"role":"scenery"},{"role":"spike"},
                        {"role":"tiles","set":"tavlo-tiles"}]},
  {"id":"odd","art":[{"role":"knight","kind":"character","size":[24,24],"frames":4},{"role":"ruby","kind":"item","frames":2},
                     {"role":"moss","kind":"tileset","frames":16},{"role":"blob","kind":"big","size":[48,48]},
                     {"role":"bricks"}]}
])";

TEST(GoldenListing, MatchesTheCommittedListing) {
  std::ifstream file(TAVLO_ART_GOLDEN_FILE, std::ios::binary);
  ASSERT_TRUE(file) << TAVLO_ART_GOLDEN_FILE;
  std::stringstream committed;
  committed << file.rdbuf();
  const std::string listing = goldenText(kStarters, std::string(kStarters).size());
  const char* scratch = std::getenv("TEST_TMPDIR");
  const std::string actual = std::string(scratch != nullptr ? scratch : ".") + "/golden.actual.txt";
  if (listing != committed.str()) std::ofstream(actual, std::ios::binary) << listing;
  EXPECT_EQ(listing, committed.str()) << "the new listing is in " << actual;
  // "odd" has roles without house pictures: no pixel or 1-bit lines for it.
  EXPECT_EQ(listing.find("pixel odd "), std::string::npos);
  EXPECT_EQ(listing.find("1bit odd "), std::string::npos);
  EXPECT_NE(listing.find("generated odd 4127 "), std::string::npos);
}

}  // namespace
}  // namespace tvu::art
