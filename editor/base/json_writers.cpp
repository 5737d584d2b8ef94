// The compact writers of the strict JSON family.
#include "editor/base/json_writers.h"

#include <cmath>
#include <cstring>

#include "editor/base/json_escape.h"
#include "editor/base/number_text.h"

namespace tvu {
namespace {
// Appends JSON pieces to a caller's byte array. Nothing tracks nesting: the caller writes braces
// and array commas through jsonRaw and tells jsonKey whether a member is the first. Pieces go
// through appendBytes, which checks the length before narrowing it to 32 bits.
constexpr int kCompactPrecision = 6;

void appendBytes(Array<char>& out, const char* bytes, uint64_t n) {
  if (n > UINT32_MAX) allocationFailed("text builder beyond 4294967295 bytes");
  out.append(bytes, static_cast<uint32_t>(n));
}
}  // namespace

void jsonRaw(Array<char>& out, const char* text) {
  if (text) appendBytes(out, text, std::strlen(text));
}

void jsonString(Array<char>& out, const char* text) {
  writeJsonQuoted(text ? text : "", text ? std::strlen(text) : 0, JsonEscapeStyle::Compact,
                  [&](const char* bytes, uint64_t n) { appendBytes(out, bytes, n); });
}

void jsonNumber(Array<char>& out, double value) {
  if (!std::isfinite(value)) {
    appendBytes(out, "null", 4);
    return;
  }
  const NumberText t = formatGeneral(value, kCompactPrecision);
  appendBytes(out, t.bytes, t.length);
}

void jsonKey(Array<char>& out, const char* key, bool first) {
  if (!first) out.push(',');
  jsonString(out, key);
  out.push(':');
}

void jsonEnd(Array<char>& out) {
  // Makes room for a terminator that is not counted, so the length stays that of the text and a
  // later append writes over the NUL.
  out.reserve(uint64_t{out.count} + 1);
  out.data[out.count] = '\0';
}

}  // namespace tvu
