#pragma once
// What the storage, struct and networking natives share: their arguments, the
// bytes they read from script values and the values they make in the VM's frame
// region. A value that cannot be made fails the call with kFrameBudgetExhausted.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/binding/field_layout.h"
#include "script/bridge/native_call.h"
#include "script/vm/heap.h"
#include "script/vm/object.h"
#include "script/values/value.h"

namespace tavlo_script {

// The positional argument, or null when there are fewer.
inline const Value* positional_argument(const NativeArgs& args, std::uint32_t index) {
  return index < args.positional_count ? &args.positional[index] : nullptr;
}

// The bytes of a bytes value; otherwise the text of a str value (empty for anything else).
inline std::string_view data_bytes(const Value& value) {
  if (const auto* bytes = static_cast<const BytesObj*>(object_of(value, ObjectKind::bytes))) {
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->length);
  }
  return string_text(value);
}

inline bool frame_failed(std::string* error) {
  *error = kFrameBudgetExhausted;
  return false;
}

inline bool frame_string(Heap& heap, std::string_view text, Value* out, std::string* error) {
  StringObj* string = heap.new_frame_text(text);
  if (!string) return frame_failed(error);
  *out = Value::object(string);
  return true;
}

inline bool frame_bytes(Heap& heap, const void* data, std::uint32_t length, Value* out, std::string* error) {
  BytesObj* bytes = heap.new_bytes(data, length, false);
  if (!bytes) return frame_failed(error);
  *out = Value::object(bytes);
  return true;
}

}  // namespace tavlo_script
