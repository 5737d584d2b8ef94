#pragma once
// The one value type of the Tavlo Script VM: a tag and an 8-byte payload.
// Small values live inline; everything else is a reference to a heap object.

#include <cstdint>

namespace tavlo_script {

struct Object;

enum class Tag : std::uint8_t {
  nil = 0,
  boolean = 1,
  integer = 2,
  number = 3,
  vec2 = 4,
  entity = 5,
  ref = 6,
};

struct Vec2 {
  float x;
  float y;
};

struct EntityId {
  std::uint32_t index;
  std::uint32_t generation;
};

struct Value {
  Tag tag = Tag::nil;
  union {
    std::uint64_t bits;
    bool b;
    std::int64_t i;
    double f;
    Vec2 v;
    EntityId e;
    Object* o;
  };

  constexpr Value() : bits(0) {}

  static constexpr Value boolean(bool value) {
    Value r;
    r.tag = Tag::boolean;
    r.bits = value ? 1 : 0;
    return r;
  }
  static constexpr Value integer(long long value) {
    Value r;
    r.tag = Tag::integer;
    r.i = value;
    return r;
  }
  static constexpr Value number(double value) {
    Value r;
    r.tag = Tag::number;
    r.f = value;
    return r;
  }
  static Value from_float32(float value);
  static constexpr Value vec2(float x, float y) {
    Value r;
    r.tag = Tag::vec2;
    r.v = Vec2{x, y};
    return r;
  }
  static constexpr Value vec2(Vec2 value) { return vec2(value.x, value.y); }
  static constexpr Value entity(EntityId id) {
    Value r;
    r.tag = Tag::entity;
    r.bits = static_cast<std::uint64_t>(id.index) | (static_cast<std::uint64_t>(id.generation) << 32);
    return r;
  }
  static constexpr Value entity(unsigned index, unsigned generation) {
    return entity(EntityId{index, generation});
  }
  static constexpr Value object(Object* object) {
    Value r;
    r.tag = Tag::ref;
    r.o = object;
    return r;
  }

  constexpr bool is_nil() const { return tag == Tag::nil; }
  constexpr bool is_bool() const { return tag == Tag::boolean; }
  constexpr bool is_int() const { return tag == Tag::integer; }
  constexpr bool is_float() const { return tag == Tag::number; }
  constexpr bool is_vec2() const { return tag == Tag::vec2; }
  constexpr bool is_entity() const { return tag == Tag::entity; }
  constexpr bool is_ref() const { return tag == Tag::ref; }
  // bool, int or float: the tags numeric_compare accepts.
  constexpr bool is_numeric() const {
    return tag == Tag::boolean || tag == Tag::integer || tag == Tag::number;
  }
  // nil, or the null entity (index 0).
  constexpr bool is_none_like() const {
    return tag == Tag::nil || (tag == Tag::entity && e.index == 0);
  }

  double as_number() const;
  bool is_truthy() const;
  bool equals(const Value& other) const;
  bool identical(const Value& other) const;
  std::uint64_t hash() const;
};

static_assert(sizeof(Value) == 16, "a Value is a tag and an 8-byte payload");

// -1 (a < b), 0 (equal), 1 (a > b) or 2 (unordered: a NaN took part).
// Both operands must be bool, int or float.
int numeric_compare(const Value& a, const Value& b);

const char* tag_name(Tag tag);

// The shortest decimal (at most nine significant digits) that converts back to
// the same float32, as a double: 0.1f widens to 0.1.
double widen_float32(float value);
// A double rounded to 32 bits. A finite value past the float range becomes an
// infinity of its sign, where the plain conversion would be undefined.
float to_float32(double value);

// SplitMix64 finaliser of z + 0x9E3779B97F4A7C15; shared by every hash of values,
// and in line, since a dict probed by int keys hashes every key it is asked.
inline std::uint64_t mix_hash(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z ^= z >> 30;
  z *= 0xBF58476D1CE4E5B9ull;
  z ^= z >> 27;
  z *= 0x94D049BB133111EBull;
  z ^= z >> 31;
  return z;
}
// Hash of a double consistent with the hash of an equal integer.
std::uint64_t hash_double(double d);

}  // namespace tavlo_script
