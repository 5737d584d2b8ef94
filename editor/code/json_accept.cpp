// The JSON acceptance reader of the project settings text.
#include "editor/code/json_accept.h"

#include "script/values/decimal.h"

namespace tvu::code {
namespace {

// Checks the text by recursive descent: json_read_value looks at the first byte and hands over to
// the reader for that kind of value, and arrays and objects call it again one level deeper. The
// readers share one cursor and move it past what they accept. A false result is passed straight up
// and ends the check, so the cursor's position after a failure carries no meaning for the callers
// here.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skip_space(JsonCursor& c) {
  while (c.current < c.end && is_space(*c.current)) ++c.current;
}

bool is_number_byte(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// The cursor must stand on the opening quote, which both callers check first; on success it stands
// just after the closing one.
bool read_string(JsonCursor& c) {
  ++c.current;  // the opening quote
  while (c.current < c.end) {
    const char ch = *c.current++;
    if (ch == '"') return true;
    if (ch != '\\') continue;
    if (c.current >= c.end) return false;
    const char escape = *c.current++;
    if (escape == 'u') {
      uint32_t unit = 0;
      if (!json_read_hex4(c, unit)) return false;
      // A high surrogate joins the escape right after it.
      if (unit >= 0xD800 && unit <= 0xDBFF && json_take_literal(c, "\\u") && !json_read_hex4(c, unit)) return false;
      continue;
    }
    switch (escape) {
      case '"': case '/': case '\\': case 'b': case 'f': case 'n': case 'r': case 't':
        // Continues the while loop, since a switch has no continue of its own.
        continue;
      default:
        return false;
    }
  }
  return false;
}

// Gathers the longest run of bytes that can occur in a number and leaves the verdict on its form
// to the parser: "1-2" is handed over as one run.
bool read_number(JsonCursor& c) {
  const char* start = c.current;
  while (c.current < c.end && is_number_byte(*c.current)) ++c.current;
  double value = 0;
  return tavlo_script::parse_whole_decimal_double(std::string_view(start, static_cast<size_t>(c.current - start)),
                                                  &value);
}

bool read_array(JsonCursor& c, int depth) {
  ++c.current;
  skip_space(c);
  if (json_take_literal(c, "]")) return true;
  while (true) {
    if (!json_read_value(c, depth + 1)) return false;
    skip_space(c);
    if (json_take_literal(c, ",")) continue;
    return json_take_literal(c, "]");
  }
}

bool read_object(JsonCursor& c, int depth) {
  ++c.current;
  skip_space(c);
  if (json_take_literal(c, "}")) return true;
  while (true) {
    skip_space(c);
    // A quote is required after each comma too, so {"a":1,} is refused.
    if (c.current >= c.end || *c.current != '"' || !read_string(c)) return false;
    skip_space(c);
    if (!json_take_literal(c, ":")) return false;
    if (!json_read_value(c, depth + 1)) return false;
    skip_space(c);
    if (json_take_literal(c, ",")) continue;
    return json_take_literal(c, "}");
  }
}

}  // namespace

// Looks only at the bytes of the word: "truex" passes as "true" and leaves the x, on which the
// caller then fails. The cursor stays put when the result is false.
bool json_take_literal(JsonCursor& cursor, std::string_view word) {
  if (static_cast<size_t>(cursor.end - cursor.current) < word.size()) return false;
  if (std::string_view(cursor.current, word.size()) != word) return false;
  cursor.current += word.size();
  return true;
}

// Writes the result only on success. "00e9" gives 14 * 16 + 9 = 233.
bool json_read_hex4(JsonCursor& cursor, uint32_t& out) {
  if (cursor.end - cursor.current < 4) return false;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const char ch = *cursor.current++;
    uint32_t digit = 0;
    if (ch >= '0' && ch <= '9') {
      digit = static_cast<uint32_t>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      digit = static_cast<uint32_t>(ch - 'a' + 10);
    } else if (ch >= 'A' && ch <= 'F') {
      digit = static_cast<uint32_t>(ch - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  out = value;
  return true;
}

bool json_read_value(JsonCursor& cursor, int depth) {
  // Bounds the recursion. The outermost value has depth 0, so an element inside 65 nested arrays
  // would have depth 65 and fails.
  if (depth > kJsonMaxDepth) return false;
  skip_space(cursor);
  if (cursor.current >= cursor.end) return false;
  switch (*cursor.current) {
    case '"': return read_string(cursor);
    case '[': return read_array(cursor, depth);
    case '{': return read_object(cursor, depth);
    default: break;
  }
  if (json_take_literal(cursor, "true") || json_take_literal(cursor, "false") || json_take_literal(cursor, "null")) {
    return true;
  }
  return read_number(cursor);
}

bool json_text_valid(std::string_view text) {
  // Only a text of no bytes passes here; one of white space alone fails below for want of a value.
  if (text.empty()) return true;
  JsonCursor cursor{text.data(), text.data() + text.size()};
  if (!json_read_value(cursor, 0)) return false;
  skip_space(cursor);
  return cursor.current == cursor.end;
}

}  // namespace tvu::code
