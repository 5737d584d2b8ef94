// Script values that stand for things of the engine: native handles, engine
// vectors and colours seen as numbers, and tile hits.

#include <cmath>
#include <cstring>

#include "script/vm/vm_library.h"

namespace tavlo_script {

// The words go in one after another, so their order affects the hash. The casts to unsigned keep a
// -1 from spreading its sign over the upper 32 bits. Fields compared in HandleKeyEqual and hashed
// here should stay the same.
std::size_t VM::HandleKeyHash::operator()(const NativeRef& key) const {
  std::uint64_t h = mix_hash(static_cast<std::uint32_t>(key.row));
  for (std::int32_t word : {key.a, key.b, key.c, key.d}) h = mix_hash(h ^ static_cast<std::uint32_t>(word));
  return static_cast<std::size_t>(h);
}

bool VM::HandleKeyEqual::operator()(const NativeRef& x, const NativeRef& y) const {
  return x.row == y.row && x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
}

// Cached by all five words, so two different engine things never share a handle.
Value VM::native_handle(std::int32_t row, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  NativeRef key{row, a, b, c, d};
  auto it = native_handles_.find(key);
  if (it != native_handles_.end()) return it->second;
  NativeObj* native = heap_.new_native(0, true);
  // A failed allocation gives an empty Value and is not cached, so a later call tries again.
  if (!native) return Value{};
  native->ref = key;
  Value handle = Value::object(native);
  native_handles_.emplace(key, handle);
  return handle;
}

// The index fills a while that is still negative, and d after that. From row 5 with a = -1, index
// 2 gives a = 2 and d = -1; index 7 on that handle then gives d = 7.
Value VM::native_element(const NativeObj* native, std::int32_t index) {
  NativeRef r = native->ref;
  if (r.a < 0) return native_handle(r.row, index, r.b, r.c, -1);
  return native_handle(r.row, r.a, r.b, r.c, index);
}

bool VM::native_length(const NativeObj* native, int* count) const {
  const NativeRef& r = native->ref;
  if (r.row < 0 || !host) return false;
  const auto& rows = registry_.rows();
  // An element already picked from a channel row, seen by its d not being negative, has no length
  // of its own.
  if (r.d >= 0 && static_cast<std::size_t>(r.row) < rows.size() && rows[r.row].result_receiver == Receiver::channel) {
    return false;
  }
  return host->native_count(r, count);
}

// Tells whether a value is an engine vector or colour and, if out is given, describes its numbers.
// The data pointer leads into the object itself, so writing through it changes the script's value.
bool VM::numeric_block(const Value& value, NumericBlock* out) const {
  auto* engine = static_cast<EngineObj*>(object_of(value, ObjectKind::engine));
  // Entries of engine_types_ can be negative too, so a negative type must be turned away before it
  // could match one of them.
  if (!engine || engine->type < 0) return false;
  struct Shape {
    EngineType type;
    std::uint32_t count;
    bool integer;
    bool colour;
  };
  static const Shape kShapes[] = {
      {vector2, 2, false, false}, {vector2i, 2, true, false}, {vector3, 3, false, false},
      {vector3i, 3, true, false}, {vector4, 4, false, false}, {vector4i, 4, true, false},
      {color, 4, false, true},
  };
  for (const Shape& shape : kShapes) {
    if (engine_types_[shape.type] != engine->type) continue;
    // A damaged value shorter than its type needs is no block at all.
    if (engine->length < shape.count * sizeof(float)) return false;
    if (out) {
      out->data = reinterpret_cast<float*>(engine->data());
      out->count = shape.count;
      out->type = engine->type;
      out->integer = shape.integer;
      out->colour = shape.colour;
    }
    return true;
  }
  return false;
}

// Integer vectors are stored as floats as well, cut toward zero: -1.7 becomes -1.
Value VM::make_numeric_block(std::int32_t type, std::uint32_t count, bool integer, const float* floats) {
  // Keeps the byte size computed below from wrapping in 32 bits.
  if (count > UINT32_MAX / sizeof(float)) return Value{};
  EngineObj* engine = heap_.new_engine_value(type, count * static_cast<std::uint32_t>(sizeof(float)), false);
  if (!engine) return Value{};
  auto* data = reinterpret_cast<float*>(engine->data());
  for (std::uint32_t i = 0; i < count; ++i) data[i] = integer ? std::trunc(floats[i]) : floats[i];
  return Value::object(engine);
}

Value VM::make_tile_hit(std::int32_t row, std::int32_t column, std::int32_t tag) {
  if (engine_types_[tile_hit] < 0) return Value{};
  NativeObj* native = heap_.new_native(0, false);
  if (!native) return Value{};
  // The reference's fields are reused here: its row holds the engine type, a the tile row, c the
  // column and d the tag. Each hit is a new object outside the handle cache.
  native->ref = NativeRef{engine_types_[tile_hit], row, -1, column, tag};
  return Value::object(native);
}

}  // namespace tavlo_script
