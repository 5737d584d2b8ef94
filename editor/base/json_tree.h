// The strict JSON reader of the editor core: one pass from text into a tree of
// JsonValue nodes that live in an Arena, with a few typed accessors. Any fault
// gives null; callers fall back to their defaults.
#pragma once

#include <cstdint>

#include "editor/base/arena.h"
#include "editor/base/json_type.h"

namespace tvu {

// Containers may nest so that values sit at depths 0 (the root) to 64.
inline constexpr uint32_t kJsonTreeMaxDepth = 64;

struct JsonValue {
  JsonType type;
  uint8_t boolean;     // 1 true, 0 false (Boolean)
  uint32_t count;      // elements or members (Array, Object)
  double number;       // (Number)
  const char* text;    // decoded, NUL-terminated (String)
  uint32_t length;     // decoded bytes of `text`; more than strlen when it held U+0000 (String)
  const char* name;    // the member's key; null for array elements and the root
  JsonValue* first;    // first element or member, null when empty
  JsonValue* next;     // following element or member of the same container

  // First member whose name equals the key; null when absent or not an object.
  const JsonValue* get(const char* key) const;
  // Element at a 0-based index; null when out of range or not an array.
  const JsonValue* at(uint32_t index) const;
  double num(const char* key, double fallback) const;
  bool flag(const char* key, bool fallback) const;
  const char* str(const char* key, const char* fallback) const;
};

// The root of one complete JSON document, or null when the text is null or is
// anything else. What was allocated stays in the arena until its reset.
JsonValue* jsonParse(const char* text, uint32_t length, Arena* arena);

}  // namespace tvu
