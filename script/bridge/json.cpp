/*
 * Turns a text into a tree of Json values and looks members up in it. Json::parse runs a Parser
 * whose parse_value picks a reader by the next character; the array and object readers call
 * parse_value again one level deeper for what they contain. All readers share one cursor, pos_,
 * and each leaves it just after what it read, so the next one can carry on from there. The first
 * failure returns false through every level, and the partly built tree is dropped.
 */
#include "script/bridge/json.h"

#include <utility>

#include "script/values/decimal.h"
#include "script/values/utf8_form.h"

namespace tavlo_script {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r";
// The characters a number may be made of; the C library decides whether they form one.
constexpr std::string_view kNumberCharacters = "0123456789+-.eE";
constexpr std::size_t kUnicodeEscapeDigits = 4;
constexpr std::uint32_t kHighSurrogateFirst = 0xD800, kHighSurrogateLast = 0xDBFF;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00, kLowSurrogateLast = 0xDFFF;
constexpr std::uint32_t kSurrogateBase = 0x10000;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// The value of a hexadecimal digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Holds a view and not a copy, so the text must outlive the parser. The cursor starts at 0 and is
// not reset, so one Parser reads one text.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool parse_whole(Json* out) {
    if (!parse_value(0, out)) return false;
    skip_white_space();
    return pos_ == text_.size();
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  // There is no bounds check here; callers test at_end() first.
  char peek() const { return text_[pos_]; }

  void skip_white_space() {
    while (!at_end() && kWhiteSpace.find(peek()) != std::string_view::npos) ++pos_;
  }

  // On a mismatch the cursor stays put, so a caller can try one character and then another, as the
  // array reader does with ']' and ','.
  bool take(char c) {
    if (at_end() || peek() != c) return false;
    ++pos_;
    return true;
  }

  // The letters alone are matched; what follows them is judged by the caller.
  bool take_word(std::string_view word) {
    // substr shortens itself at the end of the text, so a cut-off word such as "tru" simply fails
    // to match.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool parse_value(int depth, Json* out) {
    // Tested before anything is read, which bounds the recursion. An array at depth 64 is accepted
    // when empty, but an item inside it would be at depth 65 and is refused.
    if (depth > Json::kMaxDepth) return false;
    skip_white_space();
    if (at_end()) return false;
    switch (peek()) {
      case '"':
        out->kind = Json::Kind::string;
        return parse_string(&out->string);
      case '[':
        out->kind = Json::Kind::array;
        return parse_array(depth, out);
      case '{':
        out->kind = Json::Kind::object;
        return parse_object(depth, out);
      default:
        break;
    }
    // For "trueish" this takes "true" and succeeds; the caller then fails on "ish", which is
    // neither a separator, a closing bracket nor the end.
    for (const bool value : {true, false}) {
      if (take_word(value ? "true" : "false")) {
        out->kind = Json::Kind::boolean;
        out->bool_value = value;
        return true;
      }
    }
    if (take_word("null")) {
      out->kind = Json::Kind::null;
      return true;
    }
    // Whatever is left has to be a number. A stray character such as 'x' or ']' fails there,
    // because it gives an empty run.
    out->kind = Json::Kind::number;
    return parse_number(&out->number);
  }

  bool parse_array(int depth, Json* out) {
    ++pos_;  // '['
    skip_white_space();
    // The one place where an array may close without a value before the bracket. After a comma the
    // loop needs another value, so "[1,]" is refused.
    if (take(']')) return true;
    while (true) {
      // The item is parsed in place. The pointer to it stays valid because this vector does not
      // grow again until parse_value has returned.
      out->items.emplace_back();
      if (!parse_value(depth + 1, &out->items.back())) return false;
      skip_white_space();
      if (take(']')) return true;
      if (!take(',')) return false;
    }
  }

  bool parse_object(int depth, Json* out) {
    ++pos_;  // '{'
    skip_white_space();
    if (take('}')) return true;
    while (true) {
      skip_white_space();
      JsonMember& member = out->members.emplace_back();
      // A missing opening quote fails here, which refuses bare keys and also a comma before '}'.
      if (!parse_string(&member.key)) return false;
      skip_white_space();
      if (!take(':')) return false;
      if (!parse_value(depth + 1, &member.value)) return false;
      skip_white_space();
      if (take('}')) return true;
      if (!take(',')) return false;
    }
  }

  bool parse_number(double* out) {
    const std::size_t start = pos_;
    while (!at_end() && kNumberCharacters.find(peek()) != std::string_view::npos) ++pos_;
    if (pos_ == start) return false;
    // Read under the C locale, so a decimal comma never applies.
    return parse_whole_decimal_double(text_.substr(start, pos_ - start), out);
  }

  bool parse_hex4(std::uint32_t* out) {
    // The subtraction can't wrap around, as the cursor does not pass the end of the text.
    if (text_.size() - pos_ < kUnicodeEscapeDigits) return false;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kUnicodeEscapeDigits; ++i) {
      const int digit = hex_digit(text_[pos_ + i]);
      if (digit < 0) return false;
      // For "00e9" the value goes 0, 0, 14, 233, which is U+00E9.
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    pos_ += kUnicodeEscapeDigits;
    *out = value;
    return true;
  }

  // After "\u": one code point, two escapes when they form a surrogate pair. A
  // surrogate without its partner is not a character, so it reads as U+FFFD and the
  // text stays valid UTF-8.
  bool parse_unicode_escape(std::string& out) {
    std::uint32_t code = 0;
    if (!parse_hex4(&code)) return false;
    // A high surrogate counts only together with an escape right after it, so the next two
    // characters are looked at before the cursor moves.
    if (code >= kHighSurrogateFirst && code <= kHighSurrogateLast && text_.substr(pos_, 2) == "\\u") {
      const std::size_t second_escape = pos_;
      pos_ += 2;
      std::uint32_t low = 0;
      if (!parse_hex4(&low)) return false;
      if (low >= kLowSurrogateFirst && low <= kLowSurrogateLast) {
        append_utf8(out, kSurrogateBase + ((code - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst));
        return true;
      }
      pos_ = second_escape;  // read again as an escape of its own
    }
    // The two surrogate ranges adjoin, so this one test covers a lone half of either sort.
    if (code >= kHighSurrogateFirst && code <= kLowSurrogateLast) code = kReplacementCharacter;
    append_utf8(out, code);
    return true;
  }

  // Appends without clearing, so it relies on being given an empty string. Bytes other than the
  // quote and the backslash are copied as they are.
  bool parse_string(std::string* out) {
    if (!take('"')) return false;
    while (true) {
      if (at_end()) return false;
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (at_end()) return false;
      const char escaped = text_[pos_++];
      switch (escaped) {
        case '"':
        case '/':
        case '\\': *out += escaped; break;
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'u':
          if (!parse_unicode_escape(*out)) return false;
          break;
        default: return false;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool Json::parse(std::string_view text, Json* out) {
  Json value;
  // Parsing goes into a local value, so `out` receives either the complete tree or null and not a
  // half-read one.
  if (!Parser(text).parse_whole(&value)) {
    *out = Json{};
    return false;
  }
  *out = std::move(value);
  return true;
}

// The pointer leads into this value's own members, so it holds only while they are left unchanged.
const Json* Json::member(std::string_view key) const {
  for (const JsonMember& m : members) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

}  // namespace tavlo_script
