// The web client's JSON writer: appends to a caller's buffer and, instead of
// failing part-way, records overflow in `failed` and ignores every later write.
// It keeps no stack of open containers: callers pair begin and end themselves.
#pragma once

#include <cstdint>

namespace rk {

struct JsonWriter {
  char* buffer = nullptr;
  uint32_t capacity = 0;  // bytes of `buffer`, terminator included
  uint32_t length = 0;    // bytes written, terminator excluded
  bool failed = false;    // something did not fit (or `raw` was given no JSON); sticky
  bool needComma = false; // a value was written at the current level

  void init(char* buffer, uint32_t capacity);
  // Appends all `n` bytes or, when they do not fit before the terminator, none.
  void put(const char* bytes, uint32_t n);
  void separate();
  void beginObject();
  void beginArray();
  void endObject();
  void endArray();
  void key(const char* name);
  void string(const char* text);
  void integer(int64_t value);
  void boolean(bool value);
  void null();
  // A complete JSON text, unchanged; `failed` when it does not parse.
  void raw(const char* json);
};

}  // namespace rk
