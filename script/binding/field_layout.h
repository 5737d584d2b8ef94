#pragma once
// How script component fields lie in a row: the bytes each engine value type
// takes and the field record that names one field.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/component_store.h"
#include "engine/utf8_cut.h"
#include "script/binding/engine_host.h"
#include "script/front/module.h"
#include "script/vm/object.h"

namespace tavlo_script {

inline std::uint32_t field_size(TvValueType type) { return tvFieldSize(type); }

// Bytes of a Color value: four floats.
inline constexpr std::uint32_t kColorBytes = 4 * sizeof(float);

// The engine type of a declared field; false for the types a row cannot hold
// (vectors, colours, lists, dicts).
inline bool engine_field_type(FieldType type, TvValueType* out) {
  switch (type) {
    case FieldType::integer: *out = TvValueType::Int; return true;
    case FieldType::number: *out = TvValueType::Float; return true;
    case FieldType::boolean: *out = TvValueType::Bool; return true;
    case FieldType::string: *out = TvValueType::Str; return true;
    case FieldType::entity: *out = TvValueType::Entity; return true;
    default: return false;
  }
}

// The text of a NUL-terminated field of `capacity` bytes (all of them when there is no NUL).
inline std::string_view stored_text(const void* bytes, std::size_t capacity) {
  const char* text = static_cast<const char*>(bytes);
  return std::string_view(text, static_cast<std::size_t>(std::find(text, text + capacity, '\0') - text));
}

// The text of a str value; empty for every other value.
inline std::string_view string_text(const Value& value) {
  const StringObj* string = as_string(value);
  return string ? std::string_view(string->data(), string->length) : std::string_view();
}

inline TvSchemaField make_field_record(std::string_view name, TvValueType type, std::uint32_t offset) {
  return tvFieldRecord(name, type, offset);
}

}  // namespace tavlo_script
