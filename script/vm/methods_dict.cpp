// Methods of dicts (sets have their own table).

#include <utility>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/container_methods.h"
#include "script/vm/library.h"
#include "script/vm/method_ids.h"

namespace tavlo_script::detail {

namespace {

// Stores key and value, escaped when the dict outlives the tick.
bool store(const ContainerCall& call, DictObj* dict, const Value& key, const Value& value, Value* stored = nullptr) {
  // Both values are prepared before the dict is touched, and both are given up again if dict_set
  // fails. A caller that needs the value as the dict holds it gets it through the stored pointer.
  const Value k = call.stored(key);
  const Value v = call.stored(value);
  if (!call.vm.heap().dict_set(dict, k, v)) {
    call.dropped(k);
    call.dropped(v);
    return fail_result(call);
  }
  if (stored) *stored = v;
  return true;
}

bool key_error(const ContainerCall& call, const Value& key) {
  return fail(call.failure, RuntimeErrorKind::key_error, call.vm.to_repr(key));
}

// The key object held by the dict may be a different one from the equal key in the argument, so
// the removed key is fetched and dropped, not the argument. The fallback is returned without being
// stored, and a missing key is an error only when there is none.
bool dict_pop(const ContainerCall& call, DictObj* dict) {
  if (!call.takes(1, 2)) return false;
  const Value& key = call.args.positional[0];
  Value removed_key;
  if (call.vm.heap().dict_remove(dict, key, &removed_key, call.out)) {
    call.dropped(removed_key);
    call.dropped(*call.out);
    return true;
  }
  if (const Value* fallback = call.arg(1)) {
    *call.out = *fallback;
    return true;
  }
  return key_error(call, key);
}

// Removes the last entry. Trailing removed entries are cut off the entry array
// too, so that emptying a dict by popitem stays linear: each cut also takes one
// entry off the capacity, which keeps the index table from filling with removed
// slots before the next rebuild.
bool popitem(const ContainerCall& call, DictObj* dict) {
  if (!call.takes(0, 0)) return false;
  if (dict->live == 0) return fail(call.failure, RuntimeErrorKind::key_error, "'popitem(): dictionary is empty'");
  std::uint32_t last = dict->used;
  // Walks back from the end to the last live entry. It needs no lower bound because the live count
  // was just found to be above 0.
  while (dict->entries[--last].state != 1) {
  }
  // A copy, because the key and value are still needed after the slot has been removed.
  const DictEntry entry = dict->entries[last];
  // The pair is built before the removal, so if there is no room for it the dict keeps its entry.
  if (!make_pair_value(call.vm.heap(), entry.key, entry.value, call.out, call.failure)) return false;
  call.vm.heap().dict_remove(dict, entry.key, nullptr, nullptr);
  // With entries live, removed, live, the last one is taken and then two slots are cut: used goes
  // from 3 to 1 and capacity falls by 2.
  while (dict->used > 0 && dict->entries[dict->used - 1].state != 1) {
    --dict->used;
    --dict->capacity;
  }
  call.dropped(entry.key);
  call.dropped(entry.value);
  return true;
}

enum class View { keys, values, items };

// Builds a new list in entry order, so later changes to the dict do not show in it.
bool view(const ContainerCall& call, const DictObj* dict, View what) {
  if (!call.takes(0, 0)) return false;
  // The capacity covers every live entry, which is why the loop below can write items directly
  // without growing the list.
  ListObj* list = call.vm.heap().new_list(dict->live > 4 ? dict->live : 4, false);
  if (!list) return fail_result(call);
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& entry = dict->entries[i];
    if (entry.state != 1) continue;
    Value item = what == View::keys ? entry.key : entry.value;
    if (what == View::items && !make_pair_value(call.vm.heap(), entry.key, entry.value, &item, call.failure)) {
      return false;
    }
    list->items[list->length++] = item;
  }
  *call.out = Value::object(list);
  return true;
}

// A shallow copy: keys and values are shared with the source. Removed entries are skipped, so the
// new dict needs room for the live ones only.
bool copy(const ContainerCall& call, const DictObj* dict) {
  if (!call.takes(0, 0)) return false;
  DictObj* copy = call.vm.heap().new_dict(dict->live, false);
  if (!copy) return fail_result(call);
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& entry = dict->entries[i];
    if (entry.state == 1 && !call.vm.heap().dict_set(copy, entry.key, entry.value)) return fail_result(call);
  }
  *call.out = Value::object(copy);
  return true;
}

// Pairs are stored as they are read, so an error at element 2 leaves elements 0 and 1 in the dict.
// The source itself is collected first, so changes to the dict do not disturb the walk.
bool update_from_pairs(const ContainerCall& call, DictObj* dict, const Value& source) {
  std::vector<Value> elements;
  if (!call.vm.iterate(source, elements, call.failure)) return false;
  std::vector<Value> pair;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Value* items = nullptr;
    std::uint32_t count = 0;
    if (!as_sequence(elements[i], &items, &count)) {
      pair.clear();
      VM::Failure ignored;
      // An element that cannot be iterated counts as having length 0, and its own failure is
      // discarded in favour of the message below.
      if (!call.vm.iterate(elements[i], pair, &ignored)) pair.clear();
      items = pair.data();
      count = static_cast<std::uint32_t>(pair.size());
    }
    if (count != 2) {
      return fail(call.failure, RuntimeErrorKind::value_error,
                  "dictionary update sequence element #" + std::to_string(i) + " has length " +
                      std::to_string(count) + "; 2 is required");
    }
    if (!store(call, dict, items[0], items[1])) return false;
  }
  return true;
}

// A dict source, a source of pairs and keywords all end in store. Sets are DictObj too but hold no
// pairs, so they take the pair path.
bool dict_update(const ContainerCall& call, DictObj* dict) {
  if (!call.takes(0, 1)) return false;
  if (const Value* source = call.arg(0)) {
    const DictObj* other = as_dict(*source);
    if (other && !other->is_set()) {
      // Copied out first: the source may be the dict itself.
      std::vector<std::pair<Value, Value>> entries;
      entries.reserve(other->live);
      for (std::uint32_t i = 0; i < other->used; ++i) {
        if (other->entries[i].state == 1) entries.emplace_back(other->entries[i].key, other->entries[i].value);
      }
      for (const auto& [key, value] : entries) {
        if (!store(call, dict, key, value)) return false;
      }
    } else if (!update_from_pairs(call, dict, *source)) {
      return false;
    }
  }
  // Keywords come after the positional source and so win for the same key: updating from {"a": 1}
  // with a=2 leaves 2.
  for (std::uint32_t i = 0; i < call.args.keyword_count; ++i) {
    Value name;
    if (!call.vm.make_string(call.args.keyword_names[i], &name, call.failure) ||
        !store(call, dict, name, call.args.keyword_values[i])) {
      return false;
    }
  }
  return true;
}

bool setdefault(const ContainerCall& call, DictObj* dict) {
  if (!call.takes(1, 2)) return false;
  const Value& key = call.args.positional[0];
  // A key already present returns its value and the fallback is ignored, even if the present value
  // is nil.
  if (Heap::dict_get(dict, key, call.out)) return true;
  const Value fallback = call.arg(1) ? *call.arg(1) : Value{};
  // The result is the stored value, so that changing it changes the dict.
  return store(call, dict, key, fallback, call.out);
}

}  // namespace

// Used by sets as well. The walk gives up keys and values only for a dict that outlives the tick;
// for others the loop ends at once. It must run before dict_clear, while the entries can still be
// read.
bool clear_entries(const ContainerCall& call, DictObj* dict) {
  if (!call.takes(0, 0)) return false;
  for (std::uint32_t i = 0; call.persistent && i < dict->used; ++i) {
    if (dict->entries[i].state != 1) continue;
    call.dropped(dict->entries[i].key);
    call.dropped(dict->entries[i].value);
  }
  call.vm.heap().dict_clear(dict);
  return true;
}

bool dict_method(const ContainerCall& call, DictObj* dict) {
  switch (call.id) {
    case kPop: return dict_pop(call, dict);
    case kClear: return clear_entries(call, dict);
    case kGet:
      if (!call.takes(1, 2)) return false;
      // Unlike setdefault, get leaves the dict unchanged: a missing key gives the fallback, or an
      // empty Value without one.
      if (!Heap::dict_get(dict, call.args.positional[0], call.out)) *call.out = call.arg(1) ? *call.arg(1) : Value{};
      return true;
    case kKeys: return view(call, dict, View::keys);
    case kValues: return view(call, dict, View::values);
    case kItems: return view(call, dict, View::items);
    case kCopy: return copy(call, dict);
    case kUpdate: return dict_update(call, dict);
    case kSetdefault: return setdefault(call, dict);
    case kPopitem: return popitem(call, dict);
    default: return fail_no_case(call);
  }
}

}  // namespace tavlo_script::detail
