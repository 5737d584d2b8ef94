#pragma once
// The values an object holds, for the walks that must reach each of them: a
// lasting object's release when it dies, a frame collection's moves.

#include "script/vm/object.h"

namespace tavlo_script {

// Calls visit(Value&) for every value the object holds: a list's items, the
// keys and values of a dict's live entries, a tuple's items, a function's
// defaults and captures, a slice's three parts and an iterator's source. A
// bound method's receiver is the caller's to handle: only a frame method
// holds one that matters.
template <typename Visit>
void for_each_held_value(Object* object, Visit&& visit) {
  switch (object->kind) {
    case ObjectKind::list: {
      auto* list = static_cast<ListObj*>(object);
      for (std::uint32_t i = 0; i < list->length; ++i) visit(list->items[i]);
      break;
    }
    case ObjectKind::dict: {
      auto* dict = static_cast<DictObj*>(object);
      for (std::uint32_t i = 0; i < dict->used; ++i) {
        if (dict->entries[i].state != 1) continue;
        visit(dict->entries[i].key);
        visit(dict->entries[i].value);
      }
      break;
    }
    case ObjectKind::tuple: {
      auto* tuple = static_cast<TupleObj*>(object);
      for (std::uint32_t i = 0; i < tuple->count; ++i) visit(tuple->items()[i]);
      break;
    }
    case ObjectKind::function: {
      auto* function = static_cast<FunctionObj*>(object);
      for (std::uint32_t i = 0; i < function->slot_count(); ++i) visit(function->defaults()[i]);
      break;
    }
    case ObjectKind::iterator: visit(static_cast<IteratorObj*>(object)->source); break;
    case ObjectKind::slice: {
      auto* slice = static_cast<SliceObj*>(object);
      visit(slice->start);
      visit(slice->stop);
      visit(slice->step);
      break;
    }
    default: break;
  }
}

}  // namespace tavlo_script
