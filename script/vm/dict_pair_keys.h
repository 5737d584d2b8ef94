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
  if (!dict || !dict->entries || !dict->table) return kDictNoSlot;
  const std::uint32_t mask = dict->table_size - 1;
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
  for (std::uint32_t probe = 0; probe < dict->table_size; ++probe, slot = (slot + 1) & mask) {
    const std::uint32_t content = dict->table[slot];
    if (content == 0) return kDictNoSlot;
    if (!dict_slot_may_hold(content, hash, mask)) continue;
    const DictEntry& entry = dict->entries[dict_slot_entry(content, mask) - 1];
    if (entry.state != 1 || entry.hash != hash) continue;
    if (const TupleObj* other = as_int_pair(entry.key)) {
      if (other->items()[0].i == a && other->items()[1].i == b) return slot;
      continue;
    }
    if (values_equal(entry.key, key)) return slot;
  }
  return kDictNoSlot;
}

}  // namespace tavlo_script
