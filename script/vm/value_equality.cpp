// Equality and hashing of any script value, including the contents of objects.
// Nested containers are walked with an explicit work list, so a deeply nested
// value cannot overflow the native stack; containers that contain themselves
// compare equal where their shapes agree instead of walking forever.

#include <cstring>
#include <span>
#include <unordered_set>

#include "script/front/symbol_table.h"
#include "script/vm/dict_int_keys.h"
#include "script/vm/heap.h"
#include "script/vm/library.h"
#include "script/vm/walk_stack.h"

namespace tavlo_script {

namespace {

constexpr std::uint64_t kTupleSeed = kTupleHashSeed;
constexpr std::uint64_t kFnvPrime = kTupleHashPrime;

// Beyond this depth the walk starts remembering the pairs it is inside, which is
// the only way a comparison can come back to a pair it has not finished.
constexpr std::size_t kCycleCheckDepth = 64;

enum class Shallow { equal, unequal, descend };

bool same_bytes(const void* a, const void* b, std::uint64_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

bool vec2_equals_tuple(Vec2 v, const TupleObj* t) {
  return t->count == 2 && t->items()[0].equals(Value::number(v.x)) && t->items()[1].equals(Value::number(v.y));
}

// Ranges are equal when they hold the same numbers, however they were written:
// range(0) == range(5, 5) and range(0, 3, 2) == range(0, 4, 2). All ranges hash
// alike, so this cannot split a dict key from its equal.
bool same_numbers(const RangeObj& a, const RangeObj& b) {
  const std::uint64_t n = detail::range_length(a);
  if (n != detail::range_length(b)) return false;
  return n == 0 || (a.start == b.start && (n == 1 || a.step == b.step));
}

// Decides what it can without looking inside containers.
Shallow compare_shallow(const Value& a, const Value& b) {
  if (a.is_vec2() && as_tuple(b)) return vec2_equals_tuple(a.v, as_tuple(b)) ? Shallow::equal : Shallow::unequal;
  if (b.is_vec2() && as_tuple(a)) return vec2_equals_tuple(b.v, as_tuple(a)) ? Shallow::equal : Shallow::unequal;
  Object* x = object_of(a);
  Object* y = object_of(b);
  if (!x || !y) return a.equals(b) ? Shallow::equal : Shallow::unequal;
  if (x == y) return Shallow::equal;
  if (x->kind != y->kind) return Shallow::unequal;
  switch (x->kind) {
    case ObjectKind::string: {
      auto* s = static_cast<StringObj*>(x);
      auto* t = static_cast<StringObj*>(y);
      return s->length == t->length && string_hashes_may_agree(s, t) && same_bytes(s->data(), t->data(), s->length)
                 ? Shallow::equal
                 : Shallow::unequal;
    }
    case ObjectKind::bytes: {
      auto* s = static_cast<BytesObj*>(x);
      auto* t = static_cast<BytesObj*>(y);
      return s->length == t->length && same_bytes(s->data(), t->data(), s->length) ? Shallow::equal
                                                                                    : Shallow::unequal;
    }
    case ObjectKind::engine: {
      auto* s = static_cast<EngineObj*>(x);
      auto* t = static_cast<EngineObj*>(y);
      return s->type == t->type && s->length == t->length && same_bytes(s->data(), t->data(), s->length)
                 ? Shallow::equal
                 : Shallow::unequal;
    }
    case ObjectKind::list: {
      std::uint32_t n = static_cast<ListObj*>(x)->length;
      if (n != static_cast<ListObj*>(y)->length) return Shallow::unequal;
      return n == 0 ? Shallow::equal : Shallow::descend;
    }
    case ObjectKind::tuple:
      switch (compare_int_items(static_cast<TupleObj*>(x), static_cast<TupleObj*>(y))) {
        case IntItems::equal: return Shallow::equal;
        case IntItems::unequal: return Shallow::unequal;
        case IntItems::undecided: return Shallow::descend;
      }
      return Shallow::descend;
    case ObjectKind::dict: {
      auto* s = static_cast<DictObj*>(x);
      auto* t = static_cast<DictObj*>(y);
      if (s->is_set() != t->is_set() || s->live != t->live) return Shallow::unequal;
      return s->live == 0 ? Shallow::equal : Shallow::descend;
    }
    case ObjectKind::range:
      return same_numbers(*static_cast<RangeObj*>(x), *static_cast<RangeObj*>(y)) ? Shallow::equal : Shallow::unequal;
    default: return Shallow::unequal;  // other kinds are equal only to themselves
  }
}

struct PairHash {
  std::size_t operator()(const std::pair<const Object*, const Object*>& p) const {
    return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
  }
};

class EqualityWalk {
 public:
  // With report_cycles, coming back to a pair the walk is inside stops it and
  // sets recursed() instead of assuming the pair equal.
  explicit EqualityWalk(bool report_cycles = false) : report_cycles_(report_cycles) {}

  bool recursed() const { return recursed_; }

  bool run(Object* a, Object* b) {
    enter(a, b);
    while (!stack_.empty()) {
      if (recursed_) return false;
      Frame& f = stack_.top();
      Value x, y;
      if (!next_pair(f, &x, &y)) {
        if (f.remembered) inside_.erase({f.a, f.b});
        stack_.pop();
        if (failed_) return false;
        continue;
      }
      switch (compare_shallow(x, y)) {
        case Shallow::equal: break;
        case Shallow::unequal: return false;
        case Shallow::descend: enter(x.o, y.o); break;
      }
    }
    return true;
  }

 private:
  struct Frame {
    Object* a;
    Object* b;
    std::uint32_t index;
    bool remembered;
  };

  void enter(Object* a, Object* b) {
    bool remember = stack_.size() >= kCycleCheckDepth;
    if (remember && !inside_.insert({a, b}).second) {
      recursed_ = report_cycles_;
      return;  // already inside: assume equal unless reporting
    }
    stack_.push(Frame{a, b, 0, remember});
  }

  // The next pair of values to compare in the frame, or false when it is done.
  bool next_pair(Frame& f, Value* x, Value* y) {
    switch (f.a->kind) {
      case ObjectKind::list: {
        auto* s = static_cast<ListObj*>(f.a);
        auto* t = static_cast<ListObj*>(f.b);
        if (f.index >= s->length || f.index >= t->length) return false;
        *x = s->items[f.index];
        *y = t->items[f.index];
        ++f.index;
        return true;
      }
      case ObjectKind::tuple: {
        auto* s = static_cast<TupleObj*>(f.a);
        if (f.index >= s->count) return false;
        *x = s->items()[f.index];
        *y = static_cast<TupleObj*>(f.b)->items()[f.index];
        ++f.index;
        return true;
      }
      case ObjectKind::dict: {
        auto* s = static_cast<DictObj*>(f.a);
        auto* t = static_cast<DictObj*>(f.b);
        while (f.index < s->used) {
          const DictEntry& entry = s->entries[f.index++];
          if (entry.state != 1) continue;
          std::uint32_t slot = Heap::dict_find_slot(t, entry.key, entry.hash);
          if (slot == kDictNoSlot) {
            failed_ = true;
            return false;
          }
          if (s->is_set()) continue;
          *x = entry.value;
          *y = dict_entry_at(t, slot).value;
          return true;
        }
        return false;
      }
      default: return false;
    }
  }

  detail::WalkStack<Frame> stack_;
  std::unordered_set<std::pair<const Object*, const Object*>, PairHash> inside_;
  bool failed_ = false;
  bool report_cycles_;
  bool recursed_ = false;
};

std::uint64_t fnv_bytes(const unsigned char* data, std::uint32_t length) {
  return SymbolTable::hash_bytes(std::string_view(reinterpret_cast<const char*>(data), length));
}

// The hash of anything but a tuple, whose elements need the walk.
std::uint64_t hash_leaf(const Value& v) {
  if (v.is_vec2()) {
    std::uint64_t h1 = Value::number(v.v.x).hash();
    std::uint64_t h2 = Value::number(v.v.y).hash();
    return ((h1 ^ kTupleSeed) * kFnvPrime ^ h2) * kFnvPrime;
  }
  Object* o = object_of(v);
  if (o && o->kind == ObjectKind::string) return string_hash(static_cast<StringObj*>(o));
  if (o && o->kind == ObjectKind::bytes) {
    auto* b = static_cast<BytesObj*>(o);
    return fnv_bytes(b->data(), b->length);
  }
  return v.hash();
}

// The hash of a tuple that holds tuples, walked without recursion. Apart from
// hash_value_of_other, whose keys (ints, flat tuples) then need none of its
// stack.
[[gnu::noinline]] std::uint64_t hash_nested_tuple(const TupleObj* root) {
  struct Frame {
    const TupleObj* tuple;
    std::uint32_t index;
    std::uint64_t hash;
  };
  detail::WalkStack<Frame> stack;
  stack.push(Frame{root, 0, kTupleSeed});
  for (;;) {
    Frame& f = stack.top();
    if (f.index < f.tuple->count) {
      const Value& item = f.tuple->items()[f.index++];
      if (const TupleObj* inner = as_tuple(item)) {
        stack.push(Frame{inner, 0, kTupleSeed});
      } else {
        f.hash = (f.hash ^ hash_leaf(item)) * kFnvPrime;
      }
      continue;
    }
    std::uint64_t done = f.hash;
    stack.pop();
    if (stack.empty()) return done;
    Frame& parent = stack.top();
    parent.hash = (parent.hash ^ done) * kFnvPrime;
  }
}

}  // namespace

bool values_equal(const Value& a, const Value& b) {
  switch (compare_shallow(a, b)) {
    case Shallow::equal: return true;
    case Shallow::unequal: return false;
    case Shallow::descend: break;
  }
  EqualityWalk walk;
  return walk.run(a.o, b.o);
}

Equality values_equal_checked(const Value& a, const Value& b) {
  switch (compare_shallow(a, b)) {
    case Shallow::equal: return Equality::equal;
    case Shallow::unequal: return Equality::unequal;
    case Shallow::descend: break;
  }
  EqualityWalk walk(true);
  bool equal = walk.run(a.o, b.o);
  if (walk.recursed()) return Equality::recursed;
  return equal ? Equality::equal : Equality::unequal;
}

std::uint64_t hash_value_of_other(const Value& v) {
  // An int, the usual key, without the calls of the general path.
  if (v.tag == Tag::integer) return int_key_hash(v.i);
  if (const TupleObj* pair = as_int_pair(v)) return int_pair_hash(pair->items()[0].i, pair->items()[1].i);
  const TupleObj* root = as_tuple(v);
  if (!root) return hash_leaf(v);
  // A flat tuple, the usual key (a grid cell, a pair of ids), without the walk.
  std::uint64_t flat = kTupleSeed;
  for (const Value& item : std::span<const Value>(root->items(), root->count)) {
    if (item.tag == Tag::integer) {
      flat = (flat ^ int_key_hash(item.i)) * kFnvPrime;
    } else if (as_tuple(item)) {
      return hash_nested_tuple(root);
    } else {
      flat = (flat ^ hash_leaf(item)) * kFnvPrime;
    }
  }
  return flat;
}

}  // namespace tavlo_script
