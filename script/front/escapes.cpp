/*
 * Decodes backslash escapes one at a time and appends the result to the caller's string. The
 * return value tells the caller how far to advance and whether the escape was faulty;
 * append_unescaped uses only the advance and drops the problem.
 */
#include "script/front/escapes.h"

#include "script/values/utf8_form.h"

namespace tavlo_script {

int hex_digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Escape decode_escape(std::string_view text, std::size_t at, std::string& out) {
  const auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  const unsigned char e = byte(at + 1);
  switch (e) {
    // A backslash at the end of a line joins it to the next: both bytes are taken and nothing is
    // appended.
    case '\n': return Escape{2};
    case '\\': case '\'': case '"': out.push_back(static_cast<char>(e)); return Escape{2};
    case '0': out.push_back('\0'); return Escape{2};
    case 'a': out.push_back('\a'); return Escape{2};
    case 'b': out.push_back('\b'); return Escape{2};
    case 'f': out.push_back('\f'); return Escape{2};
    case 'n': out.push_back('\n'); return Escape{2};
    case 'r': out.push_back('\r'); return Escape{2};
    case 't': out.push_back('\t'); return Escape{2};
    case 'v': out.push_back('\v'); return Escape{2};
    case 'x': {
      int high = at + 2 < text.size() ? hex_digit_value(byte(at + 2)) : -1;
      int low = at + 3 < text.size() ? hex_digit_value(byte(at + 3)) : -1;
      if (high >= 0 && low >= 0) {
        // \xE9 gives code point 233, which is appended as the two bytes C3 A9.
        append_utf8(out, static_cast<unsigned>(high * 16 + low));
        return Escape{4};
      }
      out.push_back('x');
      return Escape{2, EscapeProblem::bad_hex, 2};
    }
    default: {
      // The reported span covers the backslash and the whole character after it, cut short where
      // the text ends first.
      std::size_t length = 1 + utf8_lead_length(e);
      if (at + length > text.size()) length = text.size() - at;
      out.push_back('\\');
      return Escape{1, EscapeProblem::unknown, length};
    }
  }
}

void append_unescaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // decode_escape needs a byte after the backslash, so a backslash in last place is copied below
    // instead.
    if (text[i] == '\\' && i + 1 < text.size()) {
      i += decode_escape(text, i, out).consumed;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
}

}  // namespace tavlo_script
