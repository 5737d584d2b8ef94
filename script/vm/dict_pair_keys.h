#pragma once
// Dict lookups under a tuple of two ints (a grid cell, a pair of ids), probed
// without the general key comparison: an entry that is such a pair too is told
// apart by its two ints, and only another kind of key whose hash agrees (a
// Vector2, a tuple holding floats or bools) needs the general comparison.

#include <cstdint>

#include "script/vm/heap.h"

namespace tavlo_script {

// Heap::dict_find_slot for `key`, the pair (a, b), whose hash is `hash`.
inline std::uint32_t dict_find_int_pair_slot(const DictObj* dict, const Value& key, std::int64_t a, std::int64_t b,
                                             std::uint64_t hash) {
  return dict_probe(dict, hash, [&](const Value& held) {
    if (const TupleObj* other = as_int_pair(held)) return other->items()[0].i == a && other->items()[1].i == b;
    return values_equal(held, key);
  });
}

}  // namespace tavlo_script
