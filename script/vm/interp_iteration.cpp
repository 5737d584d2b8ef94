// for loops, unpacking into several targets, the helpers that fill
// comprehensions and spread calls, and f-string assembly.

#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

// Runs one instruction against the value stack and returns false with failure filled when it
// cannot. The operand's meaning changes with the opcode: a relative jump, packed target counts, a
// depth below the top, a number of pieces, a constant index or a conversion code.
bool VM::exec_iteration(Opcode op, std::uint32_t operand, Failure* failure) {
  auto pop = [this] {
    Value v = stack_.back();
    stack_.pop_back();
    return v;
  };
  // The container a helper fills, `depth` places below the top once its own
  // operands are popped.
  auto target = [this](std::uint32_t depth) { return stack_[stack_.size() - 1 - depth]; };

  switch (op) {
    case Opcode::get_iter: {
      Value v = stack_.back();
      // An iterator serves as its own iterator and stays on the stack with its position kept, so a
      // loop over a half-used one goes on from where it stopped.
      if (object_of(v, ObjectKind::iterator)) return true;
      IteratorObj* iterator = heap_.new_iterator(v, false);
      if (!iterator) return detail::fail_frame_budget(failure);
      stack_.back() = Value::object(iterator);
      return true;
    }

    case Opcode::for_iter_next: {
      // The iterator stays on the stack for the whole loop. A step that yields pushes the item
      // above it, and the step that finds the end pops the iterator, so the loop leaves nothing
      // behind.
      auto* iterator = static_cast<IteratorObj*>(object_of(stack_.back(), ObjectKind::iterator));
      if (!iterator) return fail(failure, RuntimeErrorKind::type_error, "value is not iterable");
      Value item;
      bool not_iterable = false;
      bool more = detail::advance_iterator(heap_, iterator, &item, &not_iterable);
      if (not_iterable) {
        // Engine collections are counted and stepped through the host.
        auto* native = static_cast<NativeObj*>(object_of(iterator->source, ObjectKind::native));
        int count = 0;
        if (native && host && native_length(native, &count)) {
          not_iterable = false;
          // The count is asked for again on each step, so a collection that shrinks during the
          // loop ends it sooner. A negative count is taken as zero; with a count of 3, positions
          // 0, 1 and 2 give items and position 3 does not.
          if (iterator->position < static_cast<std::uint64_t>(count < 0 ? 0 : count)) {
            item = native_element(native, static_cast<std::int32_t>(iterator->position));
            ++iterator->position;
            // A nil element ends the loop even when later positions remain.
            more = !item.is_nil();
          }
        }
      }
      if (not_iterable) return fail(failure, RuntimeErrorKind::type_error, "value is not iterable");
      // An item that cannot be made must stop the loop with an error, not end
      // it early as if the source were done.
      if (!more && detail::iterator_lacked_room(*iterator)) return detail::fail_frame_budget(failure);
      if (more) {
        stack_.push_back(item);
      } else {
        stack_.pop_back();
        // The low 16 bits are a signed offset added to pc: 0x0005 moves 5 forward, 0xFFFE moves 2
        // back.
        frames_.back().pc += static_cast<std::int16_t>(operand & 0xFFFF);
      }
      return true;
    }

    case Opcode::unpack_sequence:
    case Opcode::unpack_star: {
      const Value v = pop();
      // The low byte counts the targets before the star and the next byte those after it, so `a,
      // *b, c` is 0x0101. Without a star only the low byte counts.
      const std::uint32_t before = operand & 0xFF;
      const std::uint32_t after = op == Opcode::unpack_star ? (operand >> 8) & 0xFF : 0;
      // A vec2 going into two targets needs no sequence. Pushing y first leaves x on top for the
      // first target.
      if (op == Opcode::unpack_sequence && before == 2 && v.is_vec2()) {
        stack_.push_back(Value::from_float32(v.v.y));
        stack_.push_back(Value::from_float32(v.v.x));
        return true;
      }
      const Value* items;
      std::uint32_t count;
      std::vector<Value> iterated;
      if (!detail::as_sequence(v, &items, &count)) {
        Failure refused;
        if (!iterate(v, iterated, &refused)) {
          // Running out of memory keeps its own kind and message, so it is not reported as a value
          // of the wrong type. Other refusals become the unpacking message.
          if (refused.kind == RuntimeErrorKind::memory_error) return fail(failure, refused.kind, refused.message);
          return fail(failure, RuntimeErrorKind::type_error,
                      "cannot unpack non-iterable " + inspect_type_name(v) + " object");
        }
        items = iterated.data();
        count = static_cast<std::uint32_t>(iterated.size());
      }
      if (op == Opcode::unpack_sequence) {
        if (count < before) {
          return fail(failure, RuntimeErrorKind::value_error,
                      "not enough values to unpack (expected " + std::to_string(before) + ", got " +
                          std::to_string(count) + ")");
        }
        if (count > before) {
          return fail(failure, RuntimeErrorKind::value_error,
                      "too many values to unpack (expected " + std::to_string(before) + ")");
        }
        // Pushed from last to first, so the first target's value is on top: 10, 20, 30 goes on as
        // 30, 20, 10.
        for (std::uint32_t i = count; i > 0; --i) stack_.push_back(items[i - 1]);
        return true;
      }
      // Passing this check also keeps the unsigned count - before - after below from wrapping.
      // When the counts are equal, the starred target gets an empty list.
      if (count < before + after) {
        return fail(failure, RuntimeErrorKind::value_error,
                    "not enough values to unpack (expected at least " + std::to_string(before + after) + ", got " +
                        std::to_string(count) + ")");
      }
      Value middle;
      // The items may live in a list that the new one is made beside; copy first.
      std::vector<Value> copy(items, items + count);
      if (!detail::make_list_value(heap_, std::span<const Value>(copy.data() + before, count - before - after), &middle,
                                   failure)) {
        return false;
      }
      // The same reversed order in three parts. For 1, 2, 3, 4, 5 with one target before the star
      // and two after, middle is [2, 3] and the pushes are 5, 4, [2, 3], 1.
      for (std::uint32_t i = 0; i < after; ++i) stack_.push_back(copy[count - 1 - i]);
      stack_.push_back(middle);
      for (std::uint32_t i = before; i > 0; --i) stack_.push_back(copy[i - 1]);
      return true;
    }

    case Opcode::list_append:
    case Opcode::set_add: {
      const Value v = pop();
      // The depth is counted after the value is popped, so 0 means the container is on top. What
      // the container is, not the opcode, decides how the value goes in; with any other kind the
      // value is dropped without an error.
      Object* o = object_of(target(operand));
      if (!o) return true;
      // Whether the container lives outside the frame is passed to value_to_store, which yields
      // the form of the value that goes into it.
      const bool persistent = !o->in_frame();
      if (o->kind == ObjectKind::list) {
        if (!heap_.list_push(static_cast<ListObj*>(o), heap_.value_to_store(v, persistent))) {
          return detail::fail_frame_budget(failure);
        }
      } else if (o->kind == ObjectKind::dict && o->is_set()) {
        Value found;
        // A set is a dict whose values are nil. Looking first means a duplicate leaves the stored
        // member alone and takes no further room.
        if (!Heap::dict_get(static_cast<DictObj*>(o), v, &found) &&
            !heap_.dict_set(static_cast<DictObj*>(o), heap_.value_to_store(v, persistent), Value{})) {
          return detail::fail_frame_budget(failure);
        }
      }
      return true;
    }

    case Opcode::dict_insert: {
      // The value lies above its key, so it comes off first, and the depth in the operand counts
      // from below both.
      const Value v = pop();
      const Value k = pop();
      DictObj* dict = as_dict(target(operand));
      if (!dict) return true;
      const bool persistent = !dict->in_frame();
      if (!heap_.dict_set(dict, heap_.value_to_store(k, persistent), heap_.value_to_store(v, persistent))) {
        return detail::fail_frame_budget(failure);
      }
      return true;
    }

    case Opcode::list_extend: {
      const Value x = pop();
      std::vector<Value> items;
      Failure refused;
      // The source is read to its end before the list is touched. A source that fails halfway adds
      // nothing, and spreading a list into itself does not chase its own growing end.
      if (!iterate(x, items, &refused)) {
        if (refused.kind == RuntimeErrorKind::memory_error) return fail(failure, refused.kind, refused.message);
        return fail(failure, RuntimeErrorKind::type_error,
                    "argument after * must be an iterable, not " + inspect_type_name(x));
      }
      ListObj* list = as_list(target(operand));
      if (!list) return true;
      for (const Value& item : items) {
        if (!heap_.list_push(list, item)) return detail::fail_frame_budget(failure);
      }
      return true;
    }

    case Opcode::dict_merge: {
      const Value m = pop();
      DictObj* source = as_dict(m);
      // Sets share the dict representation, so they have to be turned away explicitly; they hold
      // no mapped values.
      if (!source || source->is_set()) {
        return fail(failure, RuntimeErrorKind::type_error,
                    "argument after ** must be a mapping, not " + inspect_type_name(m));
      }
      DictObj* dict = as_dict(target(operand));
      if (!dict) return true;
      for (std::uint32_t i = 0; i < source->used; ++i) {
        const DictEntry& entry = source->entries[i];
        // Slots up to used can include ones that hold no live entry; state 1 marks those to copy.
        if (entry.state == 1 && !heap_.dict_set(dict, entry.key, entry.value)) return detail::fail_frame_budget(failure);
      }
      return true;
    }

    case Opcode::build_string: {
      const std::size_t first = stack_.size() - operand;
      Value out;
      // Joining directly works only when all the pieces are strings. A false result, for another
      // kind of piece or for lack of room, falls back to building the text piece by piece, and
      // make_string then reports any failure. The pieces stay on the stack until the result exists
      // because both ways read them there.
      if (!detail::concatenate_strings(heap_, stack_.data() + first, operand, &out)) {
        std::string text;
        for (std::size_t i = first; i < stack_.size(); ++i) append_text(text, stack_[i], false);
        if (!make_string(text, &out, failure)) return false;
      }
      stack_.resize(first);
      stack_.push_back(out);
      return true;
    }

    case Opcode::format_value: {
      // A refused constant specification prints the plain text rather than
      // stopping the game over a label.
      Value out;
      const std::string_view spec = string_of(constants_[operand & 0xFFFF]);
      // Numbers are first tried without an intermediate std::string; a false result goes on to the
      // general formatter.
      if (detail::format_number_in_place(heap_, stack_.back(), spec, &out)) {
        stack_.back() = out;
        return true;
      }
      if (!make_string(format_value(stack_.back(), spec), &out, failure)) {
        return false;
      }
      stack_.back() = out;
      return true;
    }

    case Opcode::format_dynamic: {
      // The specification was computed at run time and lies above the value. Unlike a constant
      // one, a specification that is refused here raises a value error.
      const Value spec = pop();
      std::string text;
      std::string error;
      if (!format_spec(stack_.back(), to_string(spec), &text, &error)) {
        return fail(failure, RuntimeErrorKind::value_error, std::move(error));
      }
      Value out;
      if (!make_string(text, &out, failure)) return false;
      stack_.back() = out;
      return true;
    }

    case Opcode::convert_value: {
      Value out;
      const Value v = stack_.back();
      // Operand 2 gives the plain text, 3 the repr with ascii escaping, and any other operand the
      // repr as it is.
      const std::string text = operand == 2 ? to_string(v) : to_repr(v);
      if (!make_string(operand == 3 ? detail::ascii_escaped(text) : text, &out, failure)) return false;
      stack_.back() = out;
      return true;
    }

    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
}

// Measures all the pieces first so that the result is allocated once at its full size, then copies
// them in order. Returns false with out untouched if a piece is not a string or the heap has no
// room; the caller cannot tell which.
bool detail::concatenate_strings(Heap& heap, const Value* pieces, std::size_t count, Value* out) {
  std::uint64_t length = 0;
  std::uint64_t code_points = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const StringObj* piece = as_string(pieces[i]);
    if (!piece) return false;
    length += piece->length;
    // Bytes and code points are summed separately because they differ outside ASCII: "ab" and "é"
    // in UTF-8 give 4 bytes but 3 code points.
    code_points += piece->code_points;
  }
  StringObj* joined = heap.new_frame_string(length, static_cast<std::uint32_t>(code_points), [&](char* data) {
    for (std::size_t i = 0; i < count; ++i) {
      const StringObj* piece = as_string(pieces[i]);
      std::memcpy(data, piece->data(), piece->length);
      data += piece->length;
    }
  });
  if (!joined) return false;
  *out = Value::object(joined);
  return true;
}

}  // namespace tavlo_script
