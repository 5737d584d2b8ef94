// The lenient reader of the heap JSON value: it accepts what the editor's older
// documents and peers write (control bytes in strings, unterminated strings,
// unknown escapes, trailing text) and keeps each object's source text.
#include <cstring>

#include "editor/base/heap_json.h"
#include "editor/base/unicode_escape.h"
#include "script/values/utf8_form.h"
#include "script/values/decimal.h"

namespace tvu::sound {
namespace {

// Parses text into a heap JSON value by recursive descent with one forward-moving position.
// parseJson clears the result and calls value, which counts the depth and lets valueAfterDepth
// choose a reader by the first byte. Arrays and objects call value again for their contents. A
// false result travels straight up through the callers, leaving what was built so far in the
// result.
constexpr uint32_t kMaxNumberBytes = 63;
constexpr uint32_t kHexUnitDigits = 4;

// The position never passes `length`; each step forward is checked first. The unsigned `length -
// pos` therefore cannot wrap.
struct LenientReader {
  const unsigned char* text;
  uint64_t length;
  uint64_t pos;
  uint32_t depth;

  void skipWhitespace() {
    while (pos < length) {
      const unsigned char c = text[pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos;
    }
  }

  bool literal(const char* word, uint64_t n) {
    // Only the word itself is compared, so "nullx" reads as null. Inside a container the x then
    // fails in afterItem; at the root it is trailing text.
    if (length - pos < n || std::memcmp(text + pos, word, n) != 0) return false;
    pos += n;
    return true;
  }

  // Up to four bytes; a byte that is not a hex digit adds 0.
  uint32_t hexUnit() {
    uint32_t unit = 0;
    for (uint32_t i = 0; i < kHexUnitDigits && pos < length; ++i, ++pos) {
      const int d = hexDigitValue(text[pos]);
      // A bad digit still takes its place: "00g1" gives 0, 0, 0, 1 and so the unit 0001.
      unit = unit * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    return unit;
  }

  // Appends to `out` without clearing it, so callers pass an empty string. Only a missing opening
  // quote makes it return false.
  bool string(std::string& out) {
    skipWhitespace();
    if (pos >= length || text[pos] != '"') return false;
    ++pos;
    while (pos < length) {
      const uint64_t runStart = pos;
      while (pos < length && text[pos] != '"' && text[pos] != '\\') ++pos;
      out.append(reinterpret_cast<const char*>(text + runStart), pos - runStart);
      if (pos >= length) break;
      if (text[pos] == '"') {
        ++pos;
        return true;
      }
      ++pos;  // the backslash
      if (pos >= length) {
        out.push_back('\\');
        break;
      }
      const unsigned char e = text[pos++];
      switch (e) {
        case 'n': out.push_back('\n'); continue;
        case 'r': out.push_back('\r'); continue;
        case 't': out.push_back('\t'); continue;
        case 'b': out.push_back('\b'); continue;
        case 'f': out.push_back('\f'); continue;
        case 'u': break;
        // Unknown escapes lose the backslash, so "\q" reads as "q". The same branch handles the
        // escaped quote, backslash and slash.
        default: out.push_back(static_cast<char>(e)); continue;
      }
      uint32_t unit = hexUnit();
      // Only a following unit in DC00-DFFF completes a pair; anything else is read on its own.
      if (unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast && length - pos >= 2 && text[pos] == '\\' &&
          text[pos + 1] == 'u') {
        const uint64_t mark = pos;
        pos += 2;
        const uint32_t low = hexUnit();
        if (low >= kLowSurrogateFirst && low <= kLowSurrogateLast) {
          unit = surrogatePairCodePoint(unit, low);
        } else {
          pos = mark;
        }
      }
      char bytes[4];
      out.append(bytes, tavlo_script::encode_utf8(unit, bytes));
    }
    return true;  // unterminated: the string reads to the end of the text
  }

  // Returns true whatever was collected. The end of the conversion is not asked for, so bytes
  // after the leading number are dropped: "1-2" is taken whole and reads as 1.
  bool number(Json& out) {
    char taken[kMaxNumberBytes + 1];
    uint32_t n = 0;
    // strchr also matches its own terminator, so a NUL byte in the text has to be excluded first.
    // Beyond 63 bytes the remaining digits stay unread and make afterItem fail inside a container.
    while (n < kMaxNumberBytes && pos < length && text[pos] != '\0' && std::strchr("+-0123456789.eE", text[pos])) {
      taken[n++] = static_cast<char>(text[pos++]);
    }
    taken[n] = '\0';
    out.type = JsonType::Number;
    out.number = tavlo_script::strtod_c(taken, nullptr);
    return true;
  }

  enum class AfterItem : uint8_t { Comma, Closed, Fault };

  // What follows an element or member: a comma (consumed), the closing byte (consumed) or anything else.
  AfterItem afterItem(unsigned char close) {
    skipWhitespace();
    if (pos >= length || (text[pos] != ',' && text[pos] != close)) return AfterItem::Fault;
    return text[pos++] == ',' ? AfterItem::Comma : AfterItem::Closed;
  }

  // Entered with the position on the opening bracket. After a comma another value must follow, so
  // "[1,]" fails on the closing bracket.
  bool array(Json& out) {
    out.type = JsonType::Array;
    ++pos;
    skipWhitespace();
    if (pos < length && text[pos] == ']') {
      ++pos;
      return true;
    }
    while (true) {
      // The element joins the list before it is read, so a failure leaves a partial one behind.
      // The reference stays valid meanwhile, because the nested call grows only the element's own
      // lists.
      out.elements.emplace_back();
      if (!value(out.elements.back())) return false;
      const AfterItem next = afterItem(']');
      if (next != AfterItem::Comma) return next == AfterItem::Closed;
    }
  }

  bool objectMembers(Json& out) {
    skipWhitespace();
    if (pos < length && text[pos] == '}') {
      ++pos;
      return true;
    }
    while (true) {
      std::string key;
      if (!string(key)) return false;
      skipWhitespace();
      if (pos >= length || text[pos] != ':') return false;
      ++pos;
      // Duplicate keys are appended as they come; no earlier member is replaced.
      out.members.push_back(JsonMember{std::move(key), Json{}});
      if (!value(out.members.back().value)) return false;
      const AfterItem next = afterItem('}');
      if (next != AfterItem::Comma) return next == AfterItem::Closed;
    }
  }

  bool object(Json& out) {
    out.type = JsonType::Object;
    const uint64_t start = pos;
    ++pos;
    const bool ok = objectMembers(out);
    // The copy runs from the opening brace to where reading stopped, which on success is just past
    // the closing brace. Nested objects each hold their own copy, and jsonField and jsonRemove do
    // not update it.
    out.text.assign(reinterpret_cast<const char*>(text + start), pos - start);
    return ok;
  }

  bool value(Json& out) {
    skipWhitespace();
    if (pos >= length) return false;
    // The root enters with depth 0 and the 64th level with 63, so a value on level 65 is refused.
    // Scalars count as a level too.
    if (depth >= kHeapJsonMaxDepth) return false;
    ++depth;
    const bool ok = valueAfterDepth(out);
    --depth;
    return ok;
  }

  bool valueAfterDepth(Json& out) {
    const unsigned char c = text[pos];
    switch (c) {
      // The type is left alone because `out` arrives freshly constructed, which already means
      // Null.
      case 'n': return literal("null", 4);
      case 't':
        if (!literal("true", 4)) return false;
        out.type = JsonType::Boolean;
        out.boolean = 1;
        return true;
      case 'f':
        if (!literal("false", 5)) return false;
        out.type = JsonType::Boolean;
        out.boolean = 0;
        return true;
      case '"':
        out.type = JsonType::String;
        return string(out.text);
      case '[': return array(out);
      case '{': return object(out);
      default: break;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number(out);
    return false;
  }
};

}  // namespace

bool parseJson(const char* text, uint64_t length, Json& out) {
  // Cleared before the checks, so even a null or empty text leaves a Null value and no old
  // content.
  out = Json{};
  if (!text || length == 0) return false;
  LenientReader reader{reinterpret_cast<const unsigned char*>(text), length, 0, 0};
  return reader.value(out);
}

}  // namespace tvu::sound
