// Writing and reading the persistent storage text.
#include "engine/storage_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "script/values/decimal.h"
#include "engine/saturating.h"

namespace {

// "%.17g": enough digits that every double reads back as itself.
constexpr int kFloatDigits = 17;

// Escapes just the five characters below; other bytes, UTF-8 included, go out as they are.
// StorageCursor::readString undoes this, so both must change together.
void appendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  out += '"';
}

// These letters are the stored form of the kinds; kindFromLetter must accept the same four.
char kindLetter(TvStoredKind kind) {
  switch (kind) {
    case TvStoredKind::Int: return 'i';
    case TvStoredKind::Float: return 'f';
    case TvStoredKind::Text: return 's';
    case TvStoredKind::Bool: return 'b';
  }
  return 'i';
}

void appendValue(std::string& out, const TvStoredValue& value) {
  // Room enough that the results need no error check: an int64 takes at most 20 characters, a
  // double with 17 digits at most 24.
  char buffer[64];
  switch (value.kind) {
    case TvStoredKind::Int: {
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value.intValue);
      out.append(buffer, result.ptr);
      break;
    }
    case TvStoredKind::Float: {
      // to_chars writes as printf does in the "C" locale, whatever the process locale.
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value.floatValue,
                                  std::chars_format::general, kFloatDigits);
      // A whole float such as 3.0 is written as 3 without a point, so only the letter "f" beside
      // it makes it a float again when read.
      out.append(buffer, result.ptr);
      break;
    }
    case TvStoredKind::Text: appendEscaped(out, value.text); break;
    case TvStoredKind::Bool: out += value.boolValue ? "true" : "false"; break;
  }
}

// A cursor over the storage text with the readers the format needs.
class StorageCursor {
 public:
  // Only a view is kept, so the text must outlive the cursor and whatever scanNumber returns.
  explicit StorageCursor(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  // Needs a character to be there: callers test atEnd first.
  char peek() const { return text_[pos_]; }

  void skipWhiteSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
  }

  // Skips white space and then one `c` when it stands there.
  void skipOne(char c) {
    skipWhiteSpace();
    // A missing character is no error and moves nothing, which makes colons, commas and opening
    // braces optional to the parser.
    if (!atEnd() && peek() == c) ++pos_;
  }

  // Skips white space; true when a string starts here.
  bool stringFollows() {
    skipWhiteSpace();
    return !atEnd() && peek() == '"';
  }

  // Undoes appendEscaped. An unknown escape gives the character after the backslash, so \q reads
  // as q. A string without its closing quote runs to the end of the text, and the result is empty
  // when no string starts here.
  std::string readString() {
    std::string out;
    if (!stringFollows()) return out;
    ++pos_;
    while (!atEnd()) {
      char c = text_[pos_++];
      if (c == '"') break;
      if (c == '\\' && !atEnd()) {
        char escaped = text_[pos_++];
        out += escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : escaped;
        continue;
      }
      out += c;
    }
    return out;
  }

  bool readBool() {
    skipWhiteSpace();
    // The position never passes the text's end, so substr cannot throw; near the end it just
    // yields fewer characters, which do not match.
    if (text_.substr(pos_, 4) == "true") {
      pos_ += 4;
      return true;
    }
    // Any other word also gives false but is left unread, so the parser then finds it where a
    // member name or brace is due and stops.
    if (text_.substr(pos_, 5) == "false") pos_ += 5;
    return false;
  }

  // Scans a number's characters: sign, digits, a fraction, an exponent. A bare word
  // in its place (inf, nan) is consumed too, so reading goes on after it.
  std::string_view scanNumber(bool* plainInteger) {
    skipWhiteSpace();
    const std::size_t start = pos_;
    if (!atEnd() && (peek() == '+' || peek() == '-')) ++pos_;
    const std::size_t digitsStart = pos_;
    skipDigits();
    // Plain means digits with at most a sign: -12 is plain, while 1.5 and 2e3 are not and have to
    // go through a double.
    bool plain = pos_ > digitsStart;
    if (!atEnd() && peek() == '.') {
      plain = false;
      ++pos_;
      skipDigits();
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
      plain = false;
      ++pos_;
      if (!atEnd() && (peek() == '+' || peek() == '-')) ++pos_;
      skipDigits();
    }
    // Nothing numeric followed the optional sign. For -inf the sign is already taken and the
    // letters are taken here.
    if (pos_ == digitsStart) {
      while (!atEnd() && isAsciiLetter(peek())) ++pos_;
      plain = false;
    }
    *plainInteger = plain;
    return text_.substr(start, pos_ - start);
  }

 private:
  static bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  void skipDigits() {
    while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The scanned number as a double in the "C" locale; 0 when nothing converts or the
// value is not finite (storage keeps finite floats only).
double numberValue(std::string_view scanned) {
  if (scanned.empty()) return 0;
  // strtod needs a terminated string, which a view into the middle of the text is not.
  const std::string copy(scanned);
  char* end = nullptr;
  const double value = tavlo_script::strtod_c(copy.c_str(), &end);
  // An overflowing number such as 1e999 becomes infinite and so reads as 0.
  if (end == copy.c_str() || !std::isfinite(value)) return 0;
  return value;
}

// A plain integer converts from its digits, so every int64 comes back exactly; past
// the int64 range it saturates.
std::int64_t exactInteger(std::string_view scanned) {
  // Needs at least one digit in the view, which scanNumber's plain flag guarantees; front() on an
  // empty view would be undefined.
  const bool negative = scanned.front() == '-';
  if (scanned.front() == '+' || negative) scanned.remove_prefix(1);
  std::uint64_t magnitude = 0;
  auto result = std::from_chars(scanned.data(), scanned.data() + scanned.size(), magnitude);
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{std::numeric_limits<std::int64_t>::max()};
  // from_chars leaves the magnitude at 0 when the digits do not fit, so without this line a huge
  // number would read as 0 instead of saturating.
  if (result.ec == std::errc::result_out_of_range) magnitude = std::numeric_limits<std::uint64_t>::max();
  if (negative) {
    // The smallest int64, -9223372036854775808, has a magnitude one above the largest int64 and is
    // caught here too. It comes out exact, and the negation below never overflows.
    if (magnitude > kMaxMagnitude) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
  }
  return magnitude > kMaxMagnitude ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

// Leaves the kind untouched when the letter is unknown, and the parser then drops the member.
bool kindFromLetter(const std::string& type, TvStoredKind* kind) {
  if (type == "i") *kind = TvStoredKind::Int;
  else if (type == "f") *kind = TvStoredKind::Float;
  else if (type == "s") *kind = TvStoredKind::Text;
  else if (type == "b") *kind = TvStoredKind::Bool;
  else return false;
  return true;
}

}  // namespace

std::string write_storage_json(const TvStorageMap& storage) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : storage) {
    if (!first) out += ',';
    first = false;
    appendEscaped(out, key);
    // The type goes before the value because the parser picks its reader for "v" by the type it
    // has already seen.
    out += ":{\"t\":\"";
    out += kindLetter(value.kind);
    out += "\",\"v\":";
    appendValue(out, value);
    out += '}';
  }
  out += '}';
  return out;
}

// The outer loop takes one key with its object per round, the inner one the "t" and "v" members
// inside it. Members are stored as they complete, so the map may have changed even when the result
// is false.
bool parse_storage_json(std::string_view text, TvStorageMap& storage) {
  StorageCursor cursor(text);
  cursor.skipWhiteSpace();
  // Empty or blank text counts as a storage without members.
  if (cursor.atEnd()) return true;
  if (cursor.peek() != '{') return false;
  cursor.skipOne('{');
  bool stop = false;
  bool whole = false;  // the closing brace was reached
  bool dropped = false;
  while (!stop && !cursor.atEnd()) {
    cursor.skipWhiteSpace();
    if (cursor.atEnd()) break;
    if (cursor.peek() == '}') {
      cursor.skipOne('}');
      whole = true;
      break;
    }
    // Leaves "whole" false, so the call reports damage while the earlier members stay stored.
    if (!cursor.stringFollows()) break;
    const std::string key = cursor.readString();
    cursor.skipOne(':');
    cursor.skipOne('{');

    // Fresh for each key, so a member lacking "v" gets the default of its kind and nothing from
    // the one before.
    std::string type;
    TvStoredValue value;
    while (!cursor.atEnd()) {
      cursor.skipWhiteSpace();
      if (cursor.atEnd()) break;
      if (cursor.peek() == '}') {
        cursor.skipOne('}');
        break;
      }
      if (!cursor.stringFollows()) {
        // Ends the outer loop as well, but the member in hand is still stored below if its type
        // letter was read.
        stop = true;
        break;
      }
      const std::string name = cursor.readString();
      cursor.skipOne(':');
      if (name == "t") {
        type = cursor.readString();
      } else if (name == "v") {
        if (type == "b") {
          value.boolValue = cursor.readBool();
        } else if (type == "s") {
          value.text = cursor.readString();
        } else {
          bool plainInteger = false;
          const std::string_view scanned = cursor.scanNumber(&plainInteger);
          if (type == "i") {
            // Digits alone skip the double, which could not hold every integer above 2^53. Other
            // spellings such as 2e3 go through one and are truncated.
            value.intValue = plainInteger ? exactInteger(scanned) : tvToInt64Truncated(numberValue(scanned));
          } else {
            value.floatValue = numberValue(scanned);
          }
        }
      }
      cursor.skipOne(',');
    }
    if (!key.empty() && kindFromLetter(type, &value.kind)) {
      // The kind is set here, once the object has been read. A key that occurs twice keeps its
      // last value.
      storage[key] = std::move(value);
    } else {
      dropped = true;
    }
    cursor.skipOne(',');
  }
  cursor.skipWhiteSpace();
  // Text after the closing brace also gives false, although all members before it were stored.
  return whole && !stop && !dropped && cursor.atEnd();
}
