#pragma once
// The script heap. Objects that running code makes live in the frame region, a
// bump arena rewound as a whole at the end of every engine tick. Objects that must
// outlive the tick (reachable from a global, a persistent container or a captured
// value) are copied into the persistent region by escape() and reference counted;
// a count that falls to zero queues the object, and free_dying() destroys the queue
// between ticks. Constants are immortal and live as long as the heap.

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/front/arena.h"
#include "script/front/symbol_table.h"
#include "script/values/value.h"
#include "script/vm/object.h"
#include "script/vm/pointer_map.h"
#include "script/vm/tenured_space.h"

namespace tavlo_script {

// The alignment of every object made in the frame region.
inline constexpr std::uint64_t kFrameAlign = 16;

// What profiling reads and clears once per tick.
struct HeapCounters {
  std::uint64_t escapes = 0;  // values visited by escape
  std::uint64_t frame_bytes_by_kind[kKindCounterSlots] = {};
  std::uint64_t last_allocation_size = 0;
  std::uint64_t frame_bytes_requested = 0;  // headers, item buffers and dict tables
};

class Heap {
 public:
  // Frame-region bytes one tick may use before makers start returning null.
  static constexpr std::uint64_t kDefaultFrameBudget = std::uint64_t{256} << 20;

  // The frame region's chunks come from `frame_chunks` when given (see ChunkSource).
  explicit Heap(std::uint64_t frame_chunk_size, std::uint64_t frame_budget = kDefaultFrameBudget,
                const ChunkSource* frame_chunks = nullptr);
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // Makers: a new object in the persistent region (count 1) or the frame region
  // (count 0), or null when the region cannot supply the memory.
  StringObj* new_string(std::string_view text, bool persistent);
  BytesObj* new_bytes(const void* data, std::uint32_t length, bool persistent);
  // A list with room for `capacity` items, or null when the items do not fit.
  ListObj* new_list(std::uint32_t capacity, bool persistent);
  TupleObj* new_tuple(std::uint32_t count, bool persistent);
  // A frame tuple holding a copy of items[0..count) (made without a
  // collection, so the items stay where they are); in line, in heap_frame_tuples.h.
  inline TupleObj* new_frame_tuple(const Value* items, std::uint32_t count);
  DictObj* new_dict(std::uint32_t capacity, bool persistent);
  DictObj* new_set(std::uint32_t capacity, bool persistent);
  FunctionObj* new_function(std::uint32_t proto, std::uint16_t capture_count, std::uint16_t default_count,
                            bool persistent);
  SliceObj* new_slice(Value start, Value stop, Value step, bool persistent);
  EngineObj* new_engine_value(std::int32_t type, std::uint32_t length, bool persistent);
  BuiltinObj* new_builtin(std::uint16_t number, bool persistent);
  MethodObj* new_method(Value receiver, std::uint16_t method, bool persistent);
  NativeObj* new_native(std::uint32_t id, bool persistent);
  ComponentObj* new_component(EntityId entity, std::uint16_t component, bool persistent);
  RangeObj* new_range(std::int64_t start, std::int64_t stop, std::int64_t step, bool persistent);
  IteratorObj* new_iterator(Value source, bool persistent);

  // Immortal objects ignore counting and die with the heap.
  StringObj* new_immortal_string(std::string_view text);
  TupleObj* new_immortal_tuple(std::uint32_t count);
  static bool is_immortal(const Value& v);
  // The one immortal string of an ASCII character, or null for any other byte:
  // text taken apart character by character shares these instead of allocating.
  static constexpr unsigned kCharacterStrings = 128;
  StringObj* character_string(unsigned char byte) const {
    return byte < kCharacterStrings ? characters_[byte] : nullptr;
  }
  // A frame string of the text, or the shared string when the text is one ASCII character.
  StringObj* new_frame_text(std::string_view text) {
    if (text.size() == 1) {
      if (StringObj* shared = character_string(static_cast<unsigned char>(text[0]))) return shared;
    }
    return new_string(text, false);
  }
  // A frame string of `length` bytes whose code points the caller has already
  // counted (its pieces were strings): fill(data) writes the bytes, so the text
  // is made in place, never first in a temporary. A one-character result is the
  // shared string, as new_frame_text gives it. Null when the region is spent.
  template <typename Fill>
  StringObj* new_frame_string(std::uint64_t length, std::uint32_t code_points, Fill fill) {
    if (length == 1) {
      char c = 0;
      fill(&c);
      return new_frame_text(std::string_view(&c, 1));
    }
    StringObj* s = new_frame_string_space(length, code_points);
    if (s) fill(s->data());
    return s;
  }

  // Short texts cut from others (split pieces, slices, stripped and case-folded
  // words) and the code's own short string constants share one immortal string
  // per text, whose dict hash is worked out once: the words a program counts and looks up then match
  // their dict keys by identity, and a lasting dict keeps them without a copy.
  // The table is bounded, so a program that cuts many different texts only
  // stops sharing new ones.
  static constexpr std::uint32_t kSharedTextLength = 24;  // bytes
  static constexpr std::uint32_t kSharedTextLimit = 1024;  // texts
  // The shared string of the text, made on first use; null when the text is too
  // long or the table is full.
  StringObj* shared_text(std::string_view text);
  // An immortal string (a constant) becomes the shared one of its text, unless
  // the text already has one or cannot have one.
  void share_text(StringObj* s);
  std::uint32_t shared_text_count() const { return shared_count_; }
  // A frame string of text cut from another, or the shared one; null when the
  // frame region is spent.
  StringObj* new_piece_text(std::string_view text) {
    if (text.size() > 1 && text.size() <= kSharedTextLength) {
      if (shared_pause_ == 0) {
        if (StringObj* shared = shared_text(text)) return shared;
      } else {
        --shared_pause_;
      }
    }
    return new_frame_text(text);
  }
  // Texts that are rarely met again (numbered names, formatted lines) would only
  // pay for the lookup: when fewer than one in kSharedHitShare of a window of
  // lookups finds its text already there, the next kSharedPause pieces are made
  // in the frame region without one.
  static constexpr std::uint32_t kSharedWindow = 256;
  static constexpr std::uint32_t kSharedHitShare = 4;
  static constexpr std::uint32_t kSharedPause = 4096;
  bool sharing_paused() const { return shared_pause_ != 0; }

  // Lists grow by doubling in their own region; false leaves the list unchanged.
  bool list_push(ListObj* list, Value value);

  // Dicts. A persistent dict owns one count of every key and value it holds: the
  // caller escapes what it stores, and dict_set gives back what it does not keep.
  static std::uint32_t dict_find_slot(const DictObj* dict, const Value& key, std::uint64_t hash);
  // dict_find_slot for a string key: only a string can equal a string, so this
  // probe is all a string lookup needs, the interpreter's own included.
  static std::uint32_t dict_find_text_slot(const DictObj* dict, const StringObj* key, std::uint64_t hash);
  bool dict_rebuild(DictObj* dict, std::uint32_t n);
  bool dict_set(DictObj* dict, Value key, Value value);
  static bool dict_get(const DictObj* dict, const Value& key, Value* out);
  bool dict_remove(DictObj* dict, const Value& key, Value* out_key, Value* out_value);
  void dict_clear(DictObj* dict);

  // Counting applies to persistent objects only.
  void retain(const Value& v);
  void release(const Value& v);

  // The lasting-store rule. A slot that outlives the tick (a global, a captured
  // value of a lasting function, an item of a persistent list or dict) holds only
  // escaped values and owns one count of what it holds: the new value is escaped
  // and the one it replaces released. An immediate value needs neither, which is
  // the case the interpreter loop takes on its own.
  void store_lasting(Value& slot, const Value& value) {
    const Value kept = value.tag == Tag::ref ? escape(value) : value;
    if (slot.tag == Tag::ref) release(slot);
    // Field by field, as the interpreter copies values (see copy_value there).
    slot.tag = kept.tag;
    slot.bits = kept.bits;
  }
  // What a container stores: escaped when the container outlives the tick (it
  // then owns one count of the result), as it is otherwise.
  Value value_to_store(const Value& value, bool lasting) {
    return lasting && value.tag == Tag::ref ? escape(value) : value;
  }
  void free_dying();
  void destroy(Object* object);

  // A value that may be stored where it outlives the tick: frame objects behind it
  // are copied into the persistent region (iterators and bound methods become nil),
  // persistent ones are retained. The caller owns one count of the result.
  Value escape(const Value& v);

  // A frame object that nothing refers to any more gives its memory back when it
  // was the newest allocation; otherwise it stays until the end of the tick.
  bool give_back_newest(Object* object, std::uint64_t size);

  // A for loop's own iterator (object_flag::loop_only), and the range made for
  // it, once the loop has run out: nothing else can see them, so the next loop
  // of the tick takes them instead of new frame memory. They die with the frame.
  void keep_loop_iterator(IteratorObj* iterator);
  // A frame iterator over `source`, a kept one when there is one.
  IteratorObj* loop_iterator(Value source);
  // A frame range, a kept one when there is one.
  RangeObj* loop_range(std::int64_t start, std::int64_t stop, std::int64_t step);

  // End of tick: every frame object dies here.
  void reset_frame();

  // ---- collecting the frame region of a long tick (heap_collect.cpp) ----
  // A tick that runs long (a program run once from start to end) would keep all
  // it makes until it ends. With a step set, its owner may, once the region has
  // grown by the step (or by half what the last collection copied, when that is
  // more), move the frame objects it still reaches into the other of two spaces
  // and drop the rest: begin, move every root, finish. Only where nothing but
  // those roots refers to frame objects. Identity, contents and the region of
  // every object stay as they were.
  void set_collection_step(std::uint64_t bytes);  // 0, the default, never collects
  // What lasting objects that died in the tick hold counts too: a collection
  // frees them (those the frame region no longer refers to), so a long tick
  // that rebinds a global stays within a step of memory as well.
  bool collection_due() const { return frame_in_use_ + dying_bytes_ >= collect_at_; }
  void begin_frame_collection();
  void move_root(Value& slot);
  void move_root(FunctionObj*& slot);
  void finish_frame_collection();
  std::uint64_t frame_collections() const { return collections_; }
  // Strings, bytes and tuples that a collection finds go where objects stay
  // (a tuple with the strings and bytes it holds, once nothing else it holds
  // is young): later collections neither copy nor scan them. A
  // full collection, due once that space has doubled since the last, marks
  // what is reached there and frees the rest.
  std::uint64_t tenured_bytes() const { return tenured_.bytes_in_use(); }
  std::uint64_t tenured_blocks() const { return tenured_.blocks(); }
  std::uint64_t full_collections() const { return full_collections_; }
  // While collecting, frame blocks (objects and the buffers of lists and dicts)
  // of kLargeBlock bytes or a quarter of a chunk, whichever is less, are made
  // apart from the spaces: a collection that reaches one leaves it where it is
  // rather than copy it, one that does not frees it, and a list outgrowing its
  // buffer grows it in place. The end of the tick frees them all. Every block
  // in the spaces is then small next to a chunk, so a copy always fits the
  // chunk a collection is filling or a fresh one.
  static constexpr std::uint64_t kLargeBlock = std::uint64_t{256} << 10;
  std::size_t large_block_count() const { return large_blocks_.size(); }
  // Fill the frame region with a byte pattern at every reset (and, in builds with
  // AddressSanitizer, poison it) so that a stale frame reference fails loudly.
  void set_poison_frames(bool on);
  bool poison_frames() const { return poison_frames_; }
  static constexpr unsigned char kPoisonByte = 0xDB;

  std::uint64_t frame_budget() const { return frame_budget_; }
  void set_frame_budget(std::uint64_t bytes) { frame_budget_ = bytes; }
  std::uint64_t frame_bytes_in_use() const { return frame_in_use_; }
  // Frame allocations refused so far: an answer that failed while this moved
  // failed for want of room, whatever else it says (the engine's reads say
  // nothing more).
  std::uint64_t frame_refusals() const { return frame_refusals_; }
  const Arena& frame_arena() const { return arena_; }
  // Told by the object's flags, as escape tells it: asking the arena walks every
  // chunk, and a long tick has many.
  bool in_frame_region(const Object* object) const { return object->in_frame(); }

  HeapCounters counters;
  // Profiled frames start from zero: the host clears them at each frame start.
  void clear_counters() { counters = HeapCounters{}; }

  std::uint64_t persistent_count() const { return persistent_count_; }
  std::size_t dying_count() const { return dying_.size(); }
  const std::vector<Object*>& immortal_objects() const { return immortals_; }
  // Every persistent object not yet destroyed, for heap checks.
  void collect_persistent(std::vector<Object*>& out) const;

 private:
  struct PersistentLink {
    PersistentLink* prev;
    PersistentLink* next;
  };
  struct EscapeTask {
    Object* source;
    Object* copy;
    std::uint32_t index;
  };
  // An object block zeroed and linked into the persistent list; null on failure.
  // (A frame object's block is bumped in the arena by frame_allocate.)
  void* allocate_persistent(std::uint64_t size);
  // Small persistent blocks freed at the end of a tick, by size in 16-byte steps
  // (link included): a queue of records stored and dropped tick after tick takes
  // them back without the allocator.
  static constexpr std::uint64_t kSpareBlockStep = 16;
  static constexpr unsigned kSpareBlockClasses = 16;
  static constexpr std::size_t kSpareBlocksPerClass = 8192;
  static constexpr unsigned kNoSpareClass = ~0u;
  // The spare class of a persistent block of `size` object bytes, or
  // kNoSpareClass when it is too large to keep.
  static unsigned spare_block_class(std::uint64_t size);
  std::vector<PersistentLink*> spare_blocks_[kSpareBlockClasses];
  void free_spare_blocks();
  // A buffer owned by a list or dict: malloc'd, or in the frame arena.
  void* allocate_buffer(std::uint64_t size, bool persistent);
  inline void* frame_allocate(std::uint64_t size);
  // new_frame_string's block: every field set, the bytes left to the caller.
  StringObj* new_frame_string_space(std::uint64_t length, std::uint32_t code_points);
  // Grows the newest frame buffer in place; false when it is not the newest or
  // there is no room, so that the caller copies it instead.
  bool frame_grow(void* buffer, std::uint64_t old_size, std::uint64_t new_size);
  void free_object_block(Object* object);
  void free_buffers(Object* object);
  template <typename T>
  T* make(ObjectKind kind, std::uint64_t size, bool persistent);
  // make's frame objects, its header set; in line, in heap_frame_tuples.h.
  template <typename T>
  inline T* make_frame(ObjectKind kind, std::uint64_t size);
  void* immortal_block(std::uint64_t size);
  void unpoison_frame_chunks();
  void poison_arena(const Arena& arena);
  void unpoison_arena(const Arena& arena);
  // The copy of a frame object in the space being filled, made on first sight.
  Object* moved_object(Object* object);
  void* collect_allocate(std::uint64_t size);
  bool is_large(std::uint64_t size) const { return size >= large_from_; }
  void* large_allocate(std::uint64_t size);
  // The large block grown to new_size, or null when `block` is not one or
  // cannot grow (it is then unchanged).
  void* large_grow(void* block, std::uint64_t old_size, std::uint64_t new_size);
  // Frees the block when it is a large one; false when it is not.
  bool large_free(void* block, std::uint64_t size);
  // A collection's first sight of a large block keeps it (and counts it as
  // live); `not_large` for a block in the spaces.
  enum class LargeSight : std::uint8_t { not_large, first, again };
  LargeSight large_reached(void* block, std::uint64_t size);
  void free_large_blocks();
  // Appends an entry whose key is known to be absent; the caller has made room.
  static void dict_append(DictObj* dict, Value key, Value value, std::uint64_t hash);
  // dict_rebuild of a persistent dict that has its block: resized in place.
  bool dict_regrow(DictObj* dict, std::uint32_t capacity, std::uint32_t table_size);

  Value escape_child(const Value& v);
  // The general copy: every container once, through the memo and the work list.
  Value escape_walk(const Value& v);
  // The lasting copy of a frame tuple that holds no frame container, or null
  // when it holds one (or there is no memory) and the general copy must walk it.
  TupleObj* escape_flat_tuple(TupleObj* source);
  Value copy_leaf(Object* source);
  Object* start_copy(Object* source);
  void continue_copy(EscapeTask task);

  Arena arena_;
  const ChunkSource* chunks_;  // the host's memory, told of large lasting dicts when it asks to be
  std::uint64_t frame_budget_;
  std::uint64_t frame_in_use_ = 0;
  std::uint64_t frame_refusals_ = 0;
  bool poison_frames_ = false;
  PersistentLink persistent_{&persistent_, &persistent_};
  std::uint64_t persistent_count_ = 0;
  std::vector<Object*> dying_;
  // Bytes of the objects on dying_, counted while collecting (collection_due).
  std::uint64_t dying_bytes_ = 0;
  // While a collection runs with objects on dying_: every persistent object the
  // frame region refers to gets a count and frame_held, so that freeing the
  // dead ones spares them (hold_lasting), and gives both back afterwards.
  bool hold_lasting_ = false;
  std::vector<Object*> held_lasting_;
  void hold_lasting(Object* object);
  void free_dying_unheld();
  std::vector<Object*> immortals_;
  StringObj* characters_[kCharacterStrings] = {};
  // shared_text's open-addressed table, twice kSharedTextLimit slots once used.
  std::vector<StringObj*> shared_;
  // The slot that holds the text's shared string, or the empty one where it would go.
  StringObj** shared_slot(std::string_view text);
  std::uint32_t shared_count_ = 0;
  std::uint32_t shared_lookups_ = 0;  // in the current window
  std::uint32_t shared_hits_ = 0;     // lookups of the window that found their text
  std::uint32_t shared_pause_ = 0;    // pieces still to make without a lookup
  std::vector<EscapeTask> escape_tasks_;
  std::vector<IteratorObj*> spare_iterators_;
  // Blocks a frame list or dict has outgrown, by size class (class k holds
  // blocks of 2^k to 2^(k+1) - 1 bytes): the tick's next buffers take them
  // before new frame memory. Nothing else points into an outgrown block.
  static constexpr unsigned kBufferClasses = 32;
  std::vector<void*> spare_buffers_[kBufferClasses];
  void keep_frame_buffer(void* buffer, std::uint64_t size);
  // The kept iterators, ranges and buffers are of a region that goes away.
  void forget_spares();
  void* reuse_frame_buffer(std::uint64_t size);
  std::vector<RangeObj*> spare_ranges_;
  detail::PointerMap<Object*> escape_memo_;
  // The two spaces of frame collection: the one not in use, made at the first
  // collection, and the copies whose children are still to be moved.
  std::optional<Arena> other_space_;
  std::vector<Object*> moved_unscanned_;
  std::uint64_t collect_step_ = 0;
  std::uint64_t collect_at_ = UINT64_MAX;
  std::uint64_t collections_ = 0;
  // Per large block, the number of the collection that last reached it; 0
  // for one made since.
  std::unordered_map<void*, std::uint64_t> large_blocks_;
  std::uint64_t large_live_ = 0;  // bytes of the large blocks the running collection reached
  TenuredSpace tenured_;
  // The copy of a young string, bytes or tuple in the tenured space, or null
  // when it may not go there (yet).
  Object* tenure(Object* object, std::uint64_t size);
  // The object's copy in the tenured space, marked as reached by the running
  // full collection; null when the space has no memory left.
  Object* tenure_copy(Object* object, std::uint64_t size);
  // A full collection's mark of what a tenured tuple it reached holds.
  void mark_tenured_items(TupleObj* tuple);
  bool full_collection_ = false;  // the running collection marks the tenured space
  std::uint64_t full_collections_ = 0;
  std::uint64_t full_at_ = 0;  // tenured bytes that make the next collection a full one
  std::uint64_t young_copied_ = 0;  // bytes the running collection copied, tenured ones included
  std::uint64_t large_scanned_ = 0;  // bytes of values it looked through in large blocks
  std::uint64_t large_block_;  // the least size of a large block
  std::uint64_t large_from_ = UINT64_MAX;  // large_block_ while collecting, else never
};

inline std::uint32_t Heap::dict_find_text_slot(const DictObj* dict, const StringObj* key, std::uint64_t hash) {
  return dict_probe(dict, hash, [&](const Value& held) {
    // The same string object, told without reading it: most keys are the interned
    // names of the code that stores and reads them.
    if (held.tag == Tag::ref && held.o == key) return true;
    const StringObj* other = as_string(held);
    return other && other->length == key->length && std::memcmp(other->data(), key->data(), key->length) == 0;
  });
}

// The hash of a string, worked out on first use and kept in the record.
inline std::uint64_t string_hash(const StringObj* s) {
  if (s->hash != kStringHashUnknown) return s->hash;
  const std::uint64_t hash = SymbolTable::hash_bytes(std::string_view(s->data(), s->length));
  const_cast<StringObj*>(s)->hash = hash;
  return hash;
}

// Two string records may hold the same text unless both hashes are known and differ.
inline bool string_hashes_may_agree(const StringObj* a, const StringObj* b) {
  return a->hash == kStringHashUnknown || b->hash == kStringHashUnknown || a->hash == b->hash;
}

// Two texts alike: the same record, or the same bytes. The first byte and the
// kept hashes tell most unlike pairs apart (a character against an operator, a
// word against a keyword) without a library call. Always in line: the
// interpreter loop's text comparisons are many, and each is worth no call.
[[gnu::always_inline]] inline bool same_text(const StringObj* a, const StringObj* b) {
  if (a == b) return true;
  if (a->length != b->length) return false;
  if (a->length == 0) return true;
  if (a->data()[0] != b->data()[0] || !string_hashes_may_agree(a, b)) return false;
  return a->length == 1 || std::memcmp(a->data() + 1, b->data() + 1, a->length - 1) == 0;
}

// The bytes of an object's own block, payload included (not its buffers).
std::uint64_t block_size(const Object* object);
// The bytes of the buffers an object owns: a list's items, a dict's entries and table.
std::uint64_t buffers_size(const Object* object);

// Equality of any two values as scripts see it (== on containers compares
// contents; a vec2 equals the 2-tuple of its components).
bool values_equal(const Value& a, const Value& b);
// values_equal for the script's == and ordering: containers that contain
// themselves, compared with other such containers, come back to a pair the
// comparison is already inside, which answers `recursed` rather than an answer.
enum class Equality : std::uint8_t { unequal, equal, recursed };
Equality values_equal_checked(const Value& a, const Value& b);
// hash_value of an int, in line: the same SplitMix64 step that Value::hash applies.
inline std::uint64_t int_key_hash(std::int64_t key) { return mix_hash(static_cast<std::uint64_t>(key)); }

// A tuple's hash folds its items' hashes into this seed with this multiplier.
inline constexpr std::uint64_t kTupleHashSeed = 0x9E3779B97F4A7C15ull;
inline constexpr std::uint64_t kTupleHashPrime = 0x100000001B3ull;

// Two tuples (cells, pairs of ids) told apart item by item while both items
// are ints, in the order the general equality walk takes them; `undecided` at
// the first pair that is not two ints, which the walk must compare.
enum class IntItems : std::uint8_t { equal, unequal, undecided };
inline IntItems compare_int_items(const TupleObj* x, const TupleObj* y) {
  if (x->count != y->count) return IntItems::unequal;
  const Value* p = x->items();
  const Value* q = y->items();
  for (std::uint32_t i = 0; i < x->count; ++i) {
    if (p[i].tag != Tag::integer || q[i].tag != Tag::integer) return IntItems::undecided;
    if (p[i].i != q[i].i) return IntItems::unequal;
  }
  return IntItems::equal;
}

// A tuple of two ints (a grid cell, a pair of ids), or null.
inline const TupleObj* as_int_pair(const Value& v) {
  const TupleObj* t = as_tuple(v);
  if (!t || t->count != 2 || t->items()[0].tag != Tag::integer || t->items()[1].tag != Tag::integer) return nullptr;
  return t;
}
// hash_value of a tuple of two ints, in line.
inline std::uint64_t int_pair_hash(std::int64_t a, std::int64_t b) {
  return (((kTupleHashSeed ^ int_key_hash(a)) * kTupleHashPrime) ^ int_key_hash(b)) * kTupleHashPrime;
}

// Hash consistent with values_equal.
std::uint64_t hash_value_of_other(const Value& v);
inline std::uint64_t hash_value(const Value& v) {
  // A string or an int, the usual keys, without the general path's calls.
  if (const StringObj* s = as_string(v)) return string_hash(s);
  if (v.tag == Tag::integer) return int_key_hash(v.i);
  return hash_value_of_other(v);
}

// The bytes of a str or bytes object; empty for anything else.
std::string_view string_of(const Value& v);
std::span<const unsigned char> bytes_of(const Value& v);

}  // namespace tavlo_script
