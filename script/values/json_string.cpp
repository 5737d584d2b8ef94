// Writing a text as a JSON string literal.
#include "script/values/json_string.h"

#include "script/values/utf8_form.h"

namespace tavlo_script {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Appends to `out` and keeps what it already holds, so callers can build a larger JSON text piece
// by piece.
void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= kFirstNonAscii) {
      const std::size_t length = well_formed_utf8_length(text, i);
      // Skipping just one byte lets decoding resume at the very next one, so two stray bytes give
      // two replacement characters and valid text after them survives.
      if (length == 0) {
        out += kReplacementCharacter;
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < kFirstPrintable) {
          out += "\\u00";
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 0xF];
        } else {
          out += static_cast<char>(byte);
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace tavlo_script
