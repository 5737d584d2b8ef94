// Random UUID texts from a seeded splitmix64 generator (file ids, import
// batches, proposals), and the test that lets writers leave out ids that merely
// number their items from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::ops {

struct Uuids {
  uint64_t state = 0;  // seeded by the owner

  // The next version-4 UUID text, upper-case hex.
  std::string take();
};

// True when the list is empty or exactly 1, 2, ..., n.
bool idsFollowOrder(const std::vector<uint32_t>& ids);

}  // namespace tvu::ops
