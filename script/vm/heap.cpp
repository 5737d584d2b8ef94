/*
 * Makes, counts and frees script objects of three lifetimes: frame objects taken from an arena and
 * dropped together by reset_frame, persistent ones linked into a list and reference counted, and
 * immortal ones that stay until the destructor. The makers share make, which picks the region and
 * sets up the header; lists and dicts then get their buffer separately, and a failed maker returns
 * null. release only queues a persistent object whose count reaches zero, and free_dying destroys
 * the queue later. Spare lists feed used blocks, buffers, iterators and ranges back to the makers,
 * and the ones that point into the frame region must be emptied whenever it is rewound.
 */
#include "script/vm/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "script/front/symbol_table.h"
#include "script/vm/heap_frame_tuples.h"
#include "script/vm/held_values.h"
#include "script/vm/poison_regions.h"
#include "script/vm/utf8.h"

namespace tavlo_script {

const char* object_kind_name(unsigned kind) {
  // Indexed by the kind's number, so the order must follow ObjectKind. Raising kObjectKindCount
  // without adding a name leaves a null pointer at the end, which the range test below lets
  // through.
  static const char* const kNames[kObjectKindCount] = {"str",   "list",    "dict",      "tuple",  "function",
                                                       "range", "iterator", "builtin",  "slice",  "component",
                                                       "native", "method",  "engine",   "bytes"};
  return kind < kObjectKindCount ? kNames[kind] : "?";
}

// arena_ is declared before tenured_ and large_block_, so its chunk size can be read for both. A
// large block starts at a quarter of a chunk, held between 64 bytes and kLargeBlock: 64 KiB chunks
// give 16 KiB, 4 MiB chunks give 256 KiB rather than 1 MiB.
Heap::Heap(std::uint64_t frame_chunk_size, std::uint64_t frame_budget, const ChunkSource* frame_chunks)
    : arena_(frame_chunk_size, ArenaGrowth::growable, frame_chunks),
      chunks_(frame_chunks),
      frame_budget_(frame_budget),
      tenured_(frame_chunks, arena_.chunk_size()),
      large_block_(std::min(kLargeBlock, std::max<std::uint64_t>(arena_.chunk_size() / 4, 64))) {
  for (unsigned byte = 0; byte < kCharacterStrings; ++byte) {
    const char text = static_cast<char>(byte);
    // On failure the slot stays null, and new_frame_text then falls back to an ordinary frame
    // string.
    characters_[byte] = new_immortal_string(std::string_view(&text, 1));
  }
}

Heap::~Heap() {
  free_dying();
  // Whatever is still referenced (globals of a VM being torn down, cycles) goes
  // with the heap; counts no longer matter, so nothing is released one by one.
  while (persistent_.next != &persistent_) {
    // The object starts right behind its link, as allocate_persistent laid it out.
    auto* object = reinterpret_cast<Object*>(persistent_.next + 1);
    free_buffers(object);
    free_object_block(object);
  }
  // Must follow the loop above, because free_object_block parks small blocks on the spare lists
  // instead of freeing them.
  free_spare_blocks();
  for (Object* object : immortals_) std::free(object);
  free_large_blocks();
  // The arenas are destroyed after this body has run, so their poison marks have to go now.
  unpoison_frame_chunks();
}

// ---- allocation ----

// frame_allocate is in line in heap_frame_tuples.h, for the makers here and the interpreter's tuples.

bool Heap::frame_grow(void* buffer, std::uint64_t old_size, std::uint64_t new_size) {
  const std::uint64_t more = new_size - old_size;
  // Tested by subtraction so that no sum can wrap. With a budget of 100, 90 in use and 20 more
  // wanted, 90 > 80 refuses. It also holds when the budget has been lowered below what is already
  // in use.
  if (more > frame_budget_ || frame_in_use_ > frame_budget_ - more) return false;
  if (!arena_.grow_newest(buffer, old_size, new_size)) return false;
  counters.frame_bytes_requested += more;
  frame_in_use_ += more;
  if (poison_frames_) ASAN_UNPOISON_MEMORY_REGION(static_cast<unsigned char*>(buffer) + old_size, more);
  return true;
}

// The size must be the one the object was allocated with, since the arena is asked about exactly
// that block and frame_in_use_ drops by the same amount. Null and objects outside the frame region
// are refused.
bool Heap::give_back_newest(Object* object, std::uint64_t size) {
  if (!object || !object->in_frame() || !arena_.give_back_newest(object, size)) return false;
  frame_in_use_ -= size;
  if (poison_frames_) {
    std::memset(static_cast<void*>(object), kPoisonByte, size);
    ASAN_POISON_MEMORY_REGION(object, size);
  }
  return true;
}

unsigned Heap::spare_block_class(std::uint64_t size) {
  // The largest block kept is 256 bytes with its link, so objects of up to 240 bytes have a class.
  if (size > kSpareBlockStep * kSpareBlockClasses - sizeof(PersistentLink)) return kNoSpareClass;
  // Rounds link and object up to whole steps, and class k means k + 1 steps. A 24-byte object
  // needs 40 bytes with its 16-byte link, which rounds to 48, so it is class 2.
  return static_cast<unsigned>((sizeof(PersistentLink) + size + kSpareBlockStep - 1) / kSpareBlockStep - 1);
}

void* Heap::allocate_persistent(std::uint64_t size) {
  // Keeps the sums with the link below from wrapping round to a tiny block.
  if (size > SIZE_MAX - sizeof(PersistentLink)) return nullptr;
  PersistentLink* link = nullptr;
  const unsigned k = spare_block_class(size);
  if (k == kNoSpareClass) {
    link = static_cast<PersistentLink*>(std::calloc(1, sizeof(PersistentLink) + size));
  } else if (spare_blocks_[k].empty()) {
    // Whole steps, so that the block serves any size of its class when it comes back.
    link = static_cast<PersistentLink*>(std::calloc(1, (k + 1) * kSpareBlockStep));
  } else {
    link = spare_blocks_[k].back();
    spare_blocks_[k].pop_back();
    ASAN_UNPOISON_MEMORY_REGION(link, (k + 1) * kSpareBlockStep);
    // A reused block must look like one fresh from calloc. The whole class size is cleared, since
    // the last object in it may have been longer than this one.
    std::memset(link, 0, (k + 1) * kSpareBlockStep);
  }
  if (!link) return nullptr;
  // Inserted right after the sentinel persistent_, which points to itself when the list is empty,
  // so neither end needs a null test.
  link->next = persistent_.next;
  link->prev = &persistent_;
  persistent_.next->prev = link;
  persistent_.next = link;
  return link + 1;
}

namespace {
// Outgrown blocks smaller than this are not worth keeping.
constexpr unsigned kSmallestSpareClass = 6;
constexpr std::size_t kSparesPerClass = 16;
}  // namespace

// Takes a buffer that its list or dict has stopped using. A large one is freed outright; a smaller
// one waits in its size class. frame_in_use_ is not lowered for a kept buffer, which is why
// reuse_frame_buffer does not raise it either.
void Heap::keep_frame_buffer(void* buffer, std::uint64_t size) {
  if (!buffer || size < (std::uint64_t{1} << kSmallestSpareClass)) return;
  if (size >= large_block_ && large_free(buffer, size)) return;
  // Rounds down, so that class k promises at least 2^k bytes: a 100-byte buffer goes to class 6
  // and counts as 64.
  const auto k = static_cast<unsigned>(63 - __builtin_clzll(size));
  if (k >= kBufferClasses || spare_buffers_[k].size() >= kSparesPerClass) return;
  if (poison_frames_) {
    std::memset(buffer, kPoisonByte, size);
    ASAN_POISON_MEMORY_REGION(buffer, size);
  }
  spare_buffers_[k].push_back(buffer);
}

void* Heap::reuse_frame_buffer(std::uint64_t size) {
  // Rounds up, the opposite of keep_frame_buffer, so whatever the class holds is big enough: 100
  // bytes looks in class 7, where blocks have 128 or more, and 64 bytes looks in class 6.
  const unsigned k = size <= (std::uint64_t{1} << kSmallestSpareClass)
                         ? kSmallestSpareClass
                         : static_cast<unsigned>(64 - __builtin_clzll(size - 1));
  if (k >= kBufferClasses || spare_buffers_[k].empty()) return nullptr;
  void* buffer = spare_buffers_[k].back();
  spare_buffers_[k].pop_back();
  if (poison_frames_) ASAN_UNPOISON_MEMORY_REGION(buffer, size);
  // Counted as asked for, as a new block would be: profiles read the requests.
  counters.frame_bytes_requested += size;
  return buffer;
}

void* Heap::allocate_buffer(std::uint64_t size, bool persistent) {
  if (!persistent) {
    // A size that counts as large skips the spares and goes straight to frame_allocate.
    if (!is_large(size)) {
      if (void* spare = reuse_frame_buffer(size)) return spare;
    }
    return frame_allocate(size);
  }
  if (size > SIZE_MAX) return nullptr;
  // malloc(0) may return null, which callers would take for a lack of memory, so at least one byte
  // is asked for.
  return std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
}

void* Heap::immortal_block(std::uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  void* block = std::calloc(1, static_cast<std::size_t>(size));
  if (block) immortals_.push_back(static_cast<Object*>(block));
  return block;
}

// Unlinks the block and parks or frees it, nothing more: the caller has already dealt with the
// held values, the buffers and persistent_count_.
void Heap::free_object_block(Object* object) {
  PersistentLink* link = reinterpret_cast<PersistentLink*>(object) - 1;
  link->prev->next = link->next;
  link->next->prev = link->prev;
  // Reads the object's own fields to find its size, so they must still be intact here. The class
  // has to match the one allocate_persistent chose, because the block is only as long as that
  // class.
  const unsigned k = spare_block_class(block_size(object));
  if (k == kNoSpareClass || spare_blocks_[k].size() >= kSpareBlocksPerClass) {
    std::free(link);
    return;
  }
  ASAN_POISON_MEMORY_REGION(link, (k + 1) * kSpareBlockStep);
  spare_blocks_[k].push_back(link);
}

void Heap::free_spare_blocks() {
  for (auto& spares : spare_blocks_) {
    for (PersistentLink* link : spares) std::free(link);
    spares.clear();
  }
}

// Frees the memory only. The values in the buffer are not released, so destroy does that first,
// while the destructor has no need to.
void Heap::free_buffers(Object* object) {
  if (object->kind == ObjectKind::list) {
    std::free(static_cast<ListObj*>(object)->items);
  } else if (object->kind == ObjectKind::dict) {
    // The index table shares the entries' block.
    std::free(static_cast<DictObj*>(object)->entries);
  }
}

// The size covers the header and the payload behind it. Only the header fields are set here; each
// maker fills in the rest. A persistent object starts with one count, which belongs to the caller.
template <typename T>
T* Heap::make(ObjectKind kind, std::uint64_t size, bool persistent) {
  // A tick's objects (a grid cell, a record) are many: theirs is taken in line.
  if (!persistent) return make_frame<T>(kind, size);
  counters.last_allocation_size = size;
  void* block = allocate_persistent(size);
  if (!block) return nullptr;
  T* object = new (block) T;
  object->kind = kind;
  object->flags = object_flag::persistent;
  object->ref_count = 1;
  ++persistent_count_;
  return object;
}

// ---- makers ----

namespace {

void fill_string(StringObj* s, std::string_view text) {
  s->length = static_cast<std::uint32_t>(text.size());
  s->code_points = detail::utf8_count(text);
  s->hash = kStringHashUnknown;
  if (!text.empty()) std::memcpy(s->data(), text.data(), text.size());
  // The terminator lies outside length, which is why the string makers ask for one byte more than
  // the text.
  s->data()[text.size()] = '\0';
}

// Gives slots a valid value from the start, so that nothing that walks the object before its owner
// fills it reads leftover bytes.
void fill_nils(Value* values, std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) values[i] = Value{};
}

}  // namespace

StringObj* Heap::new_string(std::string_view text, bool persistent) {
  // The length is kept in 32 bits, so longer texts are refused rather than cut.
  if (text.size() >= UINT32_MAX) return nullptr;
  auto* s = make<StringObj>(ObjectKind::string, sizeof(StringObj) + text.size() + 1, persistent);
  if (s) fill_string(s, text);
  return s;
}

StringObj* Heap::new_frame_string_space(std::uint64_t length, std::uint32_t code_points) {
  if (length >= UINT32_MAX) return nullptr;
  auto* s = make<StringObj>(ObjectKind::string, sizeof(StringObj) + length + 1, false);
  if (!s) return nullptr;
  s->length = static_cast<std::uint32_t>(length);
  s->code_points = code_points;
  s->hash = kStringHashUnknown;
  s->data()[length] = '\0';
  return s;
}

BytesObj* Heap::new_bytes(const void* data, std::uint32_t length, bool persistent) {
  auto* b = make<BytesObj>(ObjectKind::bytes, sizeof(BytesObj) + std::uint64_t{length}, persistent);
  if (!b) return nullptr;
  b->length = length;
  b->reserved = 0;
  if (data && length > 0) std::memcpy(b->data(), data, length);
  return b;
}

ListObj* Heap::new_list(std::uint32_t capacity, bool persistent) {
  auto* list = make<ListObj>(ObjectKind::list, sizeof(ListObj), persistent);
  if (!list) return nullptr;
  list->items = nullptr;
  list->length = 0;
  list->capacity = 0;
  if (capacity == 0) return list;
  // Widened before multiplying, since a 32-bit product could wrap and give a buffer too small for
  // the capacity.
  list->items = static_cast<Value*>(allocate_buffer(std::uint64_t{capacity} * sizeof(Value), persistent));
  if (!list->items) {
    // A list without the room it was asked for is no list to fill: callers
    // write its items without pushing them one by one.
    if (persistent) {
      // Undoes make by hand. The list holds nothing yet, so it needs no trip through release and
      // the dying queue.
      --persistent_count_;
      free_object_block(list);
    } else {
      // The failed buffer took no memory, so the list is normally still the newest allocation and
      // can be handed back.
      give_back_newest(list, sizeof(ListObj));
    }
    return nullptr;
  }
  list->capacity = capacity;
  return list;
}

TupleObj* Heap::new_tuple(std::uint32_t count, bool persistent) {
  auto* t = make<TupleObj>(ObjectKind::tuple, sizeof(TupleObj) + std::uint64_t{count} * sizeof(Value), persistent);
  if (!t) return nullptr;
  t->count = count;
  t->reserved = 0;
  fill_nils(t->items(), count);
  return t;
}

DictObj* Heap::new_dict(std::uint32_t capacity, bool persistent) {
  auto* d = make<DictObj>(ObjectKind::dict, sizeof(DictObj), persistent);
  if (!d) return nullptr;
  d->entries = nullptr;
  d->table = nullptr;
  // The dict must be a valid empty one before dict_rebuild, which works from these fields.
  d->live = d->capacity = d->table_size = d->used = 0;
  // The least capacity is 4, even when 0 is asked for, so a new dict always has its entries block.
  if (!dict_rebuild(d, capacity < 4 ? 4 : capacity)) {
    if (persistent) {
      --persistent_count_;
      free_object_block(d);
    }
    return nullptr;
  }
  return d;
}

// A set is a dict with a flag on it and shares the dict's storage and failure cases.
DictObj* Heap::new_set(std::uint32_t capacity, bool persistent) {
  DictObj* d = new_dict(capacity, persistent);
  if (d) d->flags |= object_flag::set;
  return d;
}

FunctionObj* Heap::new_function(std::uint32_t proto, std::uint16_t capture_count, std::uint16_t default_count,
                                bool persistent) {
  std::uint64_t slots = std::uint64_t{capture_count} + default_count;
  auto* f = make<FunctionObj>(ObjectKind::function, sizeof(FunctionObj) + slots * sizeof(Value), persistent);
  if (!f) return nullptr;
  f->proto = proto;
  f->capture_count = capture_count;
  f->default_count = default_count;
  // Defaults and captures form one run of slots starting at defaults(), so a single fill over both
  // counts covers them.
  fill_nils(f->defaults(), slots);
  return f;
}

// The three values are stored as given, neither escaped nor retained. For a persistent slice the
// caller must pass values that may outlive the tick, with their counts already taken.
SliceObj* Heap::new_slice(Value start, Value stop, Value step, bool persistent) {
  auto* s = make<SliceObj>(ObjectKind::slice, sizeof(SliceObj), persistent);
  if (!s) return nullptr;
  s->start = start;
  s->stop = stop;
  s->step = step;
  return s;
}

EngineObj* Heap::new_engine_value(std::int32_t type, std::uint32_t length, bool persistent) {
  auto* e = make<EngineObj>(ObjectKind::engine, sizeof(EngineObj) + std::uint64_t{length}, persistent);
  if (!e) return nullptr;
  e->type = type;
  e->length = length;
  // Done for both regions: a persistent block comes zeroed, but frame memory may still hold bytes
  // of an earlier tick.
  if (length > 0) std::memset(e->data(), 0, length);
  return e;
}

BuiltinObj* Heap::new_builtin(std::uint16_t number, bool persistent) {
  auto* b = make<BuiltinObj>(ObjectKind::builtin, sizeof(BuiltinObj), persistent);
  if (b) b->number = number;
  return b;
}

MethodObj* Heap::new_method(Value receiver, std::uint16_t method, bool persistent) {
  auto* m = make<MethodObj>(ObjectKind::method, sizeof(MethodObj), persistent);
  if (!m) return nullptr;
  m->receiver = receiver;
  m->method = method;
  m->engine = 0;
  return m;
}

NativeObj* Heap::new_native(std::uint32_t id, bool persistent) {
  auto* n = make<NativeObj>(ObjectKind::native, sizeof(NativeObj), persistent);
  if (!n) return nullptr;
  n->id = id;
  n->ref = NativeRef{};
  return n;
}

ComponentObj* Heap::new_component(EntityId entity, std::uint16_t component, bool persistent) {
  auto* c = make<ComponentObj>(ObjectKind::component, sizeof(ComponentObj), persistent);
  if (!c) return nullptr;
  c->entity = entity;
  c->component = component;
  c->dynamic = 0;
  c->name = 0;
  return c;
}

RangeObj* Heap::new_range(std::int64_t start, std::int64_t stop, std::int64_t step, bool persistent) {
  auto* r = make<RangeObj>(ObjectKind::range, sizeof(RangeObj), persistent);
  if (!r) return nullptr;
  r->start = start;
  r->stop = stop;
  // A step of 0 would never advance, so it becomes 1; loop_range applies the same rule.
  r->step = step == 0 ? 1 : step;
  return r;
}

IteratorObj* Heap::new_iterator(Value source, bool persistent) {
  auto* it = make<IteratorObj>(ObjectKind::iterator, sizeof(IteratorObj), persistent);
  if (!it) return nullptr;
  it->source = source;
  it->position = 0;
  return it;
}

// The caller must be finished with the iterator and hand it over once, since loop_iterator will
// overwrite it for another loop. Iterators outside the frame region are ignored, as they must not
// end up among frame spares.
void Heap::keep_loop_iterator(IteratorObj* iterator) {
  // A handful covers the loops nested in one another; deeper nests make new ones.
  constexpr std::size_t kSpares = 16;
  if (!iterator->in_frame() || spare_iterators_.size() >= kSpares) return;
  if (auto* range = static_cast<RangeObj*>(object_of(iterator->source, ObjectKind::range))) {
    // Only a range marked loop_only may be reused. One that a script made itself could still be
    // held in a variable, and would change under it.
    if ((range->flags & object_flag::loop_only) != 0 && range->in_frame() && spare_ranges_.size() < kSpares) {
      spare_ranges_.push_back(range);
    }
  }
  // Cut loose so that the waiting iterator no longer refers to the finished loop's source.
  iterator->source = Value{};
  spare_iterators_.push_back(iterator);
}

IteratorObj* Heap::loop_iterator(Value source) {
  if (spare_iterators_.empty()) return new_iterator(source, false);
  IteratorObj* it = spare_iterators_.back();
  spare_iterators_.pop_back();
  // Clears loop_only along with the rest, so a caller that wants the iterator or range treated as
  // the loop's own has to mark it again.
  it->flags = 0;
  it->source = source;
  it->position = 0;
  return it;
}

RangeObj* Heap::loop_range(std::int64_t start, std::int64_t stop, std::int64_t step) {
  if (spare_ranges_.empty()) return new_range(start, stop, step, false);
  RangeObj* r = spare_ranges_.back();
  spare_ranges_.pop_back();
  r->flags = 0;
  r->start = start;
  r->stop = stop;
  r->step = step == 0 ? 1 : step;
  return r;
}

StringObj* Heap::new_immortal_string(std::string_view text) {
  if (text.size() >= UINT32_MAX) return nullptr;
  void* block = immortal_block(sizeof(StringObj) + text.size() + 1);
  if (!block) return nullptr;
  auto* s = new (block) StringObj;
  s->kind = ObjectKind::string;
  s->flags = object_flag::immortal;
  // The count stays at 0 for good, because retain and release pass over objects that are not
  // persistent.
  s->ref_count = 0;
  fill_string(s, text);
  return s;
}

TupleObj* Heap::new_immortal_tuple(std::uint32_t count) {
  void* block = immortal_block(sizeof(TupleObj) + std::uint64_t{count} * sizeof(Value));
  if (!block) return nullptr;
  auto* t = new (block) TupleObj;
  t->kind = ObjectKind::tuple;
  t->flags = object_flag::immortal;
  t->ref_count = 0;
  t->count = count;
  t->reserved = 0;
  fill_nils(t->items(), count);
  return t;
}

bool Heap::is_immortal(const Value& v) {
  Object* o = object_of(v);
  return o && o->is_immortal();
}

// ---- counting ----

void Heap::retain(const Value& v) {
  Object* o = object_of(v);
  if (o && o->is_persistent()) ++o->ref_count;
}

// Never frees on the spot, so the object can still be read, or retained again, until the queue is
// worked through. The dying flag keeps it from being queued twice when its count rises and falls
// to zero again.
void Heap::release(const Value& v) {
  Object* o = object_of(v);
  if (!o || !o->is_persistent()) return;
  if (o->ref_count > 0) --o->ref_count;
  if (o->ref_count == 0 && (o->flags & object_flag::dying) == 0) {
    o->flags |= object_flag::dying;
    dying_.push_back(o);
    // The bytes matter only to collection_due, so the sizes are not worked out when collecting is
    // off.
    if (collect_step_ != 0) dying_bytes_ += block_size(o) + buffers_size(o);
  }
}

void Heap::free_dying() {
  // Destroying releases children, which may queue more objects behind the cursor;
  // walking the queue by index frees deep structures without recursion.
  for (std::size_t i = 0; i < dying_.size(); ++i) {
    // Copied out of the vector, because destroy may push to dying_ and move its storage.
    Object* o = dying_[i];
    // Cleared before the count is looked at: an object retained since it was queued survives, and
    // must be able to queue again when its count next reaches zero, even later in this same loop.
    o->flags &= static_cast<std::uint8_t>(~object_flag::dying);
    if (o->ref_count == 0) destroy(o);
  }
  dying_.clear();
  dying_bytes_ = 0;
}

void Heap::destroy(Object* object) {
  if (!object || !object->is_persistent()) return;
  // Comes before free_buffers, since the held values of a list or dict are read from its buffer.
  // Children that reach zero are only queued, so there is no recursion here.
  for_each_held_value(object, [this](const Value& held) { release(held); });
  free_buffers(object);
  if (persistent_count_ > 0) --persistent_count_;
  free_object_block(object);
}

// Appends to out without clearing it, newest object first. Objects waiting on dying_ are still
// linked and so are included.
void Heap::collect_persistent(std::vector<Object*>& out) const {
  for (const PersistentLink* link = persistent_.next; link != &persistent_; link = link->next) {
    out.push_back(reinterpret_cast<Object*>(const_cast<PersistentLink*>(link) + 1));
  }
}

// ---- the frame region ----

// Memory given back unmapped keeps its marks, which a later mapping at the same
// place would inherit: an arena is cleared of them before it lets go of chunks.
void Heap::unpoison_arena(const Arena& arena) {
  for (const Arena::Chunk& chunk : arena.chunks()) ASAN_UNPOISON_MEMORY_REGION(chunk.memory, chunk.capacity);
  for (const Arena::Chunk& chunk : arena.spares()) ASAN_UNPOISON_MEMORY_REGION(chunk.memory, chunk.capacity);
}

void Heap::unpoison_frame_chunks() {
  unpoison_arena(arena_);
  if (other_space_) unpoison_arena(*other_space_);
}

void Heap::poison_arena(const Arena& arena) {
  for (const Arena::Chunk& chunk : arena.chunks()) {
    // The used part may carry marks from an earlier reset, and writing the pattern over them would
    // itself be reported. Afterwards the whole capacity is marked, and allocations lift the marks
    // again block by block.
    ASAN_UNPOISON_MEMORY_REGION(chunk.memory, chunk.used);
    std::memset(chunk.memory, kPoisonByte, chunk.used);
    ASAN_POISON_MEMORY_REGION(chunk.memory, chunk.capacity);
  }
}

void Heap::forget_spares() {
  spare_iterators_.clear();
  spare_ranges_.clear();
  for (std::vector<void*>& spares : spare_buffers_) spares.clear();
}

// Pointers to frame objects are dead after this, so nothing that lasts may still hold one. The
// dying queue is left alone; free_dying is a separate call.
void Heap::reset_frame() {
  // Goes before the rewind, while each chunk's used count still tells how much to overwrite.
  if (poison_frames_) poison_arena(arena_);
  free_large_blocks();
  tenured_.release_all();
  // Both thresholds return to the plain step, dropping whatever the tick's collections had raised
  // them to. With a step of 0, collect_at_ becomes the largest number, which keeps collection_due
  // false.
  full_at_ = collect_step_;
  forget_spares();
  // The chunks stay for the next frame: most frames need about as much as the last.
  arena_.rewind();
  frame_in_use_ = 0;
  collect_at_ = collect_step_ == 0 ? UINT64_MAX : collect_step_;
}

void Heap::set_poison_frames(bool on) {
  // Once the flag is off, the allocation paths no longer lift marks, so those still in place must
  // be removed now. Turning poisoning on marks nothing by itself; the next reset does.
  if (!on && poison_frames_) unpoison_frame_chunks();
  poison_frames_ = on;
}

// ---- views ----

std::string_view string_of(const Value& v) {
  const StringObj* s = as_string(v);
  // The view points into the object and owns nothing. It ends when the object is freed, when the
  // frame is reset, or when a collection moves the string. A value that is not a string gives the
  // same empty view as an empty string.
  return s ? std::string_view(s->data(), s->length) : std::string_view();
}

std::span<const unsigned char> bytes_of(const Value& v) {
  const auto* b = static_cast<const BytesObj*>(object_of(v, ObjectKind::bytes));
  // Borrowed from the object in the same way as string_of, and just as short-lived.
  return b ? std::span<const unsigned char>(b->data(), b->length) : std::span<const unsigned char>();
}

}  // namespace tavlo_script
