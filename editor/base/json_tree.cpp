// The strict JSON reader: one recursive pass building arena nodes, and the
// accessors over the resulting tree.
#include "editor/base/json_tree.h"

#include <cstring>

#include "editor/base/unicode_escape.h"
#include "script/values/utf8_form.h"
#include "script/values/decimal.h"

namespace tvu {
namespace {

// strtod reads a number from at most this many bytes; the rest fails the document.
constexpr uint32_t kMaxNumberBytes = 63;
constexpr uint32_t kEscapedUnitLength = 6;  // backslash, u, four hex digits

// The methods share one position and pass failure up as null. Nothing rewinds after a fault, so a
// null has to end the whole parse.
struct TreeReader {
  const unsigned char* text;
  uint32_t length;
  uint32_t pos;
  Arena* arena;

  bool atEnd() const { return pos >= length; }

  void skipWhitespace() {
    while (pos < length) {
      const unsigned char c = text[pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos;
    }
  }

  // The next byte after whitespace is `c`: consume it.
  bool expect(unsigned char c) {
    skipWhitespace();
    if (atEnd() || text[pos] != c) return false;
    ++pos;
    return true;
  }

  bool startsWith(const char* literal, uint32_t n) const {
    // Comparing the remaining length first keeps memcmp inside the text, and the subtraction
    // cannot wrap because the position stays at or below `length`.
    return length - pos >= n && std::memcmp(text + pos, literal, n) == 0;
  }

  JsonValue* node(JsonType type) {
    auto* v = static_cast<JsonValue*>(arena->alloc(sizeof(JsonValue), alignof(JsonValue)));
    // Zeroed memory gives null links, a null name and a count of 0, so callers fill in only what
    // their type needs. A false boolean needs nothing more.
    std::memset(v, 0, sizeof(JsonValue));
    v->type = type;
    return v;
  }

  // Reads four digits without moving the position; the caller advances once the unit is accepted.
  // Unlike the lenient reader, a byte that is not a hex digit fails.
  bool readHexUnit(uint32_t at, uint32_t& unit) const {
    if (length - at < 4) return false;
    unit = 0;
    for (uint32_t i = 0; i < 4; ++i) {
      const int d = hexDigitValue(text[at + i]);
      if (d < 0) return false;
      unit = unit * 16 + static_cast<uint32_t>(d);
    }
    return true;
  }

  // Decodes the string at the opening quote into arena memory. The decoded form
  // is never longer than the source, so one block of the source's span serves.
  // `decoded` gets its length, which a "\u0000" puts beyond the first NUL.
  const char* decodeString(uint32_t* decoded = nullptr) {
    ++pos;
    // First finds the closing quote to size the block. An escape is skipped as two bytes so that
    // \" does not end the string; a backslash as the last byte carries `end` past the length,
    // which also counts as unterminated.
    uint32_t end = pos;
    while (end < length && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    if (end >= length) return nullptr;
    char* out = static_cast<char*>(arena->alloc(uint64_t{end - pos} + 1, 1));
    uint32_t n = 0;
    while (true) {
      if (pos >= length) return nullptr;
      const unsigned char c = text[pos];
      if (c == '"') {
        ++pos;
        out[n] = '\0';
        if (decoded) *decoded = n;
        return out;
      }
      // Control bytes must be escaped in strict JSON, so a raw line break inside a string fails
      // the document.
      if (c < 0x20) return nullptr;
      if (c != '\\') {
        out[n++] = static_cast<char>(c);
        ++pos;
        continue;
      }
      if (pos + 1 >= length) return nullptr;
      const unsigned char e = text[pos + 1];
      pos += 2;
      switch (e) {
        case '"': out[n++] = '"'; continue;
        case '\\': out[n++] = '\\'; continue;
        case '/': out[n++] = '/'; continue;
        case 'b': out[n++] = 0x08; continue;
        case 'f': out[n++] = 0x0C; continue;
        case 'n': out[n++] = 0x0A; continue;
        case 'r': out[n++] = 0x0D; continue;
        case 't': out[n++] = 0x09; continue;
        case 'u': break;
        default: return nullptr;
      }
      uint32_t unit = 0;
      if (!readHexUnit(pos, unit)) return nullptr;
      pos += 4;
      if (unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast && length - pos >= kEscapedUnitLength &&
          text[pos] == '\\' && text[pos + 1] == 'u') {
        uint32_t low = 0;
        if (!readHexUnit(pos + 2, low) || low < kLowSurrogateFirst || low > kLowSurrogateLast) return nullptr;
        pos += kEscapedUnitLength;
        unit = surrogatePairCodePoint(unit, low);
      }
      n += tavlo_script::encode_utf8(unit, out + n);
    }
  }

  JsonValue* number() {
    const unsigned char first = text[pos];
    if (first != '-' && (first < '0' || first > '9')) return nullptr;
    char taken[kMaxNumberBytes + 1];
    uint32_t n = 0;
    // The NUL test is needed because strchr finds the terminator of its own list.
    while (n < kMaxNumberBytes && pos < length && std::strchr("+-.0123456789eE", text[pos]) && text[pos] != '\0') {
      taken[n++] = static_cast<char>(text[pos++]);
    }
    taken[n] = '\0';
    char* end = nullptr;
    const double value = tavlo_script::strtod_c(taken, &end);
    // The conversion must use up the collected bytes, so "1-2" and "1.2.3" fail. Digits beyond the
    // 63-byte limit stay in the text and fail in the caller, which expects a comma, a closing byte
    // or the end.
    if (end != taken + n) return nullptr;
    JsonValue* v = node(JsonType::Number);
    v->number = value;
    return v;
  }

  // Reads arrays and objects in one loop; they differ in the closing byte and in the key read
  // before each value. Entered with the position on the opening byte.
  JsonValue* container(uint32_t depth) {
    const bool isObject = text[pos] == '{';
    const unsigned char close = isObject ? '}' : ']';
    ++pos;
    JsonValue* v = node(isObject ? JsonType::Object : JsonType::Array);
    skipWhitespace();
    if (!atEnd() && text[pos] == close) {
      ++pos;
      return v;
    }
    // Tail of the list, so appending does not walk it and members stay in source order. While it
    // is null, the new item becomes `first`.
    JsonValue* last = nullptr;
    while (true) {
      // Stays null for array elements, which therefore have no name.
      const char* key = nullptr;
      if (isObject) {
        skipWhitespace();
        if (atEnd() || text[pos] != '"') return nullptr;
        uint32_t keyLength = 0;
        key = decodeString(&keyLength);
        // A key holding U+0000 is refused: every lookup and walk takes the key
        // as a C text, which would make "a\u0000b" the key "a".
        if (!key || std::strlen(key) != keyLength || !expect(':')) return nullptr;
      }
      JsonValue* item = value(depth + 1);
      if (!item) return nullptr;
      item->name = key;
      (last ? last->next : v->first) = item;
      last = item;
      v->count += 1;
      // After a comma the loop needs another item, so "[1,]" fails when value meets the closing
      // bracket.
      if (expect(',')) continue;
      return expect(close) ? v : nullptr;
    }
  }

  JsonValue* value(uint32_t depth) {
    // The root has depth 0 and each container adds one, so a value at depth 64 is read and one at
    // 65 fails the document.
    if (depth > kJsonTreeMaxDepth) return nullptr;
    skipWhitespace();
    if (atEnd()) return nullptr;
    const unsigned char c = text[pos];
    if (c == '"') {
      uint32_t decoded = 0;
      const char* s = decodeString(&decoded);
      if (!s) return nullptr;
      JsonValue* v = node(JsonType::String);
      v->text = s;
      // Taken from the decoder and not from strlen, which would stop early at a decoded U+0000.
      v->length = decoded;
      return v;
    }
    if (c == '{' || c == '[') return container(depth);
    if (startsWith("true", 4)) {
      pos += 4;
      JsonValue* v = node(JsonType::Boolean);
      v->boolean = 1;
      return v;
    }
    if (startsWith("false", 5)) {
      pos += 5;
      return node(JsonType::Boolean);
    }
    if (startsWith("null", 4)) {
      pos += 4;
      return node(JsonType::Null);
    }
    // Whatever is left must be a number; number() returns null unless the first byte is a minus
    // sign or a digit.
    return number();
  }
};

}  // namespace

JsonValue* jsonParse(const char* text, uint32_t length, Arena* arena) {
  if (!text) return nullptr;
  TreeReader reader{reinterpret_cast<const unsigned char*>(text), length, 0, arena};
  JsonValue* root = reader.value(0);
  if (!root) return nullptr;
  reader.skipWhitespace();
  // Only whitespace may follow the root, so "1 2" gives null although its first value was read.
  return reader.pos == length ? root : nullptr;
}

const JsonValue* JsonValue::get(const char* key) const {
  // The type test also protects strcmp: array elements have null names, while container() gives
  // each object member a key that is not null.
  if (type != JsonType::Object || !key) return nullptr;
  for (const JsonValue* m = first; m; m = m->next) {
    if (std::strcmp(m->name, key) == 0) return m;
  }
  return nullptr;
}

// Walks the list from the front at each call, so a loop over a long array does better to follow
// `next` from `first`.
const JsonValue* JsonValue::at(uint32_t index) const {
  if (type != JsonType::Array) return nullptr;
  const JsonValue* e = first;
  for (uint32_t i = 0; e && i < index; ++i) e = e->next;
  return e;
}

double JsonValue::num(const char* key, double fallback) const {
  const JsonValue* m = get(key);
  // Booleans give the fallback here, unlike the heap value's num, which turns them into 1 or 0.
  return m && m->type == JsonType::Number ? m->number : fallback;
}

bool JsonValue::flag(const char* key, bool fallback) const {
  const JsonValue* m = get(key);
  return m && m->type == JsonType::Boolean ? m->boolean != 0 : fallback;
}

const char* JsonValue::str(const char* key, const char* fallback) const {
  const JsonValue* m = get(key);
  // The result points into the arena and lasts until its reset; the fallback is returned as the
  // caller's own pointer.
  return m && m->type == JsonType::String ? m->text : fallback;
}

}  // namespace tvu
