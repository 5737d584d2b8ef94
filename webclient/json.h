// The web client's JSON reader: `parse` validates a text once and hands out
// read-only views into it; the accessors read those views in place and never copy
// or allocate. A view lives only as long as the caller's text.
#pragma once

#include <cstdint>

namespace rk {

// Containers nest at most this deep (the outermost at depth 0).
inline constexpr uint32_t kJsonMaxDepth = 64;

struct Json {
  const char* begin = nullptr;  // first byte of the value; null for the empty view (absence)
  const char* end = nullptr;    // one past its last byte

  bool isNull() const;
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  // The first member whose decoded key equals `key`; empty when absent or not an object.
  Json operator[](const char* key) const;
  // A string whose decoded content equals `text` exactly.
  bool is(const char* text) const;
  // Decodes a string into `buffer`; false (with a shortened text that ends on a whole
  // UTF-8 sequence) when it did not fit, or when the view is no string.
  bool str(char* buffer, uint32_t capacity) const;
  double number(double fallback) const;
  int64_t integer(int64_t fallback) const;
  bool boolean(bool fallback) const;
  uint32_t count() const;
};

// The view of the one value that the first `length` bytes hold (white space around
// it allowed), or the empty view when they hold anything else.
Json parse(const char* text, uint32_t length);

// Elements of an array, or members of an object, in order.
struct JsonEach {
  const char* cursor = nullptr;  // next byte to read; null when nothing is left to yield
  const char* end = nullptr;     // the container's closing bracket
  bool isObject = false;

  explicit JsonEach(Json view);
  // The next element into `value`; for objects also the quoted key token into `key`
  // when given. False at the end.
  bool next(Json& value, Json* key = nullptr);
};

}  // namespace rk
