// The games' random generator against numbers worked out independently of it.
#include "engine/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Fixed expected sequences pin the generator's exact output, so a change to its arithmetic shows
// up here. The helper takes the state by value and advances its own copy, so equal starts give
// equal lists; for 1 to 6 it draws below 6 and adds 1.
std::vector<std::int64_t> rolls(TvRandomState state, std::int64_t lo, std::int64_t hi, int count) {
  std::vector<std::int64_t> out;
  for (int i = 0; i < count; ++i) out.push_back(lo + tvRandomBelow(state, static_cast<std::uint64_t>(hi - lo + 1)));
  return out;
}

TEST(RandomGenerator, FirstOutputsFromTheStartState) {
  TvRandomState state;
  EXPECT_EQ(tvRandomStep(state), 0xBF5B0806u);
  EXPECT_EQ(tvRandomStep(state), 0x7334585Eu);
  EXPECT_EQ(tvRandomStep(state), 0xBC0C7B9Du);
  EXPECT_FLOAT_EQ(tvRandomUnitFloat32(0xBF5B0806u), 0.7474828f);
}

TEST(RandomGenerator, BoundedDrawsFromStartAndSeeds) {
  EXPECT_EQ(rolls(TvRandomState{}, 1, 6, 5), (std::vector<std::int64_t>{6, 1, 4, 4, 6}));
  EXPECT_EQ(rolls(tvRandomSeeded(42), 1, 6, 5), (std::vector<std::int64_t>{5, 1, 5, 3, 6}));
  EXPECT_EQ(rolls(tvRandomSeeded(7), 0, 99, 5), (std::vector<std::int64_t>{52, 21, 56, 99, 94}));
  // Only the seed's low 32 bits count.
  EXPECT_EQ(rolls(tvRandomSeeded((std::uint64_t{1} << 40) + 42), 1, 6, 5), rolls(tvRandomSeeded(42), 1, 6, 5));
  // A range of one value draws below 1, which can only give 0, so each roll is 3.
  EXPECT_EQ(rolls(TvRandomState{}, 3, 3, 3), (std::vector<std::int64_t>{3, 3, 3}));
}

TEST(RandomGenerator, WidestBoundedDrawEnds) {
  TvRandomState state;
  EXPECT_LT(tvRandomBelow(state, kTvRandomWidestCount), kTvRandomWidestCount);
}

TEST(RandomGenerator, UnitFloatRoundsTheTopOutputsToOne) {
  // Floats just below 2^32 are 256 apart. 0xFFFFFF80 lies halfway and rounds up to 2^32, hence
  // 1.0; one less rounds down.
  EXPECT_EQ(tvRandomUnitFloat32(0xFFFFFF80u), 1.0f);
  EXPECT_LT(tvRandomUnitFloat32(0xFFFFFF7Fu), 1.0f);
  EXPECT_EQ(tvRandomUnitFloat32(0), 0.0f);
}

}  // namespace
