// Copying frame-region objects into the persistent region.
//
// The copy walks the frame graph with an explicit work list instead of native
// recursion, so arbitrarily deep structures cannot overflow the stack. Every
// container is remembered as soon as its (still empty) copy exists, so a container
// reachable twice is copied once and a cycle closes onto the copy. Dict entries
// are placed by the hash stored in the original entry, never by hashing the copied
// key, because the copied key may be a container that is not filled in yet.

#include <cstring>

#include "script/vm/heap.h"

namespace tavlo_script {

Value Heap::escape(const Value& v) {
  // A tuple of plain values (numbers, strings, lasting objects), what queues and
  // records mostly store, is copied in one pass: nothing in it can be reached
  // twice, so it needs neither the memo nor the work list.
  Object* o = object_of(v);
  if (!o || !o->in_frame()) return escape_child(v);
  if (o->kind == ObjectKind::tuple) {
    if (TupleObj* copy = escape_flat_tuple(static_cast<TupleObj*>(o))) return Value::object(copy);
  }
  return escape_walk(v);
}

Value Heap::escape_walk(const Value& v) {
  Value result = escape_child(v);
  while (!escape_tasks_.empty()) continue_copy(escape_tasks_.back());
  escape_memo_.clear();
  return result;
}

TupleObj* Heap::escape_flat_tuple(TupleObj* source) {
  const Value* items = source->items();
  for (std::uint32_t i = 0; i < source->count; ++i) {
    const Object* item = object_of(items[i]);
    if (item && item->in_frame() && !item->is_immortal() && item->kind != ObjectKind::string) return nullptr;
  }
  TupleObj* copy = new_tuple(source->count, true);
  if (!copy) return nullptr;
  ++counters.escapes;
  for (std::uint32_t i = 0; i < source->count; ++i) copy->items()[i] = escape_child(items[i]);
  return copy;
}

Value Heap::escape_child(const Value& v) {
  ++counters.escapes;
  Object* o = object_of(v);
  if (!o || o->is_immortal()) return v;
  if (!o->in_frame()) {
    retain(v);
    return v;
  }
  if (Object** copy = escape_memo_.find(o)) {
    ++(*copy)->ref_count;
    return Value::object(*copy);
  }
  switch (o->kind) {
    case ObjectKind::list:
    case ObjectKind::tuple:
    case ObjectKind::dict:
    case ObjectKind::function:
    case ObjectKind::slice: {
      Object* copy = start_copy(o);
      return copy ? Value::object(copy) : Value{};
    }
    case ObjectKind::iterator:
    case ObjectKind::method: return Value{};  // these do not survive the frame
    default: return copy_leaf(o);
  }
}

Value Heap::copy_leaf(Object* source) {
  Object* copy = nullptr;
  switch (source->kind) {
    case ObjectKind::string: {
      auto* s = static_cast<StringObj*>(source);
      copy = new_string(std::string_view(s->data(), s->length), true);
      break;
    }
    case ObjectKind::bytes: {
      auto* b = static_cast<BytesObj*>(source);
      copy = new_bytes(b->data(), b->length, true);
      break;
    }
    case ObjectKind::range: {
      auto* r = static_cast<RangeObj*>(source);
      copy = new_range(r->start, r->stop, r->step, true);
      break;
    }
    case ObjectKind::engine: {
      auto* e = static_cast<EngineObj*>(source);
      EngineObj* c = new_engine_value(e->type, e->length, true);
      if (c && e->length > 0) std::memcpy(c->data(), e->data(), e->length);
      copy = c;
      break;
    }
    case ObjectKind::native: {
      auto* n = static_cast<NativeObj*>(source);
      NativeObj* c = new_native(n->id, true);
      if (c) c->ref = n->ref;
      copy = c;
      break;
    }
    case ObjectKind::component: {
      auto* k = static_cast<ComponentObj*>(source);
      ComponentObj* c = new_component(k->entity, k->component, true);
      if (c) {
        c->dynamic = k->dynamic;
        c->name = k->name;
      }
      copy = c;
      break;
    }
    case ObjectKind::builtin: copy = new_builtin(static_cast<BuiltinObj*>(source)->number, true); break;
    default: break;
  }
  return copy ? Value::object(copy) : Value{};
}

Object* Heap::start_copy(Object* source) {
  Object* copy = nullptr;
  switch (source->kind) {
    case ObjectKind::list: {
      std::uint32_t length = static_cast<ListObj*>(source)->length;
      copy = new_list(length, true);
      break;
    }
    case ObjectKind::tuple: copy = new_tuple(static_cast<TupleObj*>(source)->count, true); break;
    case ObjectKind::dict: {
      auto* d = static_cast<DictObj*>(source);
      DictObj* c = new_dict(d->live + 1, true);
      if (c) c->flags |= d->flags & object_flag::set;
      copy = c;
      break;
    }
    case ObjectKind::function: {
      auto* f = static_cast<FunctionObj*>(source);
      copy = new_function(f->proto, f->capture_count, f->default_count, true);
      break;
    }
    case ObjectKind::slice: copy = new_slice(Value{}, Value{}, Value{}, true); break;
    default: break;
  }
  if (!copy) return nullptr;
  escape_memo_.put(source, copy);
  escape_tasks_.push_back(EscapeTask{source, copy, 0});
  return copy;
}

// Copies the next child of the task, or retires the task when it has none left.
// Copying a child may push further tasks, so the task is taken by value.
void Heap::continue_copy(EscapeTask task) {
  std::uint32_t i = task.index;
  auto advance = [this](std::uint32_t next) { escape_tasks_.back().index = next; };
  auto retire = [this] { escape_tasks_.pop_back(); };

  switch (task.source->kind) {
    case ObjectKind::list: {
      auto* source = static_cast<ListObj*>(task.source);
      if (i >= source->length) return retire();
      advance(i + 1);
      Value item = escape_child(source->items[i]);
      auto* copy = static_cast<ListObj*>(task.copy);
      copy->items[copy->length++] = item;
      return;
    }
    case ObjectKind::tuple: {
      auto* source = static_cast<TupleObj*>(task.source);
      if (i >= source->count) return retire();
      advance(i + 1);
      Value item = escape_child(source->items()[i]);
      static_cast<TupleObj*>(task.copy)->items()[i] = item;
      return;
    }
    case ObjectKind::function: {
      auto* source = static_cast<FunctionObj*>(task.source);
      if (i >= source->slot_count()) return retire();
      advance(i + 1);
      Value slot = escape_child(source->defaults()[i]);
      static_cast<FunctionObj*>(task.copy)->defaults()[i] = slot;
      return;
    }
    case ObjectKind::slice: {
      auto* source = static_cast<SliceObj*>(task.source);
      if (i >= 3) return retire();
      advance(i + 1);
      Value* parts[3] = {&source->start, &source->stop, &source->step};
      Value part = escape_child(*parts[i]);
      auto* copy = static_cast<SliceObj*>(task.copy);
      Value* copy_parts[3] = {&copy->start, &copy->stop, &copy->step};
      *copy_parts[i] = part;
      return;
    }
    case ObjectKind::dict: {
      auto* source = static_cast<DictObj*>(task.source);
      while (i < source->used && source->entries[i].state != 1) ++i;
      if (i >= source->used) return retire();
      advance(i + 1);
      const DictEntry& entry = source->entries[i];
      Value key = escape_child(entry.key);
      Value value = escape_child(entry.value);
      // The copy was made with room for every live entry and the original's keys
      // are distinct, so the entry goes straight in.
      dict_append(static_cast<DictObj*>(task.copy), key, value, entry.hash);
      return;
    }
    default: return retire();
  }
}

}  // namespace tavlo_script
