#pragma once
// The container methods' shared ground: one call as the dispatcher hands it on,
// after the receiver, keyword and count checks, and the groups that carry it out.

#include <cstdint>
#include <string>

#include "script/vm/method_call.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

// One call of a list, tuple, dict or set method.
struct ContainerCall : MethodCall {
  // The receiver outlives the tick: what it stores is escaped first and what it
  // drops is released.
  bool persistent;

  // Whether min <= positional count <= max (max -1: no bound); TypeError otherwise.
  bool takes(int min, int max) const;
  Value stored(const Value& value) const { return vm.heap().value_to_store(value, persistent); }
  void dropped(const Value& value) const {
    if (persistent) vm.heap().release(value);
  }
};

bool list_method(const ContainerCall& call, ListObj* list);
bool tuple_method(const ContainerCall& call, const TupleObj* tuple);
bool dict_method(const ContainerCall& call, DictObj* dict);
bool set_method(const ContainerCall& call, DictObj* set);

// A new frame-region result container failed to fit: MemoryError.
bool fail_result(const ContainerCall& call);
// A method the receiver has but no case carries out: NotImplementedError.
bool fail_no_case(const ContainerCall& call);
// clear() of a dict or set: empties it, first releasing every key and value when
// the receiver is persistent.
bool clear_entries(const ContainerCall& call, DictObj* dict);
// index and count over list or tuple items.
bool sequence_search(const ContainerCall& call, const Value* items, std::uint32_t count, bool tuple);

}  // namespace tavlo_script::detail
