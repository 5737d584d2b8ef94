#pragma once
// Dict lookups under an int key (a memo's, a cell number's), probed without the
// general key comparison and hashed without the general hash's calls. An int
// equals only a bool, an int or a float, so an entry of any other kind whose hash
// agrees is passed over without a comparison.

#include <cstdint>

#include "script/vm/heap.h"

namespace tavlo_script {

// Heap::dict_find_slot for a Value whose tag is integer.
inline std::uint32_t dict_find_int_slot(const DictObj* dict, const Value& key, std::uint64_t hash) {
  if (!dict || !dict->entries || !dict->table) return kDictNoSlot;
  const std::uint32_t mask = dict->table_size - 1;
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
  for (std::uint32_t probe = 0; probe < dict->table_size; ++probe, slot = (slot + 1) & mask) {
    const std::uint32_t content = dict->table[slot];
    if (content == 0) return kDictNoSlot;
    if (!dict_slot_may_hold(content, hash, mask)) continue;
    const DictEntry& entry = dict->entries[dict_slot_entry(content, mask) - 1];
    if (entry.state != 1 || entry.hash != hash) continue;
    if (entry.key.tag == Tag::integer) {
      if (entry.key.i == key.i) return slot;
      continue;
    }
    // True or 2.0 stored where 1 or 2 is asked for.
    if (values_equal(entry.key, key)) return slot;
  }
  return kDictNoSlot;
}

}  // namespace tavlo_script
