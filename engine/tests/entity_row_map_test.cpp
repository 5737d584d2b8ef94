// The flat entity-to-row map against the standard hash map, through growth and the
// backward shifts that removals make.
#include "engine/entity_row_map.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

TEST(EntityRowMap, AgreesWithAStandardMapThroughRandomEdits) {
  std::mt19937 random(7);
  TvEntityRowMap map;
  std::unordered_map<TvEntityId, std::uint32_t, TvEntityIdHash> reference;
  for (int step = 0; step < 20000; ++step) {
    // Few distinct entities, so removals hit long probe runs and wrap around the end.
    const TvEntityId id{1 + static_cast<std::uint32_t>(random() % 300), 1 + static_cast<std::uint32_t>(random() % 3)};
    const int action = static_cast<int>(random() % 3);
    if (action == 0) {
      EXPECT_EQ(map.erase(id), reference.erase(id) == 1);
    } else {
      const auto row = static_cast<std::uint32_t>(random());
      map.set(id, row);
      reference[id] = row;
    }
    ASSERT_EQ(map.size(), reference.size());
  }
  for (std::uint32_t index = 0; index <= 301; ++index) {
    for (std::uint32_t generation = 0; generation <= 4; ++generation) {
      const TvEntityId id{index, generation};
      const std::uint32_t* row = map.find(id);
      auto it = reference.find(id);
      ASSERT_EQ(row != nullptr, it != reference.end()) << index << "/" << generation;
      if (row) {
        EXPECT_EQ(*row, it->second);
      }
    }
  }
  std::size_t used = 0;
  for (const auto& entry : map.places()) used += entry.id.index != 0;
  EXPECT_EQ(used, reference.size());

  TvEntityRowMap copy = map;
  EXPECT_EQ(copy, map);
  copy.set({1000, 1}, 5);
  EXPECT_FALSE(copy == map);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find({1, 1}), nullptr);
}
