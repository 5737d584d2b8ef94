// Formatting localised texts with named arguments into a caller's buffer.
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/base/number_text.h"

namespace tvu {
namespace {

// Counts every byte of the result and stores it only while one byte stays free for the NUL.
struct BoundedOutput {
  char* out;
  uint32_t capacity;
  uint32_t length = 0;

  void put(char c) {
    if (uint64_t{length} + 1 < capacity) out[length] = c;
    ++length;
  }
  void put(const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) put(bytes[i]);
  }

  // Ends the text; a UTF-8 sequence cut by the limit is removed whole. The walk
  // back never goes before the first byte: stray continuation bytes there stay.
  void finish() {
    if (capacity == 0) return;
    if (length < capacity) {
      out[length] = '\0';
      return;
    }
    const uint32_t end = capacity - 1;
    if (end == 0) {
      out[0] = '\0';
      return;
    }
    uint32_t lead = end - 1;
    while (lead > 0 && (static_cast<unsigned char>(out[lead]) & 0xC0) == 0x80) --lead;
    const auto first = static_cast<unsigned char>(out[lead]);
    if ((first & 0xC0) == 0x80) {
      out[end] = '\0';
      return;
    }
    const uint32_t announced = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    out[lead + announced <= end ? end : lead] = '\0';
  }
};

const L10nArg* findArgument(const char* name, size_t length, const L10nArg* arguments, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const char* n = arguments[i].name;
    if (n && std::strlen(n) == length && std::memcmp(n, name, length) == 0) return &arguments[i];
  }
  return nullptr;
}

}  // namespace

uint32_t l10nFormat(char* out, uint32_t capacity, const char* format, const L10nArg* arguments, uint32_t count) {
  BoundedOutput o{out, capacity};
  const char* p = format ? format : "";
  while (*p) {
    if ((p[0] == '{' && p[1] == '{') || (p[0] == '}' && p[1] == '}')) {
      o.put(p[0]);
      p += 2;
      continue;
    }
    if (p[0] == '{' && count > 0 && arguments) {
      const char* close = std::strchr(p + 1, '}');
      const L10nArg* argument = close ? findArgument(p + 1, static_cast<size_t>(close - p - 1), arguments, count) : nullptr;
      if (argument) {
        if (argument->isInteger) {
          o.put(formatInteger(argument->integer).bytes, formatInteger(argument->integer).length);
        } else if (argument->text) {
          o.put(argument->text, std::strlen(argument->text));
        }
        p = close + 1;
        continue;
      }
    }
    o.put(*p++);
  }
  o.finish();
  return o.length;
}

}  // namespace tvu
