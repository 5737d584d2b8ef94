// The JSON writer over a fixed buffer.
#include "webclient/json_writer.h"

#include "editor/base/json_escape.h"
#include "webclient/json.h"
#include "webclient/text.h"

namespace rk {
namespace {
// Builds JSON text in a fixed buffer, placing commas by one flag. Values and opening brackets call
// `separate` first, which writes a comma if something precedes them at this level; opening
// brackets and `key` clear the flag, closing brackets set it. The text goes through `put`, so a
// caller need only check `failed` once, at the end.
constexpr uint32_t kIntegerScratch = 26;
}  // namespace

void JsonWriter::init(char* bytes, uint32_t room) {
  buffer = bytes;
  capacity = room;
  length = 0;
  failed = room == 0;
  needComma = false;
  if (room > 0) buffer[0] = '\0';
}

void JsonWriter::put(const char* bytes, uint32_t n) {
  if (failed) return;
  // Equality fails too, to leave room for the terminator: with capacity 8 and length 5, two bytes
  // fit and three don't.
  if (uint64_t{length} + n >= capacity) {
    failed = true;
    return;
  }
  for (uint32_t i = 0; i < n; ++i) buffer[length + i] = bytes[i];
  length += n;
  buffer[length] = '\0';
}

void JsonWriter::separate() {
  if (needComma) put(",", 1);
  needComma = true;
}

void JsonWriter::beginObject() {
  separate();
  put("{", 1);
  needComma = false;
}

void JsonWriter::beginArray() {
  separate();
  put("[", 1);
  needComma = false;
}

void JsonWriter::endObject() {
  put("}", 1);
  needComma = true;
}

void JsonWriter::endArray() {
  put("]", 1);
  needComma = true;
}

void JsonWriter::key(const char* name) {
  string(name);
  put(":", 1);
  // The value belongs to this key, so no comma may come between them.
  needComma = false;
}

void JsonWriter::string(const char* text) {
  separate();
  tvu::writeJsonQuoted(text ? text : "", rk::length(text), tvu::JsonEscapeStyle::Compact,
                       [this](const char* bytes, uint64_t n) { put(bytes, static_cast<uint32_t>(n)); });
}

void JsonWriter::integer(int64_t value) {
  char digits[kIntegerScratch] = "";
  appendInt(digits, kIntegerScratch, value);
  separate();
  put(digits, rk::length(digits));
}

void JsonWriter::boolean(bool value) {
  separate();
  if (value) {
    put("true", 4);
  } else {
    put("false", 5);
  }
}

void JsonWriter::null() {
  separate();
  put("null", 4);
}

void JsonWriter::raw(const char* json) {
  const uint32_t n = rk::length(json);
  // Checked before `separate`, so a refused text leaves no stray comma.
  if (!parse(json, n).begin) {
    failed = true;
    return;
  }
  separate();
  put(json, n);
}

}  // namespace rk
