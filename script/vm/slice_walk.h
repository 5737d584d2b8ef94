#pragma once
// The positions a slice visits in a sequence, computed from bounds already known
// to be ints (or missing) and a step known to be a nonzero int: the one rule the
// container family and the interpreter loop's slices in place both follow.

#include <cstdint>

namespace tavlo_script::detail {

// start, then `count` steps of `step`, every one inside 0 .. length - 1.
struct SliceWalk {
  std::int64_t start = 0;
  std::int64_t step = 1;
  std::uint64_t count = 0;
  std::int64_t at(std::uint64_t i) const { return start + static_cast<std::int64_t>(i) * step; }
};

// A bound that is present (`given`) counts from the end when negative and is
// clamped to the positions the walk may start or stop at; a missing one is the
// end the walk starts or stops at in its direction.
inline std::int64_t slice_bound(bool given, std::int64_t bound, std::int64_t fallback, std::int64_t length,
                                bool backwards) {
  if (!given) return fallback;
  if (bound < 0) return bound < -length ? (backwards ? -1 : 0) : bound + length;
  if (bound >= length) return backwards ? length - 1 : length;
  return bound;
}

inline SliceWalk slice_walk(std::int64_t length, bool has_start, std::int64_t start_bound, bool has_stop,
                            std::int64_t stop_bound, std::int64_t step) {
  const bool backwards = step < 0;
  const std::int64_t start = slice_bound(has_start, start_bound, backwards ? length - 1 : 0, length, backwards);
  const std::int64_t stop = slice_bound(has_stop, stop_bound, backwards ? -1 : length, length, backwards);
  SliceWalk walk;
  walk.start = start;
  walk.step = step;
  // Counted rather than walked, so a huge step cannot overflow the position.
  if (!backwards) {
    walk.count = start < stop ? static_cast<std::uint64_t>(stop - start - 1) / static_cast<std::uint64_t>(step) + 1 : 0;
  } else {
    walk.count =
        stop < start ? static_cast<std::uint64_t>(start - stop - 1) / (0 - static_cast<std::uint64_t>(step)) + 1 : 0;
  }
  return walk;
}

}  // namespace tavlo_script::detail
