// The companion document reader: recursive descent over bytes, first fault wins.

#include "shells/player/synth/synth_json.h"

#include <cstdlib>
#include <cstring>

#include "script/values/utf8_form.h"

namespace {

// Turns one JSON text into a tree of JsonDoc values, or into the message of the fault that stopped
// it. JsonReader::read runs a Parser over the bytes; document reads one value with optional white
// space around it, and readValue picks a reader by the first byte, recursing through arrays and
// objects. The readers share pos_, which only moves forward, and error_. A false result is passed
// straight up the recursion, so the caller's value is replaced only after the whole text has been
// accepted.
constexpr std::size_t kMostNumberBytes = 64;
constexpr int kHexDigits = 4;
constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
constexpr std::uint32_t kHighSurrogateLast = 0xDBFF;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kLowSurrogateLast = 0xDFFF;
constexpr std::uint32_t kSupplementaryBase = 0x10000;
constexpr int kSurrogateShift = 10;

// Keeps the caller's pointer without copying, so the text must outlive the parser. The readers
// keep pos_ at or below length_; the unsigned differences length_ - pos_ rely on that and would
// wrap otherwise.
class Parser {
 public:
  Parser(const char* text, std::size_t length) : text_(text), length_(length) {}

  bool document(JsonDoc& value) {
    skipSpace();
    if (!readValue(value, 0)) return false;
    skipSpace();
    if (pos_ < length_) return fail("trailing characters after the document");
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool fail(const char* message) {
    if (error_.empty()) error_ = message;
    return false;
  }
  bool atEnd() const { return pos_ >= length_; }
  char peek() const { return text_[pos_]; }

  void skipSpace() {
    while (pos_ < length_) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }

  bool readValue(JsonDoc& value, int depth) {
    if (atEnd()) return fail("unexpected end of document");
    switch (peek()) {
      case '"':
        ++pos_;
        value.type = kJsonString;
        return readString(value.text);
      case '[':
        return readArray(value, depth + 1);
      case '{':
        return readObject(value, depth + 1);
      case 't':
        return readWord("true", "expected true", value, kJsonBoolean, true);
      case 'f':
        return readWord("false", "expected false", value, kJsonBoolean, false);
      case 'n':
        return readWord("null", "expected null", value, kJsonNull, false);
      default:
        return readNumber(value);
    }
  }

  bool readWord(const char* word, const char* message, JsonDoc& value, std::uint8_t type, bool flag) {
    const std::size_t size = std::strlen(word);
    // The length test comes first so memcmp cannot read past the end. What follows the word is
    // left to the caller: "truex" reads as true, then fails on the x.
    if (length_ - pos_ < size || std::memcmp(text_ + pos_, word, size) != 0) return fail(message);
    pos_ += size;
    value.type = type;
    value.boolean = flag;
    return true;
  }

  bool readNumber(JsonDoc& value) {
    char buffer[kMostNumberBytes + 1];
    // The text need not end in a zero byte, which strtod needs, so a bounded copy is parsed. A run
    // of 65 digits is cut after 64; the last digit stays unread and the caller refuses it as a
    // trailing character or a missing comma.
    const std::size_t take = length_ - pos_ < kMostNumberBytes ? length_ - pos_ : kMostNumberBytes;
    std::memcpy(buffer, text_ + pos_, take);
    buffer[take] = '\0';
    char* end = nullptr;
    const double number = std::strtod(buffer, &end);
    if (end == buffer) return fail("expected a value");
    pos_ += static_cast<std::size_t>(end - buffer);
    value.type = kJsonNumber;
    value.number = number;
    return true;
  }

  // The outermost value is read at depth 0 and each container adds one, so 64 nested brackets pass
  // and the 65th is refused before its contents are read.
  bool enter(int depth) { return depth <= kJsonMostNesting || fail("document nested too deeply"); }

  bool readArray(JsonDoc& value, int depth) {
    if (!enter(depth)) return false;
    ++pos_;
    value.type = kJsonArray;
    skipSpace();
    // An empty array is recognised only here, before the loop. After a comma a value must follow,
    // so "[1,]" fails with "expected a value".
    if (!atEnd() && peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      JsonDoc element;
      if (!readValue(element, depth)) return false;
      value.elements.push_back(std::move(element));
      skipSpace();
      if (atEnd()) return fail("unterminated array");
      const char c = text_[pos_++];
      if (c == ']') return true;
      if (c != ',') return fail("expected ',' or ']'");
    }
  }

  bool readObject(JsonDoc& value, int depth) {
    if (!enter(depth)) return false;
    ++pos_;
    value.type = kJsonObject;
    skipSpace();
    if (!atEnd() && peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (atEnd() || peek() != '"') return fail("expected a key");
      ++pos_;
      std::string key;
      if (!readString(key)) return false;
      skipSpace();
      if (atEnd() || peek() != ':') return fail("expected ':' after a key");
      ++pos_;
      skipSpace();
      JsonDoc member;
      if (!readValue(member, depth)) return false;
      // Assigning, where a plain insert would keep the first, makes {"a":1,"a":2} give 2.
      value.members.insert_or_assign(std::move(key), std::move(member));
      skipSpace();
      if (atEnd()) return fail("unterminated object");
      const char c = text_[pos_++];
      if (c == '}') return true;
      if (c != ',') return fail("expected ',' or '}'");
    }
  }

  // After the opening quote.
  bool readString(std::string& out) {
    for (;;) {
      if (atEnd()) return fail("unterminated string");
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Bytes are copied unchecked. Going byte by byte is enough for UTF-8, whose multi-byte
      // sequences never contain a quote or backslash byte.
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (atEnd()) return fail("unterminated escape");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '/': out.push_back('/'); break;
        case '\\': out.push_back('\\'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u':
          if (!readUnicode(out)) return false;
          break;
        default:
          return fail("unknown escape");
      }
    }
  }

  // The four hex digits after "\u".
  bool readHex(std::uint32_t& unit) {
    if (length_ - pos_ < static_cast<std::size_t>(kHexDigits)) return fail("truncated \\u escape");
    unit = 0;
    for (int i = 0; i < kHexDigits; ++i) {
      const char c = text_[pos_ + static_cast<std::size_t>(i)];
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
      else return fail("bad hex in \\u escape");
      unit = unit * 16 + digit;
    }
    pos_ += kHexDigits;
    return true;
  }

  bool readUnicode(std::string& out) {
    std::uint32_t unit = 0;
    if (!readHex(unit)) return false;
    const bool high = unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast;
    if (high && length_ - pos_ >= 2 && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
      pos_ += 2;
      std::uint32_t second = 0;
      if (!readHex(second)) return false;
      if (second >= kLowSurrogateFirst && second <= kLowSurrogateLast) {
        // Each surrogate carries ten bits of the code point above 0x10000: D83D and DE00 give
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        tavlo_script::append_utf8(out, kSupplementaryBase + ((unit - kHighSurrogateFirst) << kSurrogateShift) +
                           (second - kLowSurrogateFirst));
      } else {
        tavlo_script::append_utf8(out, unit);
        tavlo_script::append_utf8(out, second);
      }
      return true;
    }
    tavlo_script::append_utf8(out, unit);
    return true;
  }

  const char* text_;
  std::size_t length_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

// Unlike the map's own operator[], this never inserts. Since a miss yields a null value that can
// be indexed again, chained lookups need no checks between steps. A found member is a reference
// into this tree and lasts only as long as it does.
const JsonDoc& JsonDoc::operator[](const std::string& key) const {
  static const JsonDoc null;
  if (type != kJsonObject) return null;
  const auto found = members.find(key);
  return found == members.end() ? null : found->second;
}

bool JsonReader::read(const char* text, std::size_t length, JsonDoc& value, std::string* error) {
  Parser parser(text, length);
  // Parsing into a local leaves the caller's value untouched on failure; on success the error
  // string is the one left alone.
  JsonDoc result;
  if (!parser.document(result)) {
    if (error != nullptr) *error = parser.error();
    return false;
  }
  value = std::move(result);
  return true;
}
