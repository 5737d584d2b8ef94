// The moves inside a list's items that pop, remove and insert make, shared by
// the list methods and the interpreter loop's answers to the same calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "script/vm/object.h"

namespace tavlo_script::detail {

// Takes the item at index (in range) out of the list; the later items move down one place.
inline Value take_list_item(ListObj* list, std::uint32_t index) {
  const Value item = list->items[index];
  std::memmove(static_cast<void*>(list->items + index), list->items + index + 1,
               static_cast<std::size_t>(list->length - index - 1) * sizeof(Value));
  --list->length;
  return item;
}

// The item just pushed onto a list of old_length items moves to `index` as
// insert reads it: negatives count from the end, and the place is clamped to
// 0 .. old_length.
inline void move_pushed_item(ListObj* list, std::int64_t old_length, std::int64_t index) {
  if (index < 0) index += old_length;
  index = std::clamp<std::int64_t>(index, 0, old_length);
  const Value value = list->items[old_length];
  std::memmove(static_cast<void*>(list->items + index + 1), list->items + index,
               static_cast<std::size_t>(old_length - index) * sizeof(Value));
  list->items[index] = value;
}

}  // namespace tavlo_script::detail
