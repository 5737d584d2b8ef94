// Collecting the frame region of a long tick: the frame objects the owner still
// reaches are copied, breadth first, into the space not in use, and the space
// they leave is given back whole, taking everything else with it. Large blocks
// live apart from both spaces and are kept or freed where they are.
//
// A moved object keeps its kind byte and gets the `moved` flag; its new place
// is written over the eight bytes behind the header, which every frame record
// has (frame blocks are at least sixteen bytes). A second sight of it reads
// that instead of copying again, so shared objects stay shared and cycles close.
// Persistent and immortal objects never point into the frame region, so only
// the roots and the copies themselves need their references moved.
//
// The frame region's references to persistent objects hold no count, so the
// lasting objects that die in a tick wait for its end, when nothing of the
// frame region is left to refer to them. A collection sees every such
// reference (tenured tuples hold none), so it frees the dead ones too, but for
// those it saw referred to.

#include <cstdlib>
#include <cstring>
#include <span>

#include "script/vm/heap.h"
#include "script/vm/held_values.h"
#include "script/vm/poison_regions.h"

namespace tavlo_script {

namespace {

constexpr std::size_t kForwardOffset = 8;

Object* forwarded(const Object* object) {
  Object* copy;
  std::memcpy(&copy, reinterpret_cast<const unsigned char*>(object) + kForwardOffset, sizeof copy);
  return copy;
}

void set_forwarded(Object* object, Object* copy) {
  object->flags |= object_flag::moved;
  std::memcpy(reinterpret_cast<unsigned char*>(object) + kForwardOffset, &copy, sizeof copy);
}

std::uint64_t dict_block_size(const DictObj* dict) {
  return std::uint64_t{dict->capacity} * sizeof(DictEntry) + std::uint64_t{dict->table_size} * 4;
}

}  // namespace

std::uint64_t buffers_size(const Object* object) {
  switch (object->kind) {
    case ObjectKind::list: return std::uint64_t{static_cast<const ListObj*>(object)->capacity} * sizeof(Value);
    case ObjectKind::dict: return dict_block_size(static_cast<const DictObj*>(object));
    default: return 0;
  }
}

std::uint64_t block_size(const Object* object) {
  switch (object->kind) {
    case ObjectKind::string: return sizeof(StringObj) + static_cast<const StringObj*>(object)->length + 1;
    case ObjectKind::bytes: return sizeof(BytesObj) + static_cast<const BytesObj*>(object)->length;
    case ObjectKind::list: return sizeof(ListObj);
    case ObjectKind::dict: return sizeof(DictObj);
    case ObjectKind::tuple: return sizeof(TupleObj) + std::uint64_t{static_cast<const TupleObj*>(object)->count} * sizeof(Value);
    case ObjectKind::function:
      return sizeof(FunctionObj) + std::uint64_t{static_cast<const FunctionObj*>(object)->slot_count()} * sizeof(Value);
    case ObjectKind::range: return sizeof(RangeObj);
    case ObjectKind::iterator: return sizeof(IteratorObj);
    case ObjectKind::builtin: return sizeof(BuiltinObj);
    case ObjectKind::slice: return sizeof(SliceObj);
    case ObjectKind::component: return sizeof(ComponentObj);
    case ObjectKind::native: return sizeof(NativeObj);
    case ObjectKind::method: return sizeof(MethodObj);
    case ObjectKind::engine: return sizeof(EngineObj) + static_cast<const EngineObj*>(object)->length;
  }
  return sizeof(Object);
}

void Heap::set_collection_step(std::uint64_t bytes) {
  collect_step_ = bytes;
  large_from_ = bytes == 0 ? UINT64_MAX : large_block_;
  collect_at_ = bytes == 0 ? UINT64_MAX : frame_in_use_ + bytes;
  full_at_ = bytes;
}

void Heap::begin_frame_collection() {
  if (!other_space_) {
    other_space_.emplace(arena_.chunk_size(), ArenaGrowth::growable, arena_.source());
    other_space_->trim();
  }
  std::swap(arena_, *other_space_);
  forget_spares();
  // The tenured space stays as it is: only a full collection frees in it.
  frame_in_use_ = tenured_.bytes_in_use();
  large_live_ = 0;
  young_copied_ = 0;
  large_scanned_ = 0;
  full_collection_ = frame_in_use_ >= full_at_ && frame_in_use_ > 0;
  if (full_collection_) ++full_collections_;
  hold_lasting_ = !dying_.empty();
}

void* Heap::collect_allocate(std::uint64_t size) {
  // Every copy is smaller than a large block, so a chunk of the usual size
  // holds it: this fails only when the process can have no more memory at all,
  // and a collection half done cannot be taken back.
  void* p = arena_.allocate(size, kFrameAlign);
  if (p == nullptr) std::abort();
  if (poison_frames_) ASAN_UNPOISON_MEMORY_REGION(p, size);
  frame_in_use_ += size;
  young_copied_ += size;
  return p;
}

// Only what cannot change may go: nothing writes into a tenured object, so it
// never comes to hold a young one, and a collection need not look inside it.
// It goes at its first collection: what a program keeps past one (tokens of a
// pass, rows it collects) mostly lives on, and a young copy first would copy
// it twice. A tuple takes the strings and bytes it holds along, so that it
// need not wait a collection for them.
Object* Heap::tenure(Object* object, std::uint64_t size) {
  if (!TenuredSpace::fits(size)) return nullptr;
  if (object->kind == ObjectKind::tuple) {
    auto* tuple = static_cast<TupleObj*>(object);
    for (const Value& item : std::span<const Value>(tuple->items(), tuple->count)) {
      // Collections do not look inside a tenured tuple, and one that frees
      // the tick's dead lasting objects must see every reference to them.
      if (item.tag == Tag::ref && item.o != nullptr && item.o->is_persistent()) return nullptr;
      if (item.tag != Tag::ref || item.o == nullptr || !item.o->in_frame()) continue;
      const Object* there = (item.o->flags & object_flag::moved) != 0 ? forwarded(item.o) : item.o;
      if ((there->flags & object_flag::tenured) != 0) continue;
      if ((item.o->flags & object_flag::moved) != 0) return nullptr;
      if (item.o->kind != ObjectKind::string && item.o->kind != ObjectKind::bytes) return nullptr;
      if (!TenuredSpace::fits(block_size(item.o))) return nullptr;
    }
    for (const Value& item : std::span<const Value>(tuple->items(), tuple->count)) {
      if (item.tag != Tag::ref || item.o == nullptr || !item.o->in_frame()) continue;
      if ((item.o->flags & (object_flag::moved | object_flag::tenured)) != 0) continue;
      Object* leaf = tenure_copy(item.o, block_size(item.o));
      if (leaf == nullptr) return nullptr;
      set_forwarded(item.o, leaf);
    }
  } else if (object->kind != ObjectKind::string && object->kind != ObjectKind::bytes) {
    return nullptr;
  }
  Object* copy = tenure_copy(object, size);
  if (copy == nullptr || copy->kind != ObjectKind::tuple) return copy;
  auto* tuple = static_cast<TupleObj*>(copy);
  for (Value& item : std::span<Value>(tuple->items(), tuple->count)) {
    if (item.tag == Tag::ref && item.o != nullptr && (item.o->flags & object_flag::moved) != 0) item.o = forwarded(item.o);
  }
  // What it holds was reached through it: a full collection marks it too.
  if (full_collection_) mark_tenured_items(tuple);
  return copy;
}

// Everything a tenured tuple holds in the region is tenured too. Its strings
// are marked here, and only tuples in it wait on the stack: a list of many
// tuples of numbers (rows, permutations) then costs the marking no stack.
void Heap::mark_tenured_items(TupleObj* tuple) {
  const auto mark = static_cast<std::uint32_t>(full_collections_);
  for (const Value& item : std::span<const Value>(tuple->items(), tuple->count)) {
    if (item.tag != Tag::ref || item.o == nullptr || !item.o->in_frame() || item.o->ref_count == mark) continue;
    item.o->ref_count = mark;
    if (item.o->kind == ObjectKind::tuple) moved_unscanned_.push_back(item.o);
  }
}

Object* Heap::tenure_copy(Object* object, std::uint64_t size) {
  auto* copy = static_cast<Object*>(tenured_.allocate(size));
  if (copy == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(copy), object, size);
  copy->flags |= object_flag::tenured;
  copy->ref_count = static_cast<std::uint32_t>(full_collections_);
  frame_in_use_ += TenuredSpace::slot_size(size);
  // A copy all the same: it paces the next collection as a young one would.
  young_copied_ += size;
  return copy;
}

// Large blocks are the C library's: a list outgrowing one is grown where it
// can be, and a large block given back is there for the next.
// The caller has checked the budget.
void* Heap::large_allocate(std::uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  void* block = std::malloc(static_cast<std::size_t>(size));
  if (!block) {
    ++frame_refusals_;
    return nullptr;
  }
  large_blocks_.emplace(block, 0);
  frame_in_use_ += size;
  return block;
}

void* Heap::large_grow(void* block, std::uint64_t old_size, std::uint64_t new_size) {
  if (old_size < large_block_ || new_size < old_size || large_blocks_.empty()) return nullptr;
  const auto it = large_blocks_.find(block);
  if (it == large_blocks_.end()) return nullptr;
  const std::uint64_t more = new_size - old_size;
  if (more > frame_budget_ || frame_in_use_ > frame_budget_ - more || new_size > SIZE_MAX) return nullptr;
  void* grown = std::realloc(block, static_cast<std::size_t>(new_size));
  if (!grown) return nullptr;
  const std::uint64_t reached = it->second;
  large_blocks_.erase(it);
  large_blocks_.emplace(grown, reached);
  counters.frame_bytes_requested += more;
  frame_in_use_ += more;
  return grown;
}

bool Heap::large_free(void* block, std::uint64_t size) {
  if (large_blocks_.erase(block) == 0) return false;
  std::free(block);
  frame_in_use_ -= size < frame_in_use_ ? size : frame_in_use_;
  return true;
}

Heap::LargeSight Heap::large_reached(void* block, std::uint64_t size) {
  if (size < large_block_ || large_blocks_.empty()) return LargeSight::not_large;
  const auto it = large_blocks_.find(block);
  if (it == large_blocks_.end()) return LargeSight::not_large;
  if (it->second == collections_ + 1) return LargeSight::again;
  it->second = collections_ + 1;
  frame_in_use_ += size;
  large_live_ += size;
  return LargeSight::first;
}

void Heap::free_large_blocks() {
  for (const auto& entry : large_blocks_) std::free(entry.first);
  large_blocks_.clear();
}

Object* Heap::moved_object(Object* object) {
  if ((object->flags & object_flag::moved) != 0) return forwarded(object);
  if ((object->flags & object_flag::tenured) != 0) {
    const auto mark = static_cast<std::uint32_t>(full_collections_);
    if (full_collection_ && object->ref_count != mark) {
      object->ref_count = mark;
      if (object->kind == ObjectKind::tuple) mark_tenured_items(static_cast<TupleObj*>(object));
    }
    return object;
  }
  const std::uint64_t size = block_size(object);
  if (Object* kept = tenure(object, size)) {
    set_forwarded(object, kept);
    return kept;
  }
  switch (large_reached(object, size)) {
    case LargeSight::again: return object;
    case LargeSight::first:
      // It stays where it is; what it holds is moved all the same.
      if (object->kind != ObjectKind::string && object->kind != ObjectKind::bytes) large_scanned_ += size;
      moved_unscanned_.push_back(object);
      return object;
    case LargeSight::not_large: break;
  }
  auto* copy = static_cast<Object*>(collect_allocate(size));
  std::memcpy(static_cast<void*>(copy), object, size);
  switch (object->kind) {
    case ObjectKind::list: {
      // The buffer keeps its room: a list that grows by appends would otherwise
      // outgrow it at its next append, and so make the next collection due.
      auto* list = static_cast<ListObj*>(copy);
      const LargeSight items_sight =
          list->items ? large_reached(list->items, std::uint64_t{list->capacity} * sizeof(Value)) : LargeSight::again;
      if (items_sight == LargeSight::first) large_scanned_ += std::uint64_t{list->length} * sizeof(Value);
      if (items_sight == LargeSight::not_large) {
        auto* items = static_cast<Value*>(collect_allocate(std::uint64_t{list->capacity} * sizeof(Value)));
        std::memcpy(static_cast<void*>(items), list->items, std::uint64_t{list->length} * sizeof(Value));
        list->items = items;
      }
      break;
    }
    case ObjectKind::dict: {
      // Entry numbers stay as they are (an iterator over the dict counts in
      // them), so the block is copied as it stands; removed entries lose what
      // they held, which nothing reads and which may be gone.
      auto* dict = static_cast<DictObj*>(copy);
      const LargeSight entries_sight =
          dict->entries ? large_reached(dict->entries, dict_block_size(dict)) : LargeSight::not_large;
      if (entries_sight == LargeSight::first) large_scanned_ += std::uint64_t{dict->used} * sizeof(DictEntry);
      if (dict->entries && entries_sight != LargeSight::not_large) {
        for (std::uint32_t i = 0; i < dict->used; ++i) {
          if (dict->entries[i].state != 1) dict->entries[i].key = dict->entries[i].value = Value{};
        }
      } else if (dict->entries) {
        const std::uint64_t entry_bytes = std::uint64_t{dict->capacity} * sizeof(DictEntry);
        auto* entries = static_cast<DictEntry*>(collect_allocate(dict_block_size(dict)));
        std::memcpy(static_cast<void*>(entries), dict->entries, std::uint64_t{dict->used} * sizeof(DictEntry));
        for (std::uint32_t i = 0; i < dict->used; ++i) {
          if (entries[i].state != 1) entries[i].key = entries[i].value = Value{};
        }
        auto* table = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(entries) + entry_bytes);
        std::memcpy(table, dict->table, std::uint64_t{dict->table_size} * 4);
        dict->entries = entries;
        dict->table = table;
      }
      break;
    }
    case ObjectKind::tuple:
    case ObjectKind::function:
    case ObjectKind::slice:
    case ObjectKind::iterator:
    case ObjectKind::method: break;
    default:
      // Nothing inside to move.
      set_forwarded(object, copy);
      return copy;
  }
  set_forwarded(object, copy);
  moved_unscanned_.push_back(copy);
  return copy;
}

void Heap::hold_lasting(Object* object) {
  if (!object->is_persistent() || (object->flags & object_flag::frame_held) != 0) return;
  object->flags |= object_flag::frame_held;
  ++object->ref_count;
  held_lasting_.push_back(object);
}

void Heap::move_root(Value& slot) {
  if (slot.tag != Tag::ref || slot.o == nullptr) return;
  if (!slot.o->in_frame()) {
    if (hold_lasting_) hold_lasting(slot.o);
    return;
  }
  slot.o = moved_object(slot.o);
}

void Heap::move_root(FunctionObj*& slot) {
  if (slot == nullptr) return;
  if (!slot->in_frame()) {
    if (hold_lasting_) hold_lasting(slot);
    return;
  }
  slot = static_cast<FunctionObj*>(moved_object(slot));
}

void Heap::free_dying_unheld() {
  free_dying();
  for (Object* object : held_lasting_) {
    object->flags &= static_cast<std::uint8_t>(~object_flag::frame_held);
    release(Value::object(object));
  }
  held_lasting_.clear();
  hold_lasting_ = false;
}

void Heap::finish_frame_collection() {
  while (!moved_unscanned_.empty()) {
    Object* copy = moved_unscanned_.back();
    moved_unscanned_.pop_back();
    if (copy->kind == ObjectKind::list && !full_collection_) {
      // What a program keeps in a list (rows, tokens) was mostly tenured long
      // ago: told by its address, such an item is passed without reading it,
      // which would cost a cache miss for every item kept at every
      // collection. Items kept together were mostly tenured together, so the
      // last block found saves the next probe.
      auto* list = static_cast<ListObj*>(copy);
      std::uintptr_t tenured_block = 0;
      for (Value& item : std::span<Value>(list->items, list->length)) {
        if (item.tag != Tag::ref || item.o == nullptr) continue;
        const std::uintptr_t block = TenuredSpace::block_number(item.o);
        if (block == tenured_block) continue;
        if (tenured_.holds_block(block)) {
          tenured_block = block;
          continue;
        }
        move_root(item);
      }
      continue;
    }
    for_each_held_value(copy, [this](Value& slot) { move_root(slot); });
    if (copy->kind == ObjectKind::method) move_root(static_cast<MethodObj*>(copy)->receiver);
  }
  if (hold_lasting_) free_dying_unheld();
  // The space left behind gives its chunks back to where they came from, for
  // the next collection to take: the two spaces are never both at their largest.
  unpoison_arena(*other_space_);
  other_space_->trim();
  if (full_collection_) {
    const auto mark = static_cast<std::uint32_t>(full_collections_);
    frame_in_use_ -= tenured_.sweep([mark](const Object* o) { return o->ref_count == mark; }, poison_frames_, kPoisonByte);
    // Marking what is there costs about what copying it would, once: waiting
    // until the space has doubled keeps that to a step for each byte tenured.
    const std::uint64_t kept = tenured_.bytes_in_use();
    full_at_ = kept + (kept > collect_step_ ? kept : collect_step_);
  }
  ++collections_;
  for (auto it = large_blocks_.begin(); it != large_blocks_.end();) {
    if (it->second == collections_) {
      ++it;
      continue;
    }
    std::free(it->first);
    it = large_blocks_.erase(it);
  }
  // Waiting for half as much again as was copied, or looked through in large
  // blocks (a long list's items), keeps that work to about two bytes for every
  // byte made, however much a program keeps, while the space being filled
  // stays near what the last one kept. Objects tenured by an earlier collection
  // and large texts cost this one nothing, so they do not put the next one off.
  const std::uint64_t grow = (young_copied_ + large_scanned_) / 2;
  collect_at_ = frame_in_use_ + dying_bytes_ + (grow > collect_step_ ? grow : collect_step_);
}

}  // namespace tavlo_script
