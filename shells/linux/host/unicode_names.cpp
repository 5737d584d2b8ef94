// utf8proc does the normalising and knows the categories.
#include "shells/linux/host/unicode_names.h"

#include <utf8proc.h>

#include <cstdlib>

namespace tavlo_host {

// Cleans names for ordering and for storage, scalar by scalar, with no state between calls.
// Normalising hands the whole text to utf8proc and copies the buffer it allocates, while the other
// two functions share one loop: decode a scalar at the current byte, append a result, advance by
// the decoded length. Malformed input never stops that loop, because a failed decode consumes a
// single byte.
std::string normalizedName(std::string_view text) {
  utf8proc_uint8_t* normal = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &normal, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // A negative length is an error code; no buffer was handed over, so there is nothing to free.
  if (length < 0) return std::string(text);
  std::string out(reinterpret_cast<const char*>(normal), static_cast<std::size_t>(length));
  std::free(normal);
  return out;
}

static bool isAlphanumeric(utf8proc_int32_t scalar) {
  switch (utf8proc_category(scalar)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

std::string keepAlphanumerics(std::string_view text, std::string_view kept, char replacement) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    utf8proc_int32_t scalar = -1;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                         static_cast<utf8proc_ssize_t>(text.size() - at), &scalar);
    // Stepping one byte rather than giving up lets decoding pick up again at the next valid
    // sequence.
    if (length <= 0) {
      out += replacement;
      ++at;
      continue;
    }
    // The range check must come before the cast: U+202D cut down to a char would be 0x2D, "-", and
    // pass as a kept character.
    const bool keptAscii = scalar < 0x80 && kept.find(static_cast<char>(scalar)) != std::string_view::npos;
    if (keptAscii || isAlphanumeric(scalar)) {
      out.append(text.substr(at, static_cast<std::size_t>(length)));
    } else {
      out += replacement;
    }
    at += static_cast<std::size_t>(length);
  }
  return out;
}

std::string lowerCasedName(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    utf8proc_int32_t scalar = -1;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                         static_cast<utf8proc_ssize_t>(text.size() - at), &scalar);
    if (length <= 0) {
      out += text[at];
      ++at;
      continue;
    }
    // Four bytes hold the longest UTF-8 form. The lower case may take another number of bytes than
    // the original, so reading advances by length and not by written.
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_tolower(scalar), encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
    at += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace tavlo_host
