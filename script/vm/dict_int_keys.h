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
  return dict_probe(dict, hash, [&](const Value& held) {
    if (held.tag == Tag::integer) return held.i == key.i;
    // True or 2.0 stored where 1 or 2 is asked for.
    return values_equal(held, key);
  });
}

}  // namespace tavlo_script
