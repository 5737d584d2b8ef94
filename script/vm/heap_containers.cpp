// List and dict primitives of the script heap.

#include <cstdlib>
#include <cstring>

#include "script/vm/dict_int_keys.h"
#include "script/vm/dict_pair_keys.h"
#include "script/vm/heap.h"

namespace tavlo_script {

namespace {

// Past this a doubled capacity would not fit the 32-bit length fields.
constexpr std::uint32_t kLargestCapacity = 0x40000000u;

}  // namespace

void Heap::dict_append(DictObj* dict, Value key, Value value, std::uint64_t hash) {
  std::uint32_t mask = dict->table_size - 1;
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
  while (dict->table[slot] != 0) slot = (slot + 1) & mask;
  dict->entries[dict->used] = DictEntry{key, value, hash, 1};
  dict->table[slot] = dict_slot_content(++dict->used, hash, mask);
  ++dict->live;
}

bool Heap::list_push(ListObj* list, Value value) {
  if (!list) return false;
  if (list->length >= list->capacity) {
    if (list->length >= kLargestCapacity) return false;
    std::uint32_t capacity = list->length == 0 ? 4 : list->length * 2;
    std::uint64_t bytes = std::uint64_t{capacity} * sizeof(Value);
    const std::uint64_t old_bytes = std::uint64_t{list->capacity} * sizeof(Value);
    Value* items;
    if (list->is_persistent()) {
      items = static_cast<Value*>(std::realloc(list->items, static_cast<std::size_t>(bytes)));
      if (!items) return false;
    } else if (void* grown = is_large(old_bytes) ? large_grow(list->items, old_bytes, bytes) : nullptr) {
      items = static_cast<Value*>(grown);
    } else if (list->items && !is_large(bytes) && frame_grow(list->items, old_bytes, bytes)) {
      // Nothing was made since the buffer: it grows where it is.
      items = list->items;
    } else {
      // The old buffer serves the tick's next buffers.
      items = static_cast<Value*>(allocate_buffer(bytes, false));
      if (!items) return false;
      if (list->length > 0) std::memcpy(static_cast<void*>(items), list->items, list->length * sizeof(Value));
      keep_frame_buffer(list->items, old_bytes);
    }
    list->items = items;
    list->capacity = capacity;
  }
  list->items[list->length++] = value;
  return true;
}

std::uint32_t Heap::dict_find_slot(const DictObj* dict, const Value& key, std::uint64_t hash) {
  if (const StringObj* text = as_string(key)) return dict_find_text_slot(dict, text, hash);
  if (key.tag == Tag::integer) return tavlo_script::dict_find_int_slot(dict, key, hash);
  if (const TupleObj* pair = as_int_pair(key)) {
    return dict_find_int_pair_slot(dict, key, pair->items()[0].i, pair->items()[1].i, hash);
  }
  return dict_probe(dict, hash, [&](const Value& held) {
    // Most other keys are ints: those are told apart here without the general walk.
    if (held.tag == key.tag && held.bits == key.bits && key.tag != Tag::number && key.tag != Tag::vec2) return true;
    const TupleObj* a = as_tuple(held);
    const TupleObj* b = a ? as_tuple(key) : nullptr;
    if (b && a->count == b->count) {
      // Tuples of ints (grid cells, pairs of ids) compared without the general walk.
      std::uint32_t i = 0;
      for (; i < a->count; ++i) {
        const Value& x = a->items()[i];
        const Value& y = b->items()[i];
        if (x.tag != Tag::integer || y.tag != Tag::integer) break;
        if (x.i != y.i) return false;
      }
      if (i == a->count) return true;
    }
    return values_equal(held, key);
  });
}

bool Heap::dict_rebuild(DictObj* dict, std::uint32_t n) {
  if (!dict) return false;
  std::uint32_t capacity = n >= 5 ? n : 4;
  if (capacity > kLargestCapacity || capacity < dict->live) return false;
  std::uint32_t table_size = 8;
  while (table_size < 2 * capacity) table_size *= 2;

  bool persistent = dict->is_persistent();
  // The index table lives right behind the entries, in one block: a lookup then
  // touches one allocation, and a lasting dict costs one malloc, not two.
  const std::uint64_t entry_bytes = std::uint64_t{capacity} * sizeof(DictEntry);
  if (persistent && dict->entries) return dict_regrow(dict, capacity, table_size);
  auto* entries = static_cast<DictEntry*>(allocate_buffer(entry_bytes + std::uint64_t{table_size} * 4, persistent));
  if (!entries) return false;
  auto* table = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(entries) + entry_bytes);
  // Entries past `used` are never read, so only the index table is cleared: a
  // large dict then touches its entries' memory as it fills, not all at once.
  std::memset(table, 0, std::uint64_t{table_size} * 4);

  DictEntry* old_entries = dict->entries;
  const std::uint64_t old_bytes = std::uint64_t{dict->capacity} * sizeof(DictEntry) + std::uint64_t{dict->table_size} * 4;
  std::uint32_t old_used = dict->used;
  dict->entries = entries;
  dict->table = table;
  dict->table_size = table_size;
  dict->capacity = capacity;
  dict->used = 0;
  dict->live = 0;
  for (std::uint32_t i = 0; i < old_used; ++i) {
    const DictEntry& e = old_entries[i];
    if (e.state == 1) dict_append(dict, e.key, e.value, e.hash);
  }
  if (persistent) {
    std::free(old_entries);
  } else if (old_entries && dict->table_size != 0) {
    keep_frame_buffer(old_entries, old_bytes);
  }
  return true;
}

bool Heap::dict_regrow(DictObj* dict, std::uint32_t capacity, std::uint32_t table_size) {
  // The live entries close up in place first, so that a smaller block still holds them.
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    if (dict->entries[i].state != 1) continue;
    if (kept != i) dict->entries[kept] = dict->entries[i];
    ++kept;
  }
  // A large block grows where it lies or has its pages moved rather than copied,
  // and the entries' memory is not touched again: for a dict of a million
  // entries the new block's first use would otherwise cost a page fault for
  // every page of entries.
  const std::uint64_t entry_bytes = std::uint64_t{capacity} * sizeof(DictEntry);
  const std::uint64_t bytes = entry_bytes + std::uint64_t{table_size} * 4;
  if (bytes > SIZE_MAX) return false;
  auto* entries = static_cast<DictEntry*>(std::realloc(dict->entries, static_cast<std::size_t>(bytes)));
  const bool resized = entries != nullptr;
  // A memo of hundreds of thousands of keys is probed at random: in ordinary
  // pages nearly every probe would also miss the processor's page translations.
  if (resized && bytes >= kRandomBlockAdvice && chunks_ && chunks_->advise_random) {
    chunks_->advise_random(chunks_->context, entries, bytes);
  }
  if (!resized) {
    // The old block is still whole; its entries have only closed up, so its table is redone.
    entries = dict->entries;
    capacity = dict->capacity;
    table_size = dict->table_size;
  }
  auto* table = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(entries) +
                                                 std::uint64_t{capacity} * sizeof(DictEntry));
  std::memset(table, 0, std::uint64_t{table_size} * 4);
  const std::uint32_t mask = table_size - 1;
  for (std::uint32_t i = 0; i < kept; ++i) {
    const std::uint64_t hash = entries[i].hash;
    std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
    while (table[slot] != 0) slot = (slot + 1) & mask;
    table[slot] = dict_slot_content(i + 1, hash, mask);
  }
  dict->entries = entries;
  dict->table = table;
  dict->table_size = table_size;
  dict->capacity = capacity;
  dict->used = kept;
  dict->live = kept;
  return resized;
}

bool Heap::dict_set(DictObj* dict, Value key, Value value) {
  if (!dict || !dict->entries) return false;
  const TupleObj* pair = as_int_pair(key);
  const std::uint64_t hash = pair ? int_pair_hash(pair->items()[0].i, pair->items()[1].i) : hash_value(key);
  const std::uint32_t slot = pair ? dict_find_int_pair_slot(dict, key, pair->items()[0].i, pair->items()[1].i, hash)
                                  : dict_find_slot(dict, key, hash);
  if (slot != kDictNoSlot) {
    DictEntry& entry = dict_entry_at(dict, slot);
    if (dict->is_persistent()) {
      // The dict keeps its first key, so the count the caller took on the new one
      // for this store is handed back.
      release(entry.value);
      release(key);
    }
    entry.value = value;
    return true;
  }
  if (dict->used >= dict->capacity && !dict_rebuild(dict, 2 * dict->live + 4)) return false;
  dict_append(dict, key, value, hash);
  return true;
}

bool Heap::dict_get(const DictObj* dict, const Value& key, Value* out) {
  // A grid cell, the usual key that is not a string or an int, is looked at once.
  const TupleObj* pair = as_int_pair(key);
  const std::uint32_t slot =
      pair ? dict_find_int_pair_slot(dict, key, pair->items()[0].i, pair->items()[1].i,
                                     int_pair_hash(pair->items()[0].i, pair->items()[1].i))
           : dict_find_slot(dict, key, hash_value(key));
  if (slot == kDictNoSlot) return false;
  if (out) *out = dict_entry_at(dict, slot).value;
  return true;
}

bool Heap::dict_remove(DictObj* dict, const Value& key, Value* out_key, Value* out_value) {
  std::uint32_t slot = dict_find_slot(dict, key, hash_value(key));
  if (slot == kDictNoSlot) return false;
  DictEntry& entry = dict_entry_at(dict, slot);
  if (out_key) *out_key = entry.key;
  if (out_value) *out_value = entry.value;
  entry = DictEntry{};
  dict->table[slot] = dict->table_size - 1;  // removed
  --dict->live;
  return true;
}

void Heap::dict_clear(DictObj* dict) {
  if (!dict || !dict->entries) return;
  std::memset(static_cast<void*>(dict->entries), 0, std::uint64_t{dict->capacity} * sizeof(DictEntry));
  std::memset(dict->table, 0, std::uint64_t{dict->table_size} * 4);
  dict->used = 0;
  dict->live = 0;
}

}  // namespace tavlo_script
