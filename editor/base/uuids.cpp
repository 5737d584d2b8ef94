// UUID texts from splitmix64 draws.
#include "editor/base/uuids.h"

#include <cstdio>

namespace tvu::ops {
namespace {

// Makes UUID texts from a 64-bit state and checks id lists for plain numbering. Each text uses two
// mixed draws, and the state then moves on by two steps, so equal seeds give equal sequences.
constexpr uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ull;
constexpr int kUuidTextBytes = 37;

uint64_t splitmix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

std::string Uuids::take() {
  const uint64_t x = splitmix64(state + kGoldenGamma);
  const uint64_t y = splitmix64(state + 2 * kGoldenGamma);
  state += 2 * kGoldenGamma;
  char text[kUuidTextBytes];
  // The version group keeps 12 random bits under a fixed 4; the variant group keeps 14 under
  // binary 10, so it starts with 8, 9, A or B.
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(x >> 32),
                static_cast<unsigned>((x >> 16) & 0xFFFF), static_cast<unsigned>(0x4000 | (x & 0x0FFF)),
                static_cast<unsigned>(0x8000 | ((y >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(y & 0xFFFFFFFFFFFFull));
  return text;
}

bool idsFollowOrder(const std::vector<uint32_t>& ids) {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != i + 1) return false;
  }
  return true;
}

}  // namespace tvu::ops
