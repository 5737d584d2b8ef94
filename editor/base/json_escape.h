// The string escape tables of the JSON writers: the compact form (both compact
// writers) and the platform form (foundationJson), which differ only in a few bytes.
#pragma once

#include <cstdint>

namespace tvu {

enum class JsonEscapeStyle : uint8_t { Compact, Platform };

// The escape text of one byte, or null when the byte is written as it is.
// `scratch` holds "\u%04x" forms.
const char* jsonEscapeOf(unsigned char byte, JsonEscapeStyle style, char scratch[8]);

// Calls out(bytes, length) for each run of the quoted form of a text, quotes included.
template <typename Out>
void writeJsonQuoted(const char* text, uint64_t length, JsonEscapeStyle style, Out&& out) {
  char scratch[8];
  out("\"", 1);
  uint64_t runStart = 0;
  for (uint64_t i = 0; i < length; ++i) {
    const char* escape = jsonEscapeOf(static_cast<unsigned char>(text[i]), style, scratch);
    if (!escape) continue;
    if (i > runStart) out(text + runStart, i - runStart);
    uint64_t n = 0;
    while (escape[n]) ++n;
    out(escape, n);
    runStart = i + 1;
  }
  if (length > runStart) out(text + runStart, length - runStart);
  out("\"", 1);
}

}  // namespace tvu
