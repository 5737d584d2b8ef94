// Methods of sets. A set is a dict with the set flag whose values are unused; its
// own keys, in entry order, are what its methods walk.

#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/container_methods.h"
#include "script/vm/library.h"
#include "script/vm/method_ids.h"

namespace tavlo_script::detail {

namespace {

std::vector<Value> own_keys(const DictObj* set) {
  std::vector<Value> keys;
  keys.reserve(set->live);
  for (std::uint32_t i = 0; i < set->used; ++i) {
    if (set->entries[i].state == 1) keys.push_back(set->entries[i].key);
  }
  return keys;
}

bool contains(const DictObj* set, const Value& key) { return Heap::dict_get(set, key, nullptr); }

bool add(const ContainerCall& call, DictObj* set, const Value& item) {
  if (contains(set, item)) return true;
  const Value kept = call.stored(item);
  if (call.vm.heap().dict_set(set, kept, Value{})) return true;
  call.dropped(kept);
  return fail_result(call);
}

// A temporary frame-region set of the values.
bool temporary_set(const ContainerCall& call, const std::vector<Value>& values, DictObj** out) {
  Value set;
  if (!make_set_value(call.vm.heap(), values, &set, call.failure)) return false;
  *out = as_dict(set);
  return true;
}

// Removes the first own key. Removed entries before it are skipped; once they
// outnumber the live ones the entries are packed again, so that emptying a set
// by pop does not keep walking the same removed entries.
bool set_pop(const ContainerCall& call, DictObj* set) {
  if (!call.takes(0, 0)) return false;
  if (set->live == 0) return fail(call.failure, RuntimeErrorKind::key_error, "'pop from an empty set'");
  std::uint32_t first = 0;
  while (set->entries[first].state != 1) ++first;
  *call.out = set->entries[first].key;
  call.vm.heap().dict_remove(set, *call.out, nullptr, nullptr);
  if (first >= 16 && first >= set->live) call.vm.heap().dict_rebuild(set, set->capacity);
  call.dropped(*call.out);
  return true;
}

bool set_remove(const ContainerCall& call, DictObj* set) {
  if (!call.takes(1, 1)) return false;
  const Value& key = call.args.positional[0];
  Value removed;
  if (call.vm.heap().dict_remove(set, key, &removed, nullptr)) {
    call.dropped(removed);
    return true;
  }
  if (call.id == kDiscard) return true;
  return fail(call.failure, RuntimeErrorKind::key_error, call.vm.to_repr(key));
}

bool set_update(const ContainerCall& call, DictObj* set) {
  std::vector<Value> items;
  for (std::uint32_t i = 0; i < call.args.positional_count; ++i) {
    items.clear();
    if (!call.vm.iterate(call.args.positional[i], items, call.failure)) return false;
    for (const Value& item : items) {
      if (!add(call, set, item)) return false;
    }
  }
  return true;
}

// union, intersection, difference and symmetric_difference: a working sequence
// that starts as the own keys is combined with each argument in turn.
bool combine(const ContainerCall& call, const DictObj* set) {
  if (call.id == kSymmetricDifference && !call.takes(1, 1)) return false;
  std::vector<Value> working = own_keys(set);
  std::vector<Value> other;
  std::vector<Value> next;
  for (std::uint32_t a = 0; a < call.args.positional_count; ++a) {
    other.clear();
    if (!call.vm.iterate(call.args.positional[a], other, call.failure)) return false;
    DictObj* in_working = nullptr;  // A: the working items, and what union appends
    DictObj* in_other = nullptr;    // B: the argument's items
    if (call.id != kIntersection && call.id != kDifference && !temporary_set(call, working, &in_working)) return false;
    if (call.id != kUnion && !temporary_set(call, other, &in_other)) return false;
    next.clear();
    if (call.id == kUnion) {
      next = working;
      for (const Value& item : other) {
        if (contains(in_working, item)) continue;
        next.push_back(item);
        if (!call.vm.heap().dict_set(in_working, item, Value{})) return fail_result(call);
      }
    } else {
      const bool keep_shared = call.id == kIntersection;
      for (const Value& item : working) {
        if (contains(in_other, item) == keep_shared) next.push_back(item);
      }
      if (call.id == kSymmetricDifference) {
        for (const Value& item : other) {
          if (!contains(in_working, item)) next.push_back(item);
        }
      }
    }
    working.swap(next);
  }
  return make_set_value(call.vm.heap(), working, call.out, call.failure);
}

bool subset(const ContainerCall& call, const DictObj* set) {
  if (!call.takes(1, 1)) return false;
  std::vector<Value> other;
  if (!call.vm.iterate(call.args.positional[0], other, call.failure)) return false;
  bool result = true;
  if (call.id == kIssuperset) {
    for (const Value& item : other) result = result && contains(set, item);
  } else {
    DictObj* in_other = nullptr;
    if (!temporary_set(call, other, &in_other)) return false;
    for (std::uint32_t i = 0; i < set->used && result; ++i) {
      if (set->entries[i].state == 1) result = contains(in_other, set->entries[i].key);
    }
  }
  *call.out = Value::boolean(result);
  return true;
}

}  // namespace

bool set_method(const ContainerCall& call, DictObj* set) {
  switch (call.id) {
    case kPop: return set_pop(call, set);
    case kClear: return clear_entries(call, set);
    case kRemove:
    case kDiscard: return set_remove(call, set);
    case kCopy: return call.takes(0, 0) && make_set_value(call.vm.heap(), own_keys(set), call.out, call.failure);
    case kUpdate: return set_update(call, set);
    case kAdd: return call.takes(1, 1) && add(call, set, call.args.positional[0]);
    case kUnion:
    case kIntersection:
    case kDifference:
    case kSymmetricDifference: return combine(call, set);
    case kIssubset:
    case kIssuperset: return subset(call, set);
    default: return fail_no_case(call);
  }
}

}  // namespace tavlo_script::detail
