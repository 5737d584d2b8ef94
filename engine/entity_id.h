// The entity handle shared by the World, the bridge and the hosts: a slot index
// and the generation of that slot, so a stale handle never matches a reused slot.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

struct TvEntityId {
  std::uint32_t index = 0;       // 0 is "no entity"; slot 0 is never handed out
  std::uint32_t generation = 0;  // the slot's generation when the handle was made

  // Handles order by index first, so every ordered map keyed by entity walks in slot order.
  friend constexpr auto operator<=>(const TvEntityId&, const TvEntityId&) = default;

  // One 64-bit word, index in the low half, as hosts and scripts pass it.
  constexpr std::uint64_t bits() const { return std::uint64_t{generation} << 32 | index; }
  static constexpr TvEntityId fromBits(std::uint64_t bits) {
    return {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
  }
};
static_assert(sizeof(TvEntityId) == 8);

// The hash every engine hash map keyed by entity uses.
struct TvEntityIdHash {
  std::size_t operator()(const TvEntityId& id) const {
    const std::uint64_t index = id.index;
    const std::uint64_t generation = id.generation;
    return static_cast<std::size_t>(index ^ ((index << 6) + generation + 0x9e3779b97f4a7c15ull + (index >> 2)));
  }
};
