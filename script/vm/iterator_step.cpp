// One step of an iterator over a script value. Lists are read live, so items
// appended during a loop are visited; dicts and sets skip removed entries.

#include "script/vm/heap_frame_tuples.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

// Yields the next item of the iterator's source and moves its position, which is the only state
// kept between calls. The unit of position depends on the source: a byte offset in a string, a
// slot in a dict, an index elsewhere. False means the end, a failed allocation or a source with no
// step here. The last sets not_iterable, which is never cleared, so callers pass it in as false;
// iterator_lacked_room tells the other two apart.
bool advance_iterator(Heap& heap, IteratorObj* iterator, Value* out, bool* not_iterable) {
  const Value& source = iterator->source;
  std::uint64_t& position = iterator->position;
  if (source.is_vec2()) {
    if (position >= 2) return false;
    *out = Value::from_float32(position == 0 ? source.v.x : source.v.y);
    ++position;
    return true;
  }
  Object* o = object_of(source);
  if (!o) {
    *not_iterable = true;
    return false;
  }
  switch (o->kind) {
    case ObjectKind::string: {
      std::string_view text = string_of(source);
      std::uint64_t width = utf8_width(text, position);
      if (width == 0) return false;
      StringObj* s = heap.new_frame_text(text.substr(position, width));
      if (!s) return false;
      // Moves only once the piece exists, because iterator_lacked_room reads a position short of
      // the end as a failed allocation.
      position += width;
      *out = Value::object(s);
      return true;
    }
    case ObjectKind::list: {
      auto* list = static_cast<ListObj*>(o);
      if ((iterator->flags & object_flag::pairs) != 0) {
        // The list is read as flat pairs, and an odd last item is never yielded: with 5 items,
        // position 4 ends the walk.
        if (position + 1 >= list->length) return false;
        TupleObj* pair = heap.new_frame_tuple(list->items + position, 2);
        if (!pair) return false;
        position += 2;
        *out = Value::object(pair);
        return true;
      }
      if (position >= list->length) return false;
      *out = list->items[position++];
      return true;
    }
    case ObjectKind::tuple: {
      auto* tuple = static_cast<TupleObj*>(o);
      if (position >= tuple->count) return false;
      *out = tuple->items()[position++];
      return true;
    }
    case ObjectKind::dict: {
      auto* dict = static_cast<DictObj*>(o);
      while (position < dict->used && dict->entries[position].state != 1) ++position;
      if (position >= dict->used) {
        // Matters when used has dropped below position: keys added afterwards are then still
        // reached.
        position = dict->used;
        return false;
      }
      *out = dict->entries[position++].key;
      return true;
    }
    case ObjectKind::range: {
      std::int64_t value;
      if (!range_value_at(*static_cast<RangeObj*>(o), position, &value)) return false;
      ++position;
      *out = Value::integer(value);
      return true;
    }
    case ObjectKind::bytes: {
      auto* bytes = static_cast<BytesObj*>(o);
      if (position >= bytes->length) return false;
      *out = Value::integer(bytes->data()[position++]);
      return true;
    }
    default: *not_iterable = true; return false;
  }
}

// Meaningful only right after advance_iterator returned false, since it is also true partway
// through a healthy walk. Only strings and pairs allocate, so other sources never lack room.
bool iterator_lacked_room(const IteratorObj& iterator) {
  const Object* o = object_of(iterator.source);
  if (o == nullptr) return false;
  if (o->kind == ObjectKind::string) return iterator.position < static_cast<const StringObj*>(o)->length;
  if (o->kind == ObjectKind::list && (iterator.flags & object_flag::pairs) != 0) {
    // The same bound as the pair step: of 5 items, position 2 gives 3 < 5, a failed allocation,
    // and position 4 gives 5 < 5, the end.
    return iterator.position + 1 < static_cast<const ListObj*>(o)->length;
  }
  return false;
}

}  // namespace tavlo_script::detail
