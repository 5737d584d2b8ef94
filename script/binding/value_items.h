#pragma once
// The items of lists, tuples and number buffers, read in place: the one reading
// of "a sequence" and of a buffer's items that the conversions and the natives share.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "script/bridge/native_call.h"
#include "script/vm/object.h"
#include "script/values/value.h"
#include "script/vm/vm.h"

namespace tavlo_script {

// Positional argument `index` of a call; nil when the call has fewer.
inline Value argument_at(const NativeArgs& args, std::uint32_t index) {
  return index < args.positional_count ? args.positional[index] : Value{};
}

// Positional argument `index` as a number narrowed to a float; 0 when it is missing.
inline float float_at(const NativeArgs& args, std::uint32_t index) {
  return static_cast<float>(argument_at(args, index).as_number());
}

// The items of a list or tuple; false for every other value.
inline bool sequence_items(const Value& value, const Value** items, std::uint32_t* count) {
  if (const ListObj* list = as_list(value)) {
    *items = list->items;
    *count = list->length;
    return true;
  }
  if (const TupleObj* tuple = as_tuple(value)) {
    *items = tuple->items();
    *count = tuple->count;
    return true;
  }
  return false;
}

// Bytes of a FloatBuffer or IntBuffer value's count and capacity words, and of one item.
inline constexpr std::uint64_t kBufferHeaderBytes = 8;
inline constexpr std::uint64_t kBufferItemBytes = 4;

// The items of a FloatBuffer or IntBuffer value as raw 4-byte words; false for any
// other value. A damaged buffer gives only the items its bytes hold.
inline bool buffer_words(const VM& vm, VM::EngineType type, const Value& value, const unsigned char** words,
                         std::uint32_t* count) {
  const auto* engine = static_cast<const EngineObj*>(object_of(value, ObjectKind::engine));
  if (!engine || engine->type < 0 || engine->type != vm.engine_type(type)) return false;
  if (engine->length < kBufferHeaderBytes) {
    *count = 0;
    return true;
  }
  std::uint32_t stored = 0;
  std::memcpy(&stored, engine->data(), sizeof stored);
  const std::uint64_t room = (engine->length - kBufferHeaderBytes) / kBufferItemBytes;
  *count = static_cast<std::uint32_t>(std::min<std::uint64_t>(stored, room));
  *words = engine->data() + kBufferHeaderBytes;
  return true;
}

}  // namespace tavlo_script
