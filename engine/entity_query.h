// A query for entities by the components they have and lack: script components by
// key, builtin components by bit. The bridge fills it; the World evaluates it.
#pragma once

#include <cstdint>

inline constexpr int kTvQueryMaxKeys = 16;

struct TvEntityQuery {
  std::uint64_t withCount = 0;     // used entries of with, at most 16
  std::uint64_t withoutCount = 0;  // used entries of without, at most 16
  std::uint64_t with[kTvQueryMaxKeys] = {};     // script component keys the entity must have
  std::uint64_t without[kTvQueryMaxKeys] = {};  // ... and must not have
  std::uint32_t withBuiltins = 0;     // builtin bits the entity must have all of
  std::uint32_t withoutBuiltins = 0;  // builtin bits it must have none of
};

// How World::queryAll finds its entities: by walking the smallest required source when
// it is small against the table, by marking that source's entities in a mask, or by
// scanning every slot when nothing required narrows the search.
enum class TvQueryEvaluation { Empty, DriverWalk, DriverMask, FullScan };
