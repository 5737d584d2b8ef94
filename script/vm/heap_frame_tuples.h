#pragma once
// The frame region's bump allocation, a frame object's header and the tuple
// maker built on them, in line for the interpreter: a grid cell or a neighbour
// list made in a loop is a few stores, not a call.

#include <cstdint>
#include <new>

#include "script/vm/heap.h"
#include "script/vm/poison_regions.h"

namespace tavlo_script {

// Every object and buffer of the frame region passes here.
[[gnu::always_inline]] inline void* Heap::frame_allocate(std::uint64_t size) {
  counters.frame_bytes_requested += size;
  if (size > frame_budget_ || frame_in_use_ > frame_budget_ - size) [[unlikely]] {
    ++frame_refusals_;
    return nullptr;
  }
  if (is_large(size)) [[unlikely]] return large_allocate(size);
  void* p = arena_.allocate(size, kFrameAlign);
  if (!p) [[unlikely]] {
    ++frame_refusals_;
    return nullptr;
  }
  frame_in_use_ += size;
  if (poison_frames_) ASAN_UNPOISON_MEMORY_REGION(p, size);
  return p;
}

template <typename T>
[[gnu::always_inline]] inline T* Heap::make_frame(ObjectKind kind, std::uint64_t size) {
  counters.last_allocation_size = size;
  void* block = frame_allocate(size);
  if (!block) return nullptr;
  T* object = new (block) T;
  object->kind = kind;
  object->flags = 0;
  object->ref_count = 0;
  counters.frame_bytes_by_kind[static_cast<unsigned>(kind)] += size;
  return object;
}

[[gnu::always_inline]] inline TupleObj* Heap::new_frame_tuple(const Value* items, std::uint32_t count) {
  auto* t = make_frame<TupleObj>(ObjectKind::tuple, sizeof(TupleObj) + std::uint64_t{count} * sizeof(Value));
  if (!t) return nullptr;
  t->count = count;
  t->reserved = 0;
  // Field by field: the items were pushed an instruction ago, and a 16-byte
  // load could not be forwarded from those two narrower stores.
  Value* to = t->items();
  for (std::uint32_t i = 0; i < count; ++i) {
    to[i].tag = items[i].tag;
    to[i].bits = items[i].bits;
  }
  return t;
}

}  // namespace tavlo_script
