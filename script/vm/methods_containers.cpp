// Methods of lists and tuples, and the dispatch of every method call: strings go
// on to their own table, dicts and sets to theirs.

#include <algorithm>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/container_methods.h"
#include "script/vm/library.h"
#include "script/vm/list_moves.h"
#include "script/vm/method_ids.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace detail {

// Checks the positional count alone, both bounds included; keywords are dealt with elsewhere. The
// failure is passed along to the check, so callers just return false.
bool ContainerCall::takes(int min, int max) const {
  return check_method_arg_count(receiver, name, args.positional_count, min, max, failure);
}

bool fail_result(const ContainerCall& call) { return fail_frame_budget(call.failure); }

// The default answer of the list, dict and set tables, for a method number that reaches a table
// with no case for it.
bool fail_no_case(const ContainerCall& call) {
  return fail(call.failure, RuntimeErrorKind::not_implemented_error, std::string(call.name) + " is not implemented");
}

namespace {

// Append, insert and extend all add their items through this. When the push fails, the value that
// stored() returned is given up again with dropped(), so the failed call does not keep hold of it.
bool push(const ContainerCall& call, ListObj* list, const Value& value) {
  const Value kept = call.stored(value);
  if (call.vm.heap().list_push(list, kept)) return true;
  call.dropped(kept);
  return fail_result(call);
}

// Without an argument the last item goes. On a list of 3 that is index 2; an argument of -1 also
// becomes 2, while -4 becomes -1 and is refused.
bool list_pop(const ContainerCall& call, ListObj* list) {
  if (!call.takes(0, 1)) return false;
  // Tested before the argument is read, so an empty list gives this error even when the argument
  // is no integer.
  if (list->length == 0) return fail(call.failure, RuntimeErrorKind::index_error, "pop from empty list");
  std::int64_t index = list->length - 1;
  if (const Value* given = call.arg(0)) {
    if (!integer_argument(*given, &index, call.failure)) return false;
    if (index < 0) index += list->length;
    if (index < 0 || index >= list->length) {
      return fail(call.failure, RuntimeErrorKind::index_error, "pop index out of range");
    }
  }
  *call.out = take_list_item(list, static_cast<std::uint32_t>(index));
  // The list's count goes; the value stays valid until the end of the tick, and
  // storing it anywhere lasting counts it again.
  call.dropped(*call.out);
  return true;
}

// Pushes the value at the end first and then moves it into place, so a push that fails happens
// before any item has changed position.
bool insert(const ContainerCall& call, ListObj* list) {
  if (!call.takes(2, 2)) return false;
  std::int64_t index = 0;
  if (!integer_argument(call.args.positional[0], &index, call.failure)) return false;
  // Read before the push, which makes the list longer. The index goes on to move_pushed_item as
  // given, with negative or too large values not adjusted here.
  const std::int64_t old_length = list->length;
  if (!push(call, list, call.args.positional[1])) return false;
  move_pushed_item(list, old_length, index);
  return true;
}

bool list_remove(const ContainerCall& call, ListObj* list) {
  if (!call.takes(1, 1)) return false;
  // Compares by value and removes the first equal item only. The return right after the removal
  // matters, since the list has then become shorter under the loop.
  for (std::uint32_t i = 0; i < list->length; ++i) {
    if (values_equal(list->items[i], call.args.positional[0])) {
      call.dropped(take_list_item(list, i));
      return true;
    }
  }
  return fail(call.failure, RuntimeErrorKind::value_error, "list.remove(x): x not in list");
}

bool extend(const ContainerCall& call, ListObj* list) {
  if (!call.takes(1, 1)) return false;
  const Value& source = call.args.positional[0];
  const Value* items = nullptr;
  std::uint32_t count = 0;
  if (as_sequence(source, &items, &count)) {
    // Read through the source each time: extending a list by itself moves its items.
    const bool self = object_of(source) == list;
    // The count was taken before the first push, so extending [1, 2] by itself adds two items and
    // ends with [1, 2, 1, 2] instead of chasing its own growing length. If a push fails, the items
    // added so far stay.
    for (std::uint32_t i = 0; i < count; ++i) {
      const Value item = self ? list->items[i] : items[i];
      if (!push(call, list, item)) return false;
    }
    return true;
  }
  // Other iterables are collected in full before the first push, so a source that fails while
  // being iterated leaves the list as it was.
  std::vector<Value> iterated;
  if (!call.vm.iterate(source, iterated, call.failure)) return false;
  for (const Value& item : iterated) {
    if (!push(call, list, item)) return false;
  }
  return true;
}

bool sort(const ContainerCall& call, ListObj* list) {
  // key and reverse can be given by keyword only. A missing key is passed on as an empty Value,
  // and reverse accepts whatever the VM counts as true.
  if (!call.takes(0, 0) || !check_keywords("sort", call.args, {"key", "reverse"}, call.failure)) return false;
  const Value* key = find_keyword(call.args, "key");
  const Value* reverse = find_keyword(call.args, "reverse");
  return call.vm.sort_list(list, key ? *key : Value{}, reverse && call.vm.truthy(*reverse), call.failure);
}

}  // namespace

// Serves lists and tuples alike; the tuple flag only picks the error text. Every number other than
// kCount is treated as index, so callers must send just those two.
bool sequence_search(const ContainerCall& call, const Value* items, std::uint32_t count, bool tuple) {
  if (!(call.id == kCount ? call.takes(1, 1) : call.takes(1, 3))) return false;
  const Value& wanted = call.args.positional[0];
  if (call.id == kCount) {
    std::int64_t n = 0;
    for (std::uint32_t i = 0; i < count; ++i) n += values_equal(items[i], wanted) ? 1 : 0;
    *call.out = Value::integer(n);
    return true;
  }
  std::int64_t start = 0;
  std::int64_t end = count;
  // The optional second and third arguments narrow the search, but the answer still counts from
  // the start of the whole sequence: searching [5, 7, 5] for 5 from position 1 gives 2.
  if (!clamp_range(call.arg(1), call.arg(2), count, &start, &end, call.failure)) return false;
  for (std::int64_t i = start; i < end; ++i) {
    if (values_equal(items[i], wanted)) {
      *call.out = Value::integer(i);
      return true;
    }
  }
  return fail(call.failure, RuntimeErrorKind::value_error,
              tuple ? "tuple.index(x): x not in tuple" : "list.index(x): x not in list");
}

// Cases that do not set the result leave the empty Value that call_applicable_method put there,
// which is what append, sort or reverse give the script.
bool list_method(const ContainerCall& call, ListObj* list) {
  switch (call.id) {
    case kAppend: return call.takes(1, 1) && push(call, list, call.args.positional[0]);
    case kPop: return list_pop(call, list);
    case kClear:
      if (!call.takes(0, 0)) return false;
      // The items are given up while the length still covers them; setting it to 0 first would
      // leave nothing to walk.
      for (std::uint32_t i = 0; i < list->length; ++i) call.dropped(list->items[i]);
      list->length = 0;
      return true;
    case kInsert: return insert(call, list);
    case kIndex:
    case kCount: return sequence_search(call, list->items, list->length, false);
    case kRemove: return list_remove(call, list);
    case kSort: return sort(call, list);
    case kExtend: return extend(call, list);
    case kReverse:
      if (!call.takes(0, 0)) return false;
      std::reverse(list->items, list->items + list->length);
      return true;
    case kCopy:
      return call.takes(0, 0) && make_list_value(call.vm.heap(), {list->items, list->length}, call.out, call.failure);
    default: return fail_no_case(call);
  }
}

bool tuple_method(const ContainerCall& call, const TupleObj* tuple) {
  return sequence_search(call, tuple->items(), tuple->count, true);
}

}  // namespace detail

// The entry for a method number not yet checked against the receiver. The name lookup is bounded
// because the number may lie outside the table.
bool VM::call_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out, Failure* failure) {
  if (!detail::method_applies(object_of(receiver), id)) {
    *out = Value{};
    const char* name = id < detail::kMethodNameCount ? detail::kMethodNames[id] : "?";
    return detail::fail(failure, RuntimeErrorKind::attribute_error,
                        std::string("'") + detail::type_name(receiver) + "' object has no attribute '" + name + "'");
  }
  return call_applicable_method(id, receiver, args, out, failure);
}

// Needs a receiver that is an object and a number that method_applies has accepted: the object
// pointer and the name table are both used here without a further check.
bool VM::call_applicable_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out,
                                Failure* failure) {
  *out = Value{};
  Object* o = receiver.o;
  if (o->kind == ObjectKind::string) return applicable_string_method(id, receiver, args, out, failure);
  const char* name = detail::kMethodNames[id];
  const bool set = o->is_set();
  // Sets share the dict object kind, so the set flag has to be tested too: update takes keywords
  // on a dict but not on a set.
  const bool takes_keywords =
      (o->kind == ObjectKind::list && id == detail::kSort) || (o->kind == ObjectKind::dict && !set && id == detail::kUpdate);
  if (args.keyword_count > 0 && !takes_keywords) {
    return detail::fail(failure, RuntimeErrorKind::type_error,
                        std::string(detail::type_name(receiver)) + "." + name + "() takes no keyword arguments");
  }
  // The last field is true for a receiver outside the frame region, one that outlives the tick.
  const detail::ContainerCall call{{*this, id, name, receiver, args, out, failure}, !heap_.in_frame_region(o)};
  switch (o->kind) {
    case ObjectKind::list: return detail::list_method(call, static_cast<ListObj*>(o));
    case ObjectKind::tuple: return detail::tuple_method(call, static_cast<TupleObj*>(o));
    default: break;
  }
  auto* dict = static_cast<DictObj*>(o);
  return set ? detail::set_method(call, dict) : detail::dict_method(call, dict);
}

}  // namespace tavlo_script
