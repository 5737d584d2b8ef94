#pragma once
// A record's field read or written by a constant string key (`e["x"]`) without
// hashing the key or reading the dict's index table: each quickened subscript
// by a constant keeps, in one byte of its own (see VM::quick_code_), the number
// of the entry where it found its key last time. Records of one shape made by
// one display keep each field at the same entry, so the guess is mostly right.
//
// The byte is only a guess. It is taken where that entry is among the dict's
// used ones, live, and holds the very string object asked for: a dict holds a
// key once, so that is the entry a probe would find. Any other byte (a key
// removed, a dict rebuilt or closed up, another dict, an equal key that is a
// different string object) costs the probe, whose answer the byte then keeps.

#include <cstdint>

#include "script/vm/heap.h"

namespace tavlo_script {

// The probe, when the guess fails; it keeps what it finds in the guess.
[[gnu::noinline]] inline DictEntry* probe_hinted_text_entry(DictObj* dict, const StringObj* key, std::uint8_t* hint) {
  const std::uint32_t slot = Heap::dict_find_text_slot(dict, key, string_hash(key));
  if (slot == kDictNoSlot) return nullptr;
  const std::uint32_t found = dict_slot_entry(dict->table[slot], dict->table_size - 1) - 1;
  // Entries past the 256th are probed every time; records are small.
  if (found <= 0xFF) *hint = static_cast<std::uint8_t>(found);
  return &dict->entries[found];
}

// The guess taken where the instruction stands, without a call.
[[gnu::always_inline]] inline DictEntry* find_hinted_text_entry(DictObj* dict, const StringObj* key, std::uint8_t* hint) {
  const std::uint32_t guess = *hint;
  if (guess < dict->used) {
    DictEntry& entry = dict->entries[guess];
    if (entry.key.o == key && entry.key.tag == Tag::ref && entry.state == 1) return &entry;
  }
  return probe_hinted_text_entry(dict, key, hint);
}

}  // namespace tavlo_script
