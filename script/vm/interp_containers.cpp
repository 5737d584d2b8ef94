// Building containers and reading, writing and deleting their elements by index,
// key or slice. What is built lives in the frame region; a store into a
// persistent container escapes what it stores and releases what it replaces or
// removes, so a persistent container never points into the frame region.

#include <cfloat>
#include <cmath>
#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/slice_walk.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

namespace {

bool index_error(VM::Failure* failure, std::string message = "index out of range") {
  return fail(failure, RuntimeErrorKind::index_error, std::move(message));
}
bool not_subscriptable(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error, "value is not subscriptable");
}
// A bool counts as an integer, so items[True] reads items[1].
bool is_integer(const Value& v) { return v.is_int() || v.is_bool(); }
// Meant for values that passed is_integer; anything else would be read as if it held an int.
std::int64_t integer_of(const Value& v) { return v.is_bool() ? (v.b ? 1 : 0) : v.i; }

// An int or bool index made non-negative against `length`; false when outside.
bool resolve_index(const Value& index, std::int64_t length, std::int64_t* out) {
  // With length 5, -1 becomes 4, while -6 becomes -1 and is refused. The sum cannot overflow,
  // because a length is added to negative values alone.
  std::int64_t i = integer_of(index);
  if (i < 0) i += length;
  *out = i;
  return i >= 0 && i < length;
}

using detail::SliceWalk;

bool bad_slice_index(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error, "slice indices must be integers or None or have an __index__ method");
}

// A missing step is 1. Zero is refused because such a walk would never move on.
bool slice_step(const SliceObj& slice, std::int64_t* step, VM::Failure* failure) {
  if (slice.step.is_nil()) {
    *step = 1;
    return true;
  }
  if (!is_integer(slice.step)) return bad_slice_index(failure);
  *step = integer_of(slice.step);
  if (*step == 0) return fail(failure, RuntimeErrorKind::value_error, "slice step cannot be zero");
  return true;
}

// Turns a slice object into a walk of count positions, read through at(i). The step is checked
// first, so a zero step is reported before a start or stop of the wrong type.
bool resolve_slice(const SliceObj& slice, std::int64_t length, SliceWalk* walk, VM::Failure* failure) {
  std::int64_t step;
  if (!slice_step(slice, &step, failure)) return false;
  // Absent bounds are passed as flags rather than numbers, because their defaults depend on the
  // direction of the step.
  const bool has_start = !slice.start.is_nil();
  const bool has_stop = !slice.stop.is_nil();
  if ((has_start && !is_integer(slice.start)) || (has_stop && !is_integer(slice.stop))) return bad_slice_index(failure);
  *walk = detail::slice_walk(length, has_start, has_start ? integer_of(slice.start) : 0, has_stop,
                             has_stop ? integer_of(slice.stop) : 0, step);
  return true;
}

// The bounds of an assignment to a step-1 slice, clamped to 0 .. length with
// stop never below start.
bool assignment_bounds(const SliceObj& slice, std::int64_t length, std::int64_t* start, std::int64_t* stop,
                       VM::Failure* failure) {
  // Clamping means a bound beyond the list is no error: on a list of 5, [3:99] covers positions 3
  // and 4.
  auto bound = [&](const Value& v, std::int64_t fallback, std::int64_t* out) {
    if (v.is_nil()) {
      *out = fallback;
      return true;
    }
    if (!is_integer(v)) return bad_slice_index(failure);
    *out = detail::clamp_bound(integer_of(v), length);
    return true;
  };
  if (!bound(slice.start, 0, start) || !bound(slice.stop, length, stop)) return false;
  // On a list of 5, [4:2] becomes 4 to 4, an empty span, so the assignment inserts before position
  // 4.
  if (*stop < *start) *stop = *start;
  return true;
}

// The elements of an engine buffer: an element count and a capacity, then the
// 32-bit elements. A value too short for what its count claims has no elements.
struct BufferView {
  // Points into the engine object itself, so set_item changes the buffer by writing through it.
  // The view owns nothing and must not outlive the object.
  unsigned char* elements = nullptr;
  std::uint32_t count = 0;
  bool integer = false;

  // False means that not even the eight header bytes are there; get_item and set_item then treat
  // the value as one that has no elements to index.
  bool read(EngineObj* engine, bool is_integer) {
    if (engine->length < 8) return false;
    std::uint32_t n;
    // Read through memcpy, since the bytes carry no promise of alignment.
    std::memcpy(&n, engine->data(), sizeof n);
    // A length of 24 leaves 16 bytes, room for four elements, so a claimed count of 5 becomes 0.
    // The 64-bit product keeps a huge count from wrapping round to a small one.
    if (std::uint64_t{n} * 4 > engine->length - 8) n = 0;
    elements = engine->data() + 8;
    count = n;
    integer = is_integer;
    return true;
  }
  // i is not checked here; callers pass an index that resolve_index has accepted against count.
  Value get(std::uint32_t i) const {
    if (integer) {
      std::int32_t v;
      std::memcpy(&v, elements + 4 * std::size_t{i}, sizeof v);
      return Value::integer(v);
    }
    float f;
    std::memcpy(&f, elements + 4 * std::size_t{i}, sizeof f);
    return Value::from_float32(f);
  }
};

}  // namespace

// ---- building ----

bool VM::exec_container(Opcode op, std::uint32_t operand, Failure* failure) {
  switch (op) {
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_set: {
      // The items are read where they lie on the stack and popped once the container exists, so a
      // failure leaves the stack untouched.
      std::span<const Value> items(stack_.data() + stack_.size() - operand, operand);
      Value out;
      bool ok = op == Opcode::build_list    ? detail::make_list_value(heap_, items, &out, failure)
                : op == Opcode::build_tuple ? detail::make_tuple_value(heap_, items.data(), operand, &out, failure)
                                            : detail::make_set_value(heap_, items, &out, failure);
      if (!ok) return false;
      stack_.resize(stack_.size() - operand);
      stack_.push_back(out);
      return true;
    }

    case Opcode::build_dict: {
      // operand counts pairs, so two pairs take four stack cells, each key just below its value.
      // The extra one asks for room for an entry even when the dict is empty.
      DictObj* dict = heap_.new_dict(operand + 1, false);
      if (!dict) return detail::fail_frame_budget(failure);
      const Value* pairs = stack_.data() + stack_.size() - 2 * std::size_t{operand};
      for (std::uint32_t i = 0; i < operand; ++i) {
        if (!heap_.dict_set(dict, pairs[2 * i], pairs[2 * i + 1])) return detail::fail_frame_budget(failure);
      }
      stack_.resize(stack_.size() - 2 * std::size_t{operand});
      stack_.push_back(Value::object(dict));
      return true;
    }

    case Opcode::build_vec2: {
      // y was pushed last, so it comes off first.
      const Value y = stack_.back();
      stack_.pop_back();
      const Value x = stack_.back();
      stack_.pop_back();
      // A pair of floats becomes a Vector2 only when 32 bits give both back exactly
      // as they were; anything else stays a tuple, so no value changes silently.
      auto survives = [](double d) { return widen_float32(to_float32(d)) == d; };
      // Both must be floats already: (1, 2) stays a tuple, as a Vector2 would hand its ints back
      // as floats.
      if (x.is_float() && y.is_float() && survives(x.f) && survives(y.f)) {
        stack_.push_back(Value::vec2(to_float32(x.f), to_float32(y.f)));
        return true;
      }
      Value out;
      if (!detail::make_pair_value(heap_, x, y, &out, failure)) return false;
      stack_.push_back(out);
      return true;
    }

    case Opcode::build_slice: {
      Value parts[3];
      // Missing parts stay nil: with operand 2 the slice has a start and a stop but no step. The
      // limit of 3 keeps the loop inside parts.
      std::uint32_t count = operand < 3 ? operand : 3;
      for (std::uint32_t i = count; i > 0; --i) {
        parts[i - 1] = stack_.back();
        stack_.pop_back();
      }
      SliceObj* slice = heap_.new_slice(parts[0], parts[1], parts[2], false);
      if (!slice) return detail::fail_frame_budget(failure);
      stack_.push_back(Value::object(slice));
      return true;
    }

    case Opcode::load_index: {
      // Both operands stay on the stack until the read has succeeded; then the result takes the
      // container's cell.
      const Value container = stack_[stack_.size() - 2];
      const Value index = stack_.back();
      Value out;
      if (!get_item(container, index, &out, failure)) return false;
      stack_.pop_back();
      stack_.back() = out;
      return true;
    }

    case Opcode::store_index: {
      const std::size_t top = stack_.size();
      // The value lies lowest, then the container, with the index on top. Nothing is pushed back,
      // since a store yields no value.
      const Value value = stack_[top - 3];
      const Value container = stack_[top - 2];
      const Value index = stack_[top - 1];
      if (!set_item(container, index, value, failure)) return false;
      stack_.resize(top - 3);
      return true;
    }

    case Opcode::delete_index: {
      const std::size_t top = stack_.size();
      const Value container = stack_[top - 2];
      const Value index = stack_[top - 1];
      if (!delete_item(container, index, failure)) return false;
      stack_.resize(top - 2);
      return true;
    }

    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
}

// ---- reading ----

namespace {

// A slice of a string, by code point.
// A slice of one step is a piece of the text: a short one is the heap's shared string.
bool make_piece(VM& vm, std::string_view text, Value* out, VM::Failure* failure) {
  StringObj* s = vm.heap().new_piece_text(text);
  if (!s) return detail::fail_frame_budget(failure);
  *out = Value::object(s);
  return true;
}

// Positions count code points while the text is UTF-8 bytes, so the work is split three ways: one
// byte per character, a contiguous piece of wider text, and a stepped walk over wider text.
bool slice_string(VM& vm, const StringObj* s, const SliceObj& slice, Value* out, VM::Failure* failure) {
  SliceWalk walk;
  if (!resolve_slice(slice, s->code_points, &walk, failure)) return false;
  const std::string_view text(s->data(), s->length);
  // Equal counts mean that each character is one byte, so positions serve as byte offsets
  // directly.
  if (s->code_points == s->length) {
    // An empty walk may start beyond the text, where substr would throw, so it cuts from 0
    // instead.
    if (walk.step == 1) return make_piece(vm, text.substr(walk.count ? walk.start : 0, walk.count), out, failure);
    std::string chosen(walk.count, '\0');
    for (std::uint64_t i = 0; i < walk.count; ++i) chosen[i] = text[walk.at(i)];
    return vm.make_string(chosen, out, failure);
  }
  if (walk.step == 1) {
    // In "héllo" the é takes two bytes, so [1:3] runs from byte 1 to byte 4 and gives "él".
    const std::uint64_t from = detail::utf8_offset(text, s->code_points, walk.start);
    const std::uint64_t to = detail::utf8_offset(text, s->code_points, walk.start + static_cast<std::int64_t>(walk.count));
    return make_piece(vm, text.substr(from, to - from), out, failure);
  }
  // The byte offset of each character is collected once, so a stepped or backward walk looks
  // positions up instead of scanning the text for each one.
  std::vector<std::uint32_t> offsets;
  offsets.reserve(s->code_points + 1);
  for (std::uint32_t at = 0; at < s->length; at += static_cast<std::uint32_t>(detail::utf8_width(text, at))) {
    offsets.push_back(at);
  }
  // The closing entry gives the last character an end, so offsets[k + 1] exists for each valid k.
  offsets.push_back(s->length);
  std::string chosen;
  for (std::uint64_t i = 0; i < walk.count; ++i) {
    const std::int64_t k = walk.at(i);
    chosen.append(text.substr(offsets[k], offsets[k + 1] - offsets[k]));
  }
  return vm.make_string(chosen, out, failure);
}

// A slice of a list, a tuple or the pair a Vector2 stands for: a list from a
// list, a tuple from the others.
bool slice_items(Heap& heap, const Value* items, std::uint32_t length, bool tuple, const SliceObj& slice,
                 Value* out, VM::Failure* failure) {
  SliceWalk walk;
  if (!resolve_slice(slice, length, &walk, failure)) return false;
  Object* piece = detail::cut_slice(heap, items, tuple, walk);
  if (!piece) return detail::fail_frame_budget(failure);
  *out = Value::object(piece);
  return true;
}

}  // namespace

// The piece is made in the frame region and takes the values as they are, without escaping or
// counting them. A null return means that there was no room for it. The walk must already be
// resolved against the length of items.
Object* detail::cut_slice(Heap& heap, const Value* items, bool tuple, const SliceWalk& walk) {
  const auto count = static_cast<std::uint32_t>(walk.count);
  Value* to;
  Object* piece;
  if (tuple) {
    TupleObj* made = heap.new_tuple(count, false);
    if (!made) return nullptr;
    to = made->items();
    piece = made;
  } else {
    // Room for at least four items lets a short piece take a few more before it has to grow.
    ListObj* made = heap.new_list(count > 4 ? count : 4, false);
    if (!made) return nullptr;
    made->length = count;
    to = made->items;
    piece = made;
  }
  if (walk.step == 1) {
    // Nothing is copied for an empty walk, whose start need not lie inside items.
    if (count != 0) std::memcpy(static_cast<void*>(to), items + walk.start, count * sizeof(Value));
  } else {
    // at(i) follows the step in either direction, so a negative step yields the items reversed.
    for (std::uint32_t i = 0; i < count; ++i) to[i] = items[walk.at(i)];
  }
  return piece;
}

// Sorts the container in stages: values without an object, then engine buffers and native
// collections with index rules of their own, then slices, then single elements. As slices come
// before the last stage, a slice used on a dict is refused and never looked up as a key.
bool VM::get_item(const Value& container, const Value& index, Value* out, Failure* failure) {
  SliceObj* slice = static_cast<SliceObj*>(object_of(index, ObjectKind::slice));
  Object* o = object_of(container);
  // Of the values that are not objects, only a Vector2 has elements; it reads as a tuple of two.
  if (!o) {
    if (!container.is_vec2()) return not_subscriptable(failure);
    if (slice) {
      const Value pair[2] = {Value::from_float32(container.v.x), Value::from_float32(container.v.y)};
      return slice_items(heap_, pair, 2, true, *slice, out, failure);
    }
    if (!is_integer(index)) {
      return fail(failure, RuntimeErrorKind::type_error,
                  "tuple indices must be integers or slices, not " + inspect_type_name(index));
    }
    const std::int64_t i = integer_of(index);
    // 0 and -2 name x, 1 and -1 name y.
    if (i != 0 && i != 1 && i != -1 && i != -2) {
      return index_error(failure, "a Vector2 has two elements; asked for " + std::to_string(i));
    }
    *out = Value::from_float32(i == 0 || i == -2 ? container.v.x : container.v.y);
    return true;
  }

  switch (o->kind) {
    case ObjectKind::engine: {
      auto* engine = static_cast<EngineObj*>(o);
      // The test against zero keeps an object with a negative type from matching, should
      // engine_type answer with a negative number as well.
      const bool floats = engine->type >= 0 && engine->type == engine_type(float_buffer);
      const bool ints = engine->type >= 0 && engine->type == engine_type(int_buffer);
      BufferView buffer;
      if (!(floats || ints) || !buffer.read(engine, ints)) return not_subscriptable(failure);
      if (!is_integer(index)) {
        return fail(failure, RuntimeErrorKind::type_error,
                    std::string(ints ? "IntBuffer" : "FloatBuffer") + " indices must be integers, not " +
                        inspect_type_name(index));
      }
      std::int64_t i;
      // The count comes from the buffer's header and was held against its real size by read, so an
      // accepted index lies inside the data.
      if (!resolve_index(index, buffer.count, &i)) return index_error(failure);
      *out = buffer.get(static_cast<std::uint32_t>(i));
      return true;
    }

    case ObjectKind::native: {
      auto* native = static_cast<NativeObj*>(o);
      const auto& rows = registry_.rows();
      const std::int32_t row = native->ref.row;
      // Checked before use, so that a handle with a row outside the registry still gets a readable
      // message.
      const NativeEntry* entry =
          row >= 0 && static_cast<std::size_t>(row) < rows.size() ? &rows[static_cast<std::size_t>(row)] : nullptr;
      const std::string row_name(entry ? entry->name : std::string_view("value"));
      int n = 0;
      if (!native_length(native, &n)) return fail(failure, RuntimeErrorKind::type_error, row_name + " is not a sequence");
      if (!is_integer(index)) {
        return fail(failure, RuntimeErrorKind::type_error,
                    row_name + " indices must be integers, not " + inspect_type_name(index));
      }
      std::int64_t i = integer_of(index);
      // native_element takes a 32-bit index. Without this test a larger one would be cut down to
      // some other, perhaps valid, position.
      if (i < INT32_MIN || i > INT32_MAX) return index_error(failure);
      // Only music channels are counted from the end; other engine collections
      // change under the script and a negative index would name a moving target.
      if (i < 0 && n >= 1 && i >= -n && entry && entry->result_receiver == Receiver::channel) i += n;
      // When n is zero or less there is no upper bound to test against, so a non-negative index
      // goes on to native_element.
      if (n <= 0 && i < 0) return index_error(failure, "a negative index is never valid here");
      if (n >= 1 && (i < 0 || i >= n)) {
        return index_error(failure, row_name + " has " + std::to_string(n) + " entries; asked for " + std::to_string(i));
      }
      Value element = native_element(native, static_cast<std::int32_t>(i));
      // A nil element stands for a failed allocation here, so it is raised as an error and not
      // handed to the script.
      if (element.is_nil()) return fail(failure, RuntimeErrorKind::memory_error, "out of memory");
      *out = element;
      return true;
    }

    default: break;
  }

  if (slice) {
    switch (o->kind) {
      case ObjectKind::string: return slice_string(*this, static_cast<StringObj*>(o), *slice, out, failure);
      case ObjectKind::list: {
        auto* list = static_cast<ListObj*>(o);
        return slice_items(heap_, list->items, list->length, false, *slice, out, failure);
      }
      case ObjectKind::tuple: {
        auto* tuple = static_cast<TupleObj*>(o);
        return slice_items(heap_, tuple->items(), tuple->count, true, *slice, out, failure);
      }
      case ObjectKind::bytes: {
        auto* bytes = static_cast<BytesObj*>(o);
        SliceWalk walk;
        if (!resolve_slice(*slice, bytes->length, &walk, failure)) return false;
        // Created with the final size but no source, then filled byte by byte, so one loop serves
        // forward, backward and empty walks.
        BytesObj* result = heap_.new_bytes(nullptr, static_cast<std::uint32_t>(walk.count), false);
        if (!result) return detail::fail_frame_budget(failure);
        for (std::uint64_t i = 0; i < walk.count; ++i) result->data()[i] = bytes->data()[walk.at(i)];
        *out = Value::object(result);
        return true;
      }
      default: return fail(failure, RuntimeErrorKind::type_error, "value cannot be sliced");
    }
  }

  switch (o->kind) {
    case ObjectKind::string: {
      if (!is_integer(index)) return not_subscriptable(failure);
      auto* s = static_cast<StringObj*>(o);
      std::int64_t i;
      if (!resolve_index(index, s->code_points, &i)) return index_error(failure, "string index out of range");
      const std::string_view text(s->data(), s->length);
      // The position is a code point, so its byte offset is looked up first and the width then
      // takes in the whole character: in "é!" index 1 lies at byte 2.
      const std::uint64_t at = detail::utf8_offset(text, s->code_points, i);
      return make_string(text.substr(at, detail::utf8_width(text, at)), out, failure);
    }
    case ObjectKind::list:
    case ObjectKind::tuple: {
      if (!is_integer(index)) {
        return fail(failure, RuntimeErrorKind::type_error,
                    std::string(o->kind == ObjectKind::list ? "list" : "tuple") +
                        " indices must be integers or slices, not " + inspect_type_name(index));
      }
      const Value* items;
      std::uint32_t count;
      // The result needs no test, as both kinds that reach this line are sequences.
      detail::as_sequence(container, &items, &count);
      std::int64_t i;
      if (!resolve_index(index, count, &i)) return index_error(failure);
      *out = items[i];
      return true;
    }
    case ObjectKind::dict:
      if (!Heap::dict_get(static_cast<DictObj*>(o), index, out)) {
        return fail(failure, RuntimeErrorKind::key_error, to_string(index));
      }
      return true;
    case ObjectKind::range: {
      if (!is_integer(index)) return not_subscriptable(failure);
      auto* r = static_cast<RangeObj*>(o);
      // A negative index counts back from the whole length, which can pass INT64_MAX;
      // one past the front wraps to a position past the end.
      const std::int64_t i = integer_of(index);
      // For length 3, -1 gives 2. -4 wraps to the largest 64-bit number, which range_value_at
      // refuses as past the end.
      const std::uint64_t position = i < 0 ? detail::range_length(*r) + static_cast<std::uint64_t>(i)
                                           : static_cast<std::uint64_t>(i);
      std::int64_t value;
      if (!detail::range_value_at(*r, position, &value)) {
        return index_error(failure, "range object index out of range");
      }
      *out = Value::integer(value);
      return true;
    }
    case ObjectKind::bytes: {
      // Only an int will do here; a bool is refused, unlike with strings, lists and ranges.
      if (!index.is_int()) return not_subscriptable(failure);
      auto* b = static_cast<BytesObj*>(o);
      std::int64_t i;
      if (!resolve_index(index, b->length, &i)) return index_error(failure);
      *out = Value::integer(b->data()[i]);
      return true;
    }
    default: return not_subscriptable(failure);
  }
}

// ---- writing ----

namespace {

// list[start:stop] = the `count` values at `items`, with start <= stop inside the
// list; `items` must not lie in the list itself. The list is left as it was
// when it cannot grow.
bool replace_list_span(Heap& heap, ListObj* list, std::uint32_t start, std::uint32_t stop, const Value* items,
                       std::size_t count, VM::Failure* failure) {
  // Decides on ownership: a list outside the frame region must escape what it takes in and release
  // what it drops.
  const bool persistent = !list->in_frame();
  const std::uint32_t old_length = list->length;
  const std::uint32_t removed = stop - start;
  // The new length must fit 32 bits. The test is arranged so that the sum itself cannot wrap.
  if (count > UINT32_MAX - (old_length - removed)) return detail::fail_frame_budget(failure);
  const auto added = static_cast<std::uint32_t>(count);
  // Replacing two items by four pushes two nils, which leaves all growing to list_push. The loop
  // comes before any item is moved or released, so undoing it takes no more than putting the old
  // length back.
  for (std::uint32_t grow = added > removed ? added - removed : 0; grow > 0; --grow) {
    if (!heap.list_push(list, Value{})) {
      list->length = old_length;
      return detail::fail_frame_budget(failure);
    }
  }
  // A lasting list's new items are escaped before its old ones are released,
  // so an item that is stored again keeps its count; a list of the tick takes
  // them as they are.
  std::vector<Value> kept;
  if (persistent) {
    kept.reserve(added);
    for (std::uint32_t i = 0; i < added; ++i) kept.push_back(heap.value_to_store(items[i], true));
    // These cells are still unchanged at this point; the move and the writes below overwrite them,
    // after which the old items could no longer be released.
    for (std::uint32_t i = start; i < stop; ++i) heap.release(list->items[i]);
    items = kept.data();
  }
  // Taken from the old length, because the list's own length may already include the nils pushed
  // above.
  const std::uint32_t tail = old_length - stop;
  if (tail > 0) {
    // In [a, b, c, d, e] with positions 1 and 2 replaced by four values, d and e move from 3 to 5.
    // Source and target may overlap, hence memmove.
    std::memmove(static_cast<void*>(list->items + start + added), list->items + stop, tail * sizeof(Value));
  }
  // Plain assignment is enough even for a lasting list: its new items were escaped into kept, and
  // the old ones are already released.
  for (std::uint32_t i = 0; i < added; ++i) list->items[start + i] = items[i];
  // Also covers a shrinking list, where nothing was pushed: 5 items, 2 removed and none added give
  // 3.
  list->length = old_length - removed + added;
  return true;
}

}  // namespace

// Changes the container in place. A lasting container needs the extra care of store_lasting or
// value_to_store, while one in the frame region simply takes the value.
bool VM::set_item(const Value& container, const Value& index, const Value& value, Failure* failure) {
  Object* o = object_of(container);
  if (!o) return fail(failure, RuntimeErrorKind::type_error, "value does not support assignment");
  const bool persistent = !o->in_frame();
  switch (o->kind) {
    case ObjectKind::list: {
      auto* list = static_cast<ListObj*>(o);
      if (is_integer(index)) {
        std::int64_t i;
        if (!resolve_index(index, list->length, &i)) return index_error(failure);
        if (persistent) {
          // Escapes the new value and releases the old one; a bare assignment would leave the list
          // pointing into the frame region.
          heap_.store_lasting(list->items[i], value);
        } else {
          list->items[i] = value;
        }
        return true;
      }
      auto* slice = static_cast<SliceObj*>(object_of(index, ObjectKind::slice));
      if (!slice) {
        return fail(failure, RuntimeErrorKind::type_error,
                    "list indices must be integers or slices, not " + inspect_type_name(index));
      }
      if (!slice->step.is_nil()) {
        if (!is_integer(slice->step)) return bad_slice_index(failure);
        // An explicit step of 1 means the same as none, so items[0:2:1] = x is accepted.
        if (integer_of(slice->step) != 1) {
          return fail(failure, RuntimeErrorKind::not_implemented_error, "assigning to a slice with a step is not supported");
        }
      }
      std::int64_t start = 0;
      std::int64_t stop = 0;
      if (!assignment_bounds(*slice, list->length, &start, &stop, failure)) return false;
      // Another list's or a tuple's items are taken where they lie; anything else
      // (the list itself among them) is first copied out by iterating it.
      const Object* source = object_of(value);
      // The list itself is excluded because replace_list_span may move its storage and shifts its
      // items while it still reads the source.
      if (source && source != o && source->kind == ObjectKind::list) {
        const auto* from = static_cast<const ListObj*>(source);
        return replace_list_span(heap_, list, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop),
                                 from->items, from->length, failure);
      }
      if (source && source->kind == ObjectKind::tuple) {
        const auto* from = static_cast<const TupleObj*>(source);
        return replace_list_span(heap_, list, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop),
                                 from->items(), from->count, failure);
      }
      std::vector<Value> items;
      // Collects the reason apart from the caller's failure: its kind is passed on, its text is
      // replaced by one that fits an assignment.
      Failure refused;
      if (!iterate(value, items, &refused)) return fail(failure, refused.kind, "can only assign an iterable");
      return replace_list_span(heap_, list, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop),
                               items.data(), items.size(), failure);
    }

    case ObjectKind::dict: {
      // A set holds members, not values; its members change through its methods.
      if (o->is_set()) break;
      auto* dict = static_cast<DictObj*>(o);
      if (persistent) {
        // A key already there stays: only the new value has to outlive the tick.
        const std::uint32_t slot = Heap::dict_find_slot(dict, index, hash_value(index));
        if (slot != kDictNoSlot) {
          heap_.store_lasting(dict_entry_at(dict, slot).value, value);
          return true;
        }
      }
      // Reached for a new key, or for a dict in the frame region. With persistent set, key and
      // value are both made to outlast the tick before the dict takes them.
      if (!heap_.dict_set(dict, heap_.value_to_store(index, persistent), heap_.value_to_store(value, persistent))) {
        return detail::fail_frame_budget(failure);
      }
      return true;
    }

    case ObjectKind::engine: {
      auto* engine = static_cast<EngineObj*>(o);
      const bool floats = engine->type >= 0 && engine->type == engine_type(float_buffer);
      const bool ints = engine->type >= 0 && engine->type == engine_type(int_buffer);
      BufferView buffer;
      // An engine object that is not a readable buffer falls through to the general error, the
      // same as a kind that takes no assignment.
      if (!(floats || ints) || !buffer.read(engine, ints)) break;
      const char* type = ints ? "IntBuffer" : "FloatBuffer";
      if (!is_integer(index)) {
        return fail(failure, RuntimeErrorKind::type_error,
                    std::string(type) + " indices must be integers, not " + inspect_type_name(index));
      }
      std::int64_t i;
      if (!resolve_index(index, buffer.count, &i)) return index_error(failure);
      unsigned char* element = buffer.elements + 4 * static_cast<std::size_t>(i);
      if (ints) {
        if (!is_integer(value)) {
          return fail(failure, RuntimeErrorKind::type_error,
                      "IntBuffer elements must be ints, not " + inspect_type_name(value));
        }
        const std::int64_t v = integer_of(value);
        // Tested on the 64-bit value, before the cast below could change it silently.
        if (v < INT32_MIN || v > INT32_MAX) {
          return fail(failure, RuntimeErrorKind::overflow_error,
                      std::to_string(v) + " does not fit an IntBuffer, whose elements are 32-bit");
        }
        const auto narrow = static_cast<std::int32_t>(v);
        std::memcpy(element, &narrow, sizeof narrow);
        return true;
      }
      if (!value.is_numeric()) {
        return fail(failure, RuntimeErrorKind::type_error,
                    "FloatBuffer elements must be numbers, not " + inspect_type_name(value));
      }
      // The element keeps 32-bit precision, so 0.1 reads back as the nearest 32-bit float and not
      // as the same number.
      const float narrow = to_float32(value.as_number());
      std::memcpy(element, &narrow, sizeof narrow);
      return true;
    }

    default: break;
  }
  return fail(failure, RuntimeErrorKind::type_error, "value does not support assignment");
}

// ---- deleting ----

bool VM::delete_item(const Value& container, const Value& index, Failure* failure) {
  Object* o = object_of(container);
  if (!o) return fail(failure, RuntimeErrorKind::type_error, "cannot delete from this value");
  const bool persistent = !o->in_frame();
  if (o->kind == ObjectKind::list) {
    auto* list = static_cast<ListObj*>(o);
    if (auto* slice = static_cast<SliceObj*>(object_of(index, ObjectKind::slice))) {
      SliceWalk walk;
      if (!resolve_slice(*slice, list->length, &walk, failure)) return false;
      // Besides saving work, this keeps count - 1 below from wrapping when there is nothing to
      // visit.
      if (walk.count == 0) return true;
      // Walked from the low end, so the visited positions come in increasing order.
      std::int64_t low = walk.step > 0 ? walk.start : walk.at(walk.count - 1);
      // Negated as an unsigned number, because the smallest 64-bit step has no positive
      // counterpart.
      const std::uint64_t stride = walk.step > 0 ? static_cast<std::uint64_t>(walk.step)
                                                 : 0 - static_cast<std::uint64_t>(walk.step);
      // Closes the gaps in one pass: read runs ahead, write marks where the next kept item goes,
      // and items below low stay put. Deleting [::2] from six items moves positions 1, 3 and 5 to
      // 0, 1 and 2 and leaves length 3.
      std::uint32_t write = static_cast<std::uint32_t>(low);
      std::uint64_t removed = 0;
      for (std::uint32_t read = write; read < list->length; ++read) {
        // The next position to drop is worked out from the number already removed. The count test
        // ends this after the last one: [0:3:2] on six items drops 0 and 2 but keeps 4.
        const bool visited = removed < walk.count && read == static_cast<std::uint64_t>(low) + removed * stride;
        if (visited) {
          // Released when read reaches it, since a later kept item may be written over its cell.
          if (persistent) heap_.release(list->items[read]);
          ++removed;
        } else {
          list->items[write++] = list->items[read];
        }
      }
      list->length = write;
      return true;
    }
    if (!is_integer(index)) {
      return fail(failure, RuntimeErrorKind::type_error,
                  "list indices must be integers or slices, not " + inspect_type_name(index));
    }
    std::int64_t i;
    if (!resolve_index(index, list->length, &i)) return index_error(failure, "cannot delete past the end of the list");
    // Has to come before the move, which overwrites the cell.
    if (persistent) heap_.release(list->items[i]);
    const auto at = static_cast<std::uint32_t>(i);
    // Of five items, deleting position 1 moves three down by one; deleting the last moves none.
    std::memmove(static_cast<void*>(list->items + at), list->items + at + 1, (list->length - at - 1) * sizeof(Value));
    --list->length;
    return true;
  }
  if (o->kind == ObjectKind::dict && !o->is_set()) {
    Value key, value;
    // The removed key and value are handed back, because a lasting dict held both and has to
    // release both once the entry is gone.
    if (!heap_.dict_remove(static_cast<DictObj*>(o), index, &key, &value)) {
      return fail(failure, RuntimeErrorKind::key_error, to_repr(index));
    }
    if (persistent) {
      heap_.release(key);
      heap_.release(value);
    }
    return true;
  }
  return fail(failure, RuntimeErrorKind::type_error, "cannot delete from this value");
}

}  // namespace tavlo_script
