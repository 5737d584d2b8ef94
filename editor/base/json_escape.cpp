// Escapes of single bytes in JSON strings.
#include "editor/base/json_escape.h"

namespace tvu {

const char* jsonEscapeOf(unsigned char byte, JsonEscapeStyle style, char scratch[8]) {
  static const char kHex[] = "0123456789abcdef";
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
  }
  if (style == JsonEscapeStyle::Platform) {
    if (byte == 0x08) return "\\b";
    if (byte == 0x0C) return "\\f";
    if (byte == '/') return "\\/";
  }
  if (byte >= 0x20) return nullptr;
  scratch[0] = '\\';
  scratch[1] = 'u';
  scratch[2] = '0';
  scratch[3] = '0';
  scratch[4] = kHex[byte >> 4];
  scratch[5] = kHex[byte & 0xF];
  scratch[6] = '\0';
  return scratch;
}

}  // namespace tvu
