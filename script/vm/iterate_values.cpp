// Every item of an iterable value, materialised into one array.

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

// Appends the items of a script value to the end of out, choosing the walk by the kind of object.
// The room check runs before items are copied wherever their number can be known first. An
// iterator is drained through advance_iterator instead, so it is left used up, and a source that
// cannot be stepped that way comes back here by recursion. On false, out may already hold some of
// the items.
bool VM::iterate(const Value& value, std::vector<Value>& out, Failure* failure) {
  // No iteration may hold more values than the frame region could hold as a list.
  const std::uint64_t most = heap_.frame_budget() / sizeof(Value);
  // Counts what out held on entry too, since the limit is on the whole array and not on this
  // value's share.
  auto room_for = [&](std::uint64_t more) { return out.size() + more <= most || detail::fail_frame_budget(failure); };

  if (value.is_vec2()) {
    out.push_back(Value::from_float32(value.v.x));
    out.push_back(Value::from_float32(value.v.y));
    return true;
  }
  Object* o = object_of(value);
  auto not_iterable = [&] {
    return detail::fail(failure, RuntimeErrorKind::type_error,
                        std::string("'") + detail::type_name(value) + "' object is not iterable");
  };
  if (!o) return not_iterable();
  switch (o->kind) {
    case ObjectKind::string: {
      std::string_view text = string_of(value);
      // Counts characters, not bytes: "aé" is 3 bytes but gives 2 items.
      if (!room_for(static_cast<StringObj*>(o)->code_points)) return false;
      for (std::uint64_t at = 0; at < text.size();) {
        std::uint64_t width = detail::utf8_width(text, at);
        Value piece;
        // Each character becomes a frame string of its own, so this can run out of room even after
        // the check above passed.
        if (!make_string(text.substr(at, width), &piece, failure)) return false;
        out.push_back(piece);
        at += width;
      }
      return true;
    }
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* items;
      std::uint32_t count;
      detail::as_sequence(value, &items, &count);
      if (!room_for(count)) return false;
      out.insert(out.end(), items, items + count);
      return true;
    }
    case ObjectKind::bytes: {
      auto* bytes = static_cast<BytesObj*>(o);
      if (!room_for(bytes->length)) return false;
      for (std::uint32_t i = 0; i < bytes->length; ++i) out.push_back(Value::integer(bytes->data()[i]));
      return true;
    }
    case ObjectKind::dict: {
      auto* dict = static_cast<DictObj*>(o);
      // live leaves out removed entries, while used below spans their slots too, hence the state
      // test in the loop.
      if (!room_for(dict->live)) return false;
      for (std::uint32_t i = 0; i < dict->used; ++i) {
        if (dict->entries[i].state == 1) out.push_back(dict->entries[i].key);
      }
      return true;
    }
    case ObjectKind::range: {
      auto* range = static_cast<RangeObj*>(o);
      // Worked out without walking, so a huge range is refused before anything is pushed. For
      // range(0, 10, 3) it is (10 - 1) / 3 + 1 = 4.
      std::uint64_t count = detail::range_length(*range);
      if (!room_for(count)) return false;
      std::int64_t value;
      for (std::uint64_t i = 0; detail::range_value_at(*range, i, &value); ++i) out.push_back(Value::integer(value));
      return true;
    }
    case ObjectKind::iterator: {
      auto* iterator = static_cast<IteratorObj*>(o);
      Value item;
      bool cannot_step = false;
      while (detail::advance_iterator(heap_, iterator, &item, &cannot_step)) {
        if (!room_for(1)) return false;
        out.push_back(item);
      }
      // The loop also ends when a string piece or pair could not be allocated; without this test a
      // cut-off result would pass for a complete one.
      if (detail::iterator_lacked_room(*iterator)) return detail::fail_frame_budget(failure);
      if (!cannot_step) return true;
      // Engine collections are stepped here rather than by the iterator itself.
      std::vector<Value> all;
      if (!iterate(iterator->source, all, failure)) return false;
      // Skips what the iterator has already yielded: at position 2 of 5 elements, the last 3 are
      // appended.
      if (iterator->position < all.size()) {
        if (!room_for(all.size() - iterator->position)) return false;
        out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(iterator->position), all.end());
      }
      iterator->position = all.size();
      return true;
    }
    case ObjectKind::native: {
      auto* native = static_cast<NativeObj*>(o);
      int count = 0;
      if (!native_length(native, &count)) return not_iterable();
      // A negative count must not reach the cast, which would turn it into a huge unsigned number.
      if (count > 0 && !room_for(static_cast<std::uint64_t>(count))) return false;
      for (int i = 0; i < count; ++i) {
        Value element = native_element(native, i);
        // A nil element ends the walk early, so fewer than count items may be appended.
        if (element.is_nil()) break;
        out.push_back(element);
      }
      return true;
    }
    default: return not_iterable();
  }
}

}  // namespace tavlo_script
