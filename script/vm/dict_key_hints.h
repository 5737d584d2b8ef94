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

// A small dict's entries are looked through for the very key object before
// the key is hashed and probed: the interned names a program stores and reads
// under are found in its first entries, without the index table.
inline constexpr std::uint32_t kScannedEntries = 16;

inline DictEntry* find_text_entry(const DictObj* dict, const StringObj* key) {
  if (dict->used <= kScannedEntries) {
    for (std::uint32_t i = 0; i < dict->used; ++i) {
      DictEntry& entry = dict->entries[i];
      if (entry.key.o == key && entry.key.tag == Tag::ref && entry.state == 1) return &entry;
    }
  }
  const std::uint32_t slot = Heap::dict_find_text_slot(dict, key, string_hash(key));
  return slot == kDictNoSlot ? nullptr : &dict->entries[dict_slot_entry(dict->table[slot], dict->table_size - 1) - 1];
}

// A word counted as `counts[w] = counts.get(w, 0) + 1` or tested before it is
// read (`if w in seen: seen[w] += 1`) is looked up twice in a row: the VM keeps
// the entry number of its last lookup by a text key, which the next lookup
// tries before the probe. Like the constant keys' byte it is only a guess,
// taken where that entry of this dict is live and holds the key: the very
// object, or (a key built anew each time, `"item" + str(n)`) an equal text,
// told by the hash the first lookup kept in the key and then by the bytes.
// The very object is tried where the instruction stands (find_recent_text_entry
// below); an equal text and the probe out of line, keeping the loop small.
[[gnu::noinline]] inline DictEntry* find_text_entry_after_guess(const DictObj* dict, const StringObj* key,
                                                                  std::uint32_t* recent) {
  const std::uint32_t guess = *recent;
  if (guess < dict->used) {
    DictEntry& entry = dict->entries[guess];
    if (entry.hash == key->hash && entry.state == 1) {
      const StringObj* held = as_string(entry.key);
      if (held && same_text(held, key)) return &entry;
    }
  }
  DictEntry* entry = find_text_entry(dict, key);
  if (entry) *recent = static_cast<std::uint32_t>(entry - dict->entries);
  return entry;
}

// A read that is not a guess's own (`if d[k] < n`), whose entry the next
// lookup of the same key may still take.
[[gnu::always_inline]] inline DictEntry* find_text_entry_noted(const DictObj* dict, const StringObj* key,
                                                               std::uint32_t* recent) {
  DictEntry* entry = find_text_entry(dict, key);
  if (entry) *recent = static_cast<std::uint32_t>(entry - dict->entries);
  return entry;
}

[[gnu::always_inline]] inline DictEntry* find_recent_text_entry(const DictObj* dict, const StringObj* key,
                                                                std::uint32_t* recent) {
  const std::uint32_t guess = *recent;
  if (guess < dict->used) {
    DictEntry& entry = dict->entries[guess];
    if (entry.key.o == key && entry.key.tag == Tag::ref && entry.state == 1) return &entry;
  }
  return find_text_entry_after_guess(dict, key, recent);
}

// The probe, when the guess fails; it keeps what it finds in the guess.
[[gnu::noinline]] inline DictEntry* probe_hinted_text_entry(DictObj* dict, const StringObj* key, std::uint8_t* hint) {
  DictEntry* entry = find_text_entry(dict, key);
  if (!entry) return nullptr;
  const std::ptrdiff_t found = entry - dict->entries;
  // Entries past the 256th are probed every time; records are small.
  if (found <= 0xFF) *hint = static_cast<std::uint8_t>(found);
  return entry;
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
