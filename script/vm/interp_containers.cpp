// Building containers and reading and writing their elements. What is built
// lives in the frame region; a store into a persistent container escapes what it
// stores and releases what it replaces.

#include <cmath>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm.h"

namespace tavlo_script {

using detail::fail;

namespace {

bool index_out_of_range(VM::Failure* failure, const char* message = "index out of range") {
  return fail(failure, RuntimeErrorKind::index_error, message);
}
bool not_subscriptable(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::type_error, "value is not subscriptable");
}

// An int or bool index made non-negative against `length`; false when outside.
bool resolve_index(const Value& index, std::int64_t length, std::int64_t* out) {
  std::int64_t i = index.is_bool() ? (index.b ? 1 : 0) : index.i;
  if (i < 0) i += length;
  *out = i;
  return i >= 0 && i < length;
}

bool exactly_float32(double d) { return static_cast<double>(static_cast<float>(d)) == d || std::isnan(d); }

}  // namespace

bool VM::exec_container(Opcode op, std::uint32_t operand, Failure* failure) {
  switch (op) {
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_set: {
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
      const Value y = stack_.back();
      stack_.pop_back();
      const Value x = stack_.back();
      stack_.pop_back();
      // A pair of floats that 32 bits hold exactly is a Vector2; anything else a tuple.
      if (x.is_float() && y.is_float() && exactly_float32(x.f) && exactly_float32(y.f)) {
        stack_.push_back(Value::vec2(static_cast<float>(x.f), static_cast<float>(y.f)));
        return true;
      }
      Value out;
      if (!detail::make_pair_value(heap_, x, y, &out, failure)) return false;
      stack_.push_back(out);
      return true;
    }

    case Opcode::build_slice: {
      Value parts[3];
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
      const Value index = stack_.back();
      stack_.pop_back();
      const Value container = stack_.back();
      stack_.pop_back();
      Value out;
      Object* o = object_of(container);
      if (!o) {
        if (!container.is_vec2()) return not_subscriptable(failure);
        std::int64_t i = index.is_int() ? index.i : -1;
        if (i != 0 && i != 1 && i != -1 && i != -2) {
          return fail(failure, RuntimeErrorKind::index_error, "a Vector2 has two elements; asked for " + std::to_string(i));
        }
        out = Value::from_float32(i == 0 || i == -2 ? container.v.x : container.v.y);
      } else if (o->kind == ObjectKind::native || o->kind == ObjectKind::engine) {
        return detail::fail_not_implemented(failure, "indexing an engine value");
      } else if (object_of(index, ObjectKind::slice)) {
        return detail::fail_not_implemented(failure, "slicing");
      } else {
        switch (o->kind) {
          case ObjectKind::string: {
            if (!index.is_int() && !index.is_bool()) return not_subscriptable(failure);
            auto* s = static_cast<StringObj*>(o);
            std::int64_t i;
            if (!resolve_index(index, s->code_points, &i)) return index_out_of_range(failure, "string index out of range");
            std::string_view text = string_of(container);
            std::uint64_t at = detail::utf8_offset(text, s->code_points, i);
            if (!make_string(text.substr(at, detail::utf8_width(text, at)), &out, failure)) return false;
            break;
          }
          case ObjectKind::list:
          case ObjectKind::tuple: {
            if (!index.is_int() && !index.is_bool()) {
              return fail(failure, RuntimeErrorKind::type_error,
                          std::string(o->kind == ObjectKind::list ? "list" : "tuple") +
                              " indices must be integers or slices, not " + inspect_type_name(index));
            }
            const Value* items;
            std::uint32_t count;
            detail::as_sequence(container, &items, &count);
            std::int64_t i;
            if (!resolve_index(index, count, &i)) return index_out_of_range(failure);
            out = items[i];
            break;
          }
          case ObjectKind::dict:
            if (!Heap::dict_get(static_cast<DictObj*>(o), index, &out)) {
              return fail(failure, RuntimeErrorKind::key_error, to_string(index));
            }
            break;
          case ObjectKind::range: {
            if (!index.is_int() && !index.is_bool()) return not_subscriptable(failure);
            auto* r = static_cast<RangeObj*>(o);
            std::uint64_t full = detail::range_length(*r);
            std::int64_t length = full > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(full);
            std::int64_t i;
            if (!resolve_index(index, length, &i)) return index_out_of_range(failure, "range object index out of range");
            out = Value::integer(r->start + i * r->step);
            break;
          }
          case ObjectKind::bytes: {
            if (!index.is_int()) return not_subscriptable(failure);
            auto* b = static_cast<BytesObj*>(o);
            std::int64_t i;
            if (!resolve_index(index, b->length, &i)) return index_out_of_range(failure);
            out = Value::integer(b->data()[i]);
            break;
          }
          default: return not_subscriptable(failure);
        }
      }
      stack_.push_back(out);
      return true;
    }

    case Opcode::store_index: {
      const Value index = stack_.back();
      stack_.pop_back();
      const Value container = stack_.back();
      stack_.pop_back();
      const Value value = stack_.back();
      stack_.pop_back();
      Object* o = object_of(container);
      if (!o) return fail(failure, RuntimeErrorKind::type_error, "value does not support assignment");
      const bool persistent = !heap_.in_frame_region(o);
      if (o->kind == ObjectKind::list && (index.is_int() || index.is_bool())) {
        auto* list = static_cast<ListObj*>(o);
        std::int64_t i;
        if (!resolve_index(index, list->length, &i)) return index_out_of_range(failure);
        Value kept = detail::store_value_for(heap_, persistent, value);
        if (persistent) heap_.release(list->items[i]);
        list->items[i] = kept;
        return true;
      }
      if (o->kind == ObjectKind::dict) {
        if (!heap_.dict_set(static_cast<DictObj*>(o), detail::store_value_for(heap_, persistent, index),
                            detail::store_value_for(heap_, persistent, value))) {
          return detail::fail_frame_budget(failure);
        }
        return true;
      }
      if (o->kind == ObjectKind::list && !object_of(index, ObjectKind::slice)) {
        return fail(failure, RuntimeErrorKind::type_error,
                    "list indices must be integers or slices, not " + inspect_type_name(index));
      }
      if (o->kind == ObjectKind::list || o->kind == ObjectKind::engine) {
        return detail::fail_not_implemented(failure, "this assignment to an element");
      }
      return fail(failure, RuntimeErrorKind::type_error, "value does not support assignment");
    }

    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
}

}  // namespace tavlo_script
