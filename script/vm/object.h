#pragma once
// The records of the script heap: a common header and one layout per object kind.
// Layouts are read directly by the interpreter and the engine binding, so they stay
// plain and compact; variable-length payloads follow the fixed part of the record.

#include <cstdint>

#include "script/bridge/native_call.h"
#include "script/values/pointer_layout.h"
#include "script/values/value.h"

namespace tavlo_script {

enum class ObjectKind : std::uint8_t {
  string = 0,
  list = 1,
  dict = 2,
  tuple = 3,
  function = 4,
  range = 5,
  iterator = 6,
  builtin = 7,
  slice = 8,
  component = 9,
  native = 10,
  method = 11,
  engine = 12,
  bytes = 13,
};

inline constexpr unsigned kObjectKindCount = 14;
// Per-kind counters have room for future kinds.
inline constexpr unsigned kKindCounterSlots = 32;

// "str", "list", ... for kinds 0 to 13, "?" above.
const char* object_kind_name(unsigned kind);

namespace object_flag {
inline constexpr std::uint8_t persistent = 1;
inline constexpr std::uint8_t immortal = 2;
inline constexpr std::uint8_t set = 4;
inline constexpr std::uint8_t dying = 8;
// A frame object that only the for loop which made it refers to: the iterator that
// get_iter made, or the range made for it. The loop gives its memory back when it
// runs out.
inline constexpr std::uint8_t loop_only = 16;
// An iterator over a frame list of keys and values side by side, which a for loop
// of `k, v in d.items()` made in place of the list of pairs: each step is one
// (key, value) pair, two items of the list.
inline constexpr std::uint8_t pairs = 32;
// A frame object that a collection of the frame region has moved: its new place
// is written over the eight bytes behind the header (see heap_collect.cpp).
inline constexpr std::uint8_t moved = 64;
// A frame object that a collection has put where objects stay (see
// tenured_space.h): it is not copied again, and its ref_count holds the
// number of the last full collection that reached it.
inline constexpr std::uint8_t tenured = 128;
// On a persistent object, where the bits above mean nothing: the frame region
// refers to it, as a collection that frees the tick's dead lasting objects
// found (see Heap::finish_frame_collection). Set only while that collection
// runs.
inline constexpr std::uint8_t frame_held = loop_only;
}  // namespace object_flag

struct Object {
  ObjectKind kind;
  std::uint8_t flags;
  std::uint32_t ref_count;

  bool is_persistent() const { return (flags & object_flag::persistent) != 0; }
  bool is_immortal() const { return (flags & object_flag::immortal) != 0; }
  // Made in the frame region: neither persistent nor immortal.
  bool in_frame() const { return (flags & (object_flag::persistent | object_flag::immortal)) == 0; }
  bool is_set() const { return (flags & object_flag::set) != 0; }
};
static_assert(sizeof(Object) == 8);

struct StringObj : Object {
  std::uint32_t length;       // bytes, without the closing NUL
  std::uint32_t code_points;  // bytes that are not UTF-8 continuation bytes
  std::uint64_t hash;         // FNV-1a 64 of the bytes, or kStringHashUnknown until first asked for (string_hash)
  char* data() { return reinterpret_cast<char*>(this + 1); }
  const char* data() const { return reinterpret_cast<const char*>(this + 1); }
};
static_assert(sizeof(StringObj) == 24);

// Most strings a program makes (joined, formatted, added) are never hashed, so
// a string's hash is worked out when first asked for. A string whose hash is
// this value has it worked out again on every ask, which costs time, never a
// wrong answer.
inline constexpr std::uint64_t kStringHashUnknown = 0;

struct ListObj : Object {
  Value* items;
  std::uint32_t length;
  std::uint32_t capacity;
};
static_assert(sizeof(ListObj) == tv_pointer_layout(24, 20));

struct DictEntry {
  Value key;
  Value value;
  std::uint64_t hash;
  std::uint8_t state;  // 1 live, 0 empty or removed
};

// Index-table slots. The table is at least twice the entry capacity, so the
// bits below the table size are enough for an entry number + 1: 0 there is an
// empty slot, all ones a removed one. The bits above hold the same bits of the
// high half of the entry's hash, so a probe passes over a slot whose key cannot
// match, and decides that a key is absent, without reading the entry: in a large
// dict the entry would be another cache miss.
inline constexpr std::uint32_t kDictNoSlot = 0xFFFFFFFFu;

inline std::uint32_t dict_hash_tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
inline std::uint32_t dict_slot_content(std::uint32_t entry_number, std::uint64_t hash, std::uint32_t mask) {
  return (dict_hash_tag(hash) & ~mask) | entry_number;
}
inline std::uint32_t dict_slot_entry(std::uint32_t content, std::uint32_t mask) { return content & mask; }
inline bool dict_slot_taken(std::uint32_t content, std::uint32_t mask) {
  const std::uint32_t entry = content & mask;
  return entry != 0 && entry != mask;
}
// True for a live slot whose tag agrees with the hash (the entry may hold the key).
inline bool dict_slot_may_hold(std::uint32_t content, std::uint64_t hash, std::uint32_t mask) {
  return ((content ^ dict_hash_tag(hash)) & ~mask) == 0 && (content & mask) != mask;
}

// A dict keeps its entries densely in insertion order and finds them through a
// separate open-addressed table that is never more than half full. A set is a
// dict with the set flag whose values are ignored.
struct DictObj : Object {
  DictEntry* entries;
  std::uint32_t live;
  std::uint32_t capacity;
  std::uint32_t* table;
  std::uint32_t table_size;  // a power of two
  std::uint32_t used;        // live plus removed entries
};
static_assert(sizeof(DictObj) == tv_pointer_layout(40, 32));

// The entry an occupied index-table slot names.
inline DictEntry& dict_entry_at(DictObj* dict, std::uint32_t slot) {
  return dict->entries[dict_slot_entry(dict->table[slot], dict->table_size - 1) - 1];
}
inline const DictEntry& dict_entry_at(const DictObj* dict, std::uint32_t slot) {
  return dict->entries[dict_slot_entry(dict->table[slot], dict->table_size - 1) - 1];
}

// The slot of the live entry under `hash` whose key `matches` accepts, or
// kDictNoSlot: the open-addressed walk every lookup shares, each kind of key
// with a test of its own.
template <typename Matches>
[[gnu::always_inline]] inline std::uint32_t dict_probe(const DictObj* dict, std::uint64_t hash, Matches matches) {
  if (!dict || !dict->entries || !dict->table) return kDictNoSlot;
  const std::uint32_t mask = dict->table_size - 1;
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
  for (std::uint32_t probe = 0; probe < dict->table_size; ++probe, slot = (slot + 1) & mask) {
    const std::uint32_t content = dict->table[slot];
    if (content == 0) return kDictNoSlot;
    if (!dict_slot_may_hold(content, hash, mask)) continue;
    const DictEntry& entry = dict->entries[dict_slot_entry(content, mask) - 1];
    if (entry.state != 1 || entry.hash != hash) continue;
    if (matches(entry.key)) return slot;
  }
  return kDictNoSlot;
}

struct TupleObj : Object {
  std::uint32_t count;
  std::uint32_t reserved;
  Value* items() { return reinterpret_cast<Value*>(this + 1); }
  const Value* items() const { return reinterpret_cast<const Value*>(this + 1); }
};
static_assert(sizeof(TupleObj) == 16);

// Default values come first, then captured values.
struct FunctionObj : Object {
  std::uint32_t proto;
  std::uint16_t capture_count;
  std::uint16_t default_count;
  Value* defaults() { return reinterpret_cast<Value*>(this + 1); }
  const Value* defaults() const { return reinterpret_cast<const Value*>(this + 1); }
  Value* captures() { return defaults() + default_count; }
  const Value* captures() const { return defaults() + default_count; }
  std::uint32_t slot_count() const { return std::uint32_t{capture_count} + default_count; }
};
static_assert(sizeof(FunctionObj) == 16);

struct RangeObj : Object {
  std::int64_t start;
  std::int64_t stop;
  std::int64_t step;  // never 0
};
static_assert(sizeof(RangeObj) == 32);

struct IteratorObj : Object {
  Value source;
  std::uint64_t position;  // meaning depends on the source's kind
};
static_assert(sizeof(IteratorObj) == 32);

struct BuiltinObj : Object {
  std::uint16_t number;
};

struct SliceObj : Object {
  Value start;
  Value stop;
  Value step;
};
static_assert(sizeof(SliceObj) == 56);

struct ComponentObj : Object {
  EntityId entity;
  std::uint16_t component;
  std::uint8_t dynamic;
  std::uint32_t name;
};
static_assert(sizeof(ComponentObj) == 24);

// An engine-side thing (a button, a gamepad, a tile hit, an element of an engine
// collection) named by an engine interface row and four keys, -1 where unused.
struct NativeObj : Object {
  std::uint32_t id;
  NativeRef ref;
};
static_assert(sizeof(NativeObj) == 32);

struct MethodObj : Object {
  Value receiver;
  std::uint16_t method;  // method number, or an engine row when engine is 1
  std::uint16_t engine;
};
static_assert(sizeof(MethodObj) == 32);

struct EngineObj : Object {
  std::int32_t type;
  std::uint32_t length;
  unsigned char* data() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};
static_assert(sizeof(EngineObj) == 16);

struct BytesObj : Object {
  std::uint32_t length;
  std::uint32_t reserved;
  unsigned char* data() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};
static_assert(sizeof(BytesObj) == 16);

// The object behind a value when it is a non-null reference of that kind, else null.
inline Object* object_of(const Value& v) { return v.tag == Tag::ref ? v.o : nullptr; }
inline Object* object_of(const Value& v, ObjectKind kind) {
  Object* o = object_of(v);
  return o && o->kind == kind ? o : nullptr;
}
inline StringObj* as_string(const Value& v) { return static_cast<StringObj*>(object_of(v, ObjectKind::string)); }
inline ListObj* as_list(const Value& v) { return static_cast<ListObj*>(object_of(v, ObjectKind::list)); }
inline DictObj* as_dict(const Value& v) { return static_cast<DictObj*>(object_of(v, ObjectKind::dict)); }
inline TupleObj* as_tuple(const Value& v) { return static_cast<TupleObj*>(object_of(v, ObjectKind::tuple)); }
inline FunctionObj* as_function(const Value& v) {
  return static_cast<FunctionObj*>(object_of(v, ObjectKind::function));
}

}  // namespace tavlo_script
