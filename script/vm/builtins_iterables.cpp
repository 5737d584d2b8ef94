// Builtins that build or consume sequences. Every iterable argument is
// materialised whole first, and what would be a lazy iterator elsewhere (map,
// filter, zip, enumerate, reversed) is a list built at once; only iter() makes an
// iterator object.

#include <algorithm>
#include <span>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/builtins.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

namespace {

bool make_tuple_of(Heap& heap, const std::vector<Value>& items, Value* out, VM::Failure* failure) {
  if (items.size() >= UINT32_MAX) return fail_frame_budget(failure);
  return make_tuple_value(heap, items.data(), static_cast<std::uint32_t>(items.size()), out, failure);
}

// The items of the one optional argument of list(), tuple() and set(); none without it.
bool optional_items(VM& vm, const VM::CallArgs& args, const char* name, std::vector<Value>& items,
                    VM::Failure* failure) {
  if (!check_arg_count(name, args.positional_count, 0, 1, failure)) return false;
  return args.positional_count == 0 || vm.iterate(args.positional[0], items, failure);
}

// The items of a list or tuple where they lie. list(), tuple(), set() and
// reversed() of one (a comprehension's list, a row) then make their result
// from them directly: a copy into a vector first costs a malloc and a free
// for each call. Nothing runs between this and the result's making that could
// change or move them.
bool items_in_place(const VM::CallArgs& args, std::span<const Value>* items) {
  if (args.positional_count != 1 || args.keyword_count != 0) return false;
  const Value* first;
  std::uint32_t count;
  if (!as_sequence(args.positional[0], &first, &count)) return false;
  *items = std::span<const Value>(first, count);
  return true;
}

// Every positional argument from `first` on, iterated in order; the first failure stands.
bool iterate_each(VM& vm, const VM::CallArgs& args, std::uint32_t first, std::vector<std::vector<Value>>& out,
                  std::size_t* shortest, VM::Failure* failure) {
  *shortest = args.positional_count > first ? SIZE_MAX : 0;
  for (std::uint32_t i = first; i < args.positional_count; ++i) {
    out.emplace_back();
    if (!vm.iterate(args.positional[i], out.back(), failure)) return false;
    *shortest = std::min(*shortest, out.back().size());
  }
  return true;
}

// Whether an iterator object can step through the value by itself, so that it
// need not be iterated whole to prove that it is iterable.
bool steps_itself(const Value& value) {
  if (value.is_vec2()) return true;
  const Object* o = object_of(value);
  if (!o) return false;
  switch (o->kind) {
    case ObjectKind::string: case ObjectKind::list: case ObjectKind::tuple: case ObjectKind::dict:
    case ObjectKind::range: case ObjectKind::bytes:
      return true;
    default: return false;
  }
}

bool any_or_all(VM& vm, const VM::CallArgs& args, const char* name, bool any, Value* out, VM::Failure* failure) {
  if (!check_arg_count(name, args.positional_count, 1, 1, failure)) return false;
  std::vector<Value> items;
  if (!vm.iterate(args.positional[0], items, failure)) return false;
  // any stops at the first true item, all at the first false one.
  bool found = false;
  for (const Value& item : items) {
    if (vm.truthy(item) == any) {
      found = true;
      break;
    }
  }
  *out = Value::boolean(any ? found : !found);
  return true;
}

}  // namespace

bool builtin_range(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  const std::uint32_t given = args.positional_count;
  if (!check_arg_count("range", given, 1, 3, failure)) return false;
  std::int64_t bounds[3] = {0, 0, 1};
  for (std::uint32_t i = 0; i < given; ++i) {
    // One argument is the stop; two or three start with the start.
    if (!integer_of(args.positional[i], &bounds[given == 1 ? 1 : i])) return fail_not_integer(failure, args.positional[i]);
  }
  if (bounds[2] == 0) return fail(failure, RuntimeErrorKind::value_error, "range() arg 3 must not be zero");
  RangeObj* r = vm.heap().new_range(bounds[0], bounds[1], bounds[2], false);
  if (!r) return fail_frame_budget(failure);
  *out = Value::object(r);
  return true;
}

bool builtin_list(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  std::span<const Value> in_place;
  if (items_in_place(args, &in_place)) return make_list_value(vm.heap(), in_place, out, failure);
  std::vector<Value> items;
  return optional_items(vm, args, "list", items, failure) && make_list_value(vm.heap(), items, out, failure);
}

bool builtin_tuple(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  std::span<const Value> in_place;
  if (items_in_place(args, &in_place)) {
    return make_tuple_value(vm.heap(), in_place.data(), static_cast<std::uint32_t>(in_place.size()), out, failure);
  }
  std::vector<Value> items;
  return optional_items(vm, args, "tuple", items, failure) && make_tuple_of(vm.heap(), items, out, failure);
}

bool builtin_dict(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("dict", args.positional_count, 0, 1, failure)) return false;
  Heap& heap = vm.heap();
  const DictObj* from = args.positional_count ? as_dict(args.positional[0]) : nullptr;
  // A copy of a dict is made at its final size at once: grown from four entries,
  // each step would leave its outgrown table in the frame region.
  const std::uint32_t room = from && !from->is_set() ? from->live + args.keyword_count : 4;
  DictObj* dict = heap.new_dict(room, false);
  if (!dict) return fail_frame_budget(failure);
  if (args.positional_count) {
    const Value& source = args.positional[0];
    if (from && !from->is_set()) {
      for (std::uint32_t i = 0; i < from->used; ++i) {
        const DictEntry& entry = from->entries[i];
        if (entry.state == 1 && !heap.dict_set(dict, entry.key, entry.value)) return fail_frame_budget(failure);
      }
    } else {
      std::vector<Value> elements;
      if (!vm.iterate(source, elements, failure)) return false;
      std::vector<Value> pair;
      for (std::size_t i = 0; i < elements.size(); ++i) {
        pair.clear();
        VM::Failure element_failure;
        if (!vm.iterate(elements[i], pair, &element_failure)) {
          // An element that cannot be iterated counts as one of length 0.
          if (element_failure.kind != RuntimeErrorKind::type_error) {
            *failure = std::move(element_failure);
            return false;
          }
          pair.clear();
        }
        if (pair.size() != 2) {
          return fail(failure, RuntimeErrorKind::value_error,
                      "dictionary update sequence element #" + std::to_string(i) + " has length " +
                          std::to_string(pair.size()) + "; 2 is required");
        }
        if (!heap.dict_set(dict, pair[0], pair[1])) return fail_frame_budget(failure);
      }
    }
  }
  for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
    Value name;
    if (!vm.make_string(args.keyword_names[i], &name, failure)) return false;
    if (!heap.dict_set(dict, name, args.keyword_values[i])) return fail_frame_budget(failure);
  }
  *out = Value::object(dict);
  return true;
}

bool builtin_set(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  std::span<const Value> in_place;
  if (items_in_place(args, &in_place)) return make_set_value(vm.heap(), in_place, out, failure);
  std::vector<Value> items;
  return optional_items(vm, args, "set", items, failure) && make_set_value(vm.heap(), items, out, failure);
}

bool builtin_iter(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("iter", args.positional_count, 1, 1, failure)) return false;
  const Value& source = args.positional[0];
  if (object_of(source, ObjectKind::iterator)) {
    *out = source;
    return true;
  }
  if (!steps_itself(source)) {
    std::vector<Value> proof;
    if (!vm.iterate(source, proof, failure)) return false;
  }
  IteratorObj* iterator = vm.heap().new_iterator(source, false);
  if (!iterator) return fail_frame_budget(failure);
  *out = Value::object(iterator);
  return true;
}

bool builtin_next(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("next", args.positional_count, 1, 2, failure)) return false;
  const Value& source = args.positional[0];
  if (auto* iterator = static_cast<IteratorObj*>(object_of(source, ObjectKind::iterator))) {
    bool cannot_step = false;
    if (advance_iterator(vm.heap(), iterator, out, &cannot_step)) return true;
    if (iterator_lacked_room(*iterator)) return fail_frame_budget(failure);
    if (cannot_step) {
      // A source the iterator cannot step (an engine collection, another
      // iterator) is read whole, and the item at the iterator's position taken.
      std::vector<Value> items;
      if (!vm.iterate(iterator->source, items, failure)) return false;
      if (iterator->position < items.size()) {
        *out = items[iterator->position++];
        return true;
      }
    }
  } else {
    // Anything else is read afresh, so its first item comes back every time.
    std::vector<Value> items;
    if (!vm.iterate(source, items, failure)) return false;
    if (!items.empty()) {
      *out = items.front();
      return true;
    }
  }
  if (args.positional_count == 2) {
    *out = args.positional[1];
    return true;
  }
  return fail(failure, RuntimeErrorKind::value_error, "next() on an empty sequence, and no default was given");
}

bool builtin_enumerate(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_keywords("enumerate", args, {"start"}, failure)) return false;
  if (!check_arg_count("enumerate", args.positional_count, 1, 2, failure)) return false;
  std::vector<Value> items;
  if (!vm.iterate(args.positional[0], items, failure)) return false;
  std::int64_t start = 0;
  if (const Value* given = positional_or_keyword(args, 1, "start"); given && !integer_of(*given, &start)) {
    return fail_not_integer(failure, *given);
  }
  for (Value& item : items) {
    std::int64_t index;
    const auto offset = static_cast<std::int64_t>(&item - items.data());
    if (__builtin_add_overflow(start, offset, &index)) {
      return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
    }
    // Each item is replaced by its pair, so the array becomes the result's items.
    if (!make_pair_value(vm.heap(), Value::integer(index), item, &item, failure)) return false;
  }
  return make_list_value(vm.heap(), items, out, failure);
}

bool builtin_zip(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  std::vector<std::vector<Value>> sources;
  std::size_t shortest;
  if (!iterate_each(vm, args, 0, sources, &shortest, failure)) return false;
  std::vector<Value> rows(shortest);
  std::vector<Value> row(sources.size());
  for (std::size_t i = 0; i < shortest; ++i) {
    for (std::size_t k = 0; k < sources.size(); ++k) row[k] = sources[k][i];
    if (!make_tuple_of(vm.heap(), row, &rows[i], failure)) return false;
  }
  return make_list_value(vm.heap(), rows, out, failure);
}

bool builtin_reversed(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("reversed", args.positional_count, 1, 1, failure)) return false;
  const Object* o = object_of(args.positional[0], ObjectKind::dict);
  if (o && o->is_set()) return fail(failure, RuntimeErrorKind::type_error, "'set' object is not reversible");
  std::span<const Value> in_place;
  if (items_in_place(args, &in_place)) {
    if (!make_list_value(vm.heap(), in_place, out, failure)) return false;
    auto* list = static_cast<ListObj*>(out->o);
    std::reverse(list->items, list->items + list->length);
    return true;
  }
  if (const auto* range = static_cast<const RangeObj*>(object_of(args.positional[0], ObjectKind::range))) {
    // A loop's `reversed(range(n))`, counted down into its list directly.
    // No more values than the frame region could hold, as for any iteration.
    const std::uint64_t length = range_length(*range);
    if (length > vm.heap().frame_budget() / sizeof(Value)) return fail_frame_budget(failure);
    const auto count = static_cast<std::uint32_t>(length);
    ListObj* list = vm.heap().new_list(count >= 5 ? count : 4, false);
    if (!list) return fail_frame_budget(failure);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int64_t value = 0;
      range_value_at(*range, count - 1 - i, &value);
      list->items[i] = Value::integer(value);
    }
    list->length = count;
    *out = Value::object(list);
    return true;
  }
  std::vector<Value> items;
  if (!vm.iterate(args.positional[0], items, failure)) return false;
  std::reverse(items.begin(), items.end());
  return make_list_value(vm.heap(), items, out, failure);
}

bool builtin_any(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return any_or_all(vm, args, "any", true, out, failure);
}

bool builtin_all(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return any_or_all(vm, args, "all", false, out, failure);
}

bool builtin_map(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("map", args.positional_count, 2, -1, failure)) return false;
  std::vector<std::vector<Value>> sources;
  std::size_t shortest;
  if (!iterate_each(vm, args, 1, sources, &shortest, failure)) return false;
  std::vector<Value> results(shortest);
  std::vector<Value> row(sources.size());
  for (std::size_t i = 0; i < shortest; ++i) {
    for (std::size_t k = 0; k < sources.size(); ++k) row[k] = sources[k][i];
    if (!vm.invoke(args.positional[0], row.data(), static_cast<std::uint32_t>(row.size()), &results[i], failure)) {
      return false;
    }
  }
  return make_list_value(vm.heap(), results, out, failure);
}

bool builtin_filter(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("filter", args.positional_count, 2, 2, failure)) return false;
  const Value& predicate = args.positional[0];
  std::vector<Value> items;
  if (!vm.iterate(args.positional[1], items, failure)) return false;
  std::size_t kept = 0;
  for (const Value& item : items) {
    Value verdict = item;
    if (!predicate.is_nil() && !vm.invoke(predicate, &item, 1, &verdict, failure)) return false;
    if (vm.truthy(verdict)) items[kept++] = item;
  }
  items.resize(kept);
  return make_list_value(vm.heap(), items, out, failure);
}

}  // namespace tavlo_script::detail
