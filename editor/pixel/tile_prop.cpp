// Thing properties: the normal form of numbers, the JSON text of each value
// type, reading a value back from its text, type conversions and the "props"
// object of a ".tilemap" file.
#include <string>
#include <string_view>

#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/tilemap_types.h"
#include "formats/json_cursor.h"
#include "formats/number_conversions.h"

namespace tvu::pixel {
namespace {

// Property values are held here in two forms at once: the JSON text that goes into the file and
// the typed fields that the editor works with. The factories build both forms together, while
// reading keeps the file's own text for the value, so writing the list back repeats that text even
// for kinds the editor can't interpret. Numbers stay text throughout and pass through one
// normalising parser, so no digits are lost to floating point. Conversions check the text first
// and then go through the same factories.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, so that text must outlive it; text made up of
// blanks alone gives an empty view.
std::string_view trimmed(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Moves the position past the run of digits and returns the run, which may be empty; each caller
// decides whether that is an error.
std::string_view digitsAt(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return text.substr(start, at - start);
}

// The cell text's indentation fits a property inside a thing inside "things".
std::string cellJson(int row, int column) {
  return "{\n          \"column\" : " + std::to_string(column) + ",\n          \"row\" : " + std::to_string(row) +
         "\n        }";
}

// A "{row, column}" object read as a cell; false when anything else is in it.
bool readCellObject(std::string_view json, int32_t* row, int32_t* column) {
  JsonCursor cursor = JsonCursor::over(json);
  std::vector<RawMember> members;
  if (!readRawMembers(cursor, &members)) return false;
  // Both members must be present: {"row": 1} alone is refused. If a key appears twice, the later
  // value wins.
  bool hasRow = false, hasColumn = false;
  for (const RawMember& member : members) {
    const char first = member.raw.front();
    // The first character is checked before the number is read, so a string, null or nested object
    // makes this an ordinary unknown object instead of a cell.
    if ((member.key != "row" && member.key != "column") || !(first == '-' || isDigit(first))) return false;
    JsonCursor number = JsonCursor::over(member.raw);
    const int32_t value = truncateToInt32(number.readNumber());
    if (member.key == "row") {
      *row = value;
      hasRow = true;
    } else {
      *column = value;
      hasColumn = true;
    }
  }
  return hasRow && hasColumn;
}

}  // namespace

// Parses sign, whole part, fraction and exponent by hand and rebuilds them in a form that is also
// valid JSON. For example " +007.50E+2" becomes "7.50e2": both plus signs and the leading zeros
// go, and the fraction's digits stay as typed. The output is left untouched when the answer is
// false.
bool TileProp::normalNumber(const std::string& text, std::string* out) {
  const std::string_view t = trimmed(text, " \t");
  size_t at = 0;
  std::string result;
  if (at < t.size() && (t[at] == '-' || t[at] == '+')) {
    if (t[at] == '-') result = "-";
    ++at;
  }
  std::string_view whole = digitsAt(t, at);
  std::string_view fraction;
  if (at < t.size() && t[at] == '.') {
    ++at;
    fraction = digitsAt(t, at);
  }
  // One side of the point may be missing, so ".5" gives "0.5" and "5." gives "5", but "." or a
  // lone sign is no number.
  if (whole.empty() && fraction.empty()) return false;
  std::string exponent;
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    ++at;
    exponent = "e";
    if (at < t.size() && (t[at] == '-' || t[at] == '+')) {
      if (t[at] == '-') exponent += '-';
      ++at;
    }
    const std::string_view digits = digitsAt(t, at);
    if (digits.empty()) return false;
    exponent += digits;
  }
  // Anything left over, as in "12px", refuses the whole text.
  if (at != t.size()) return false;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  // JSON needs a digit before the point, so a whole part that was empty or all zeros is written as
  // a single 0.
  result += whole.empty() ? std::string_view("0") : whole;
  if (!fraction.empty()) result += "." + std::string(fraction);
  result += exponent;
  *out = result == "-0" ? "0" : result;
  return true;
}

TileProp TileProp::ofText(const std::string& key, const std::string& text) {
  TileProp prop;
  prop.key = key;
  prop.json = jsonString(text);
  prop.type = kText;
  prop.text = text;
  return prop;
}

TileProp TileProp::ofNumber(const std::string& key, const std::string& text) {
  TileProp prop;
  prop.key = key;
  prop.type = kNumber;
  // Text that isn't a number becomes 0, so the property still has valid JSON.
  if (!normalNumber(text, &prop.text)) prop.text = "0";
  prop.json = prop.text;
  return prop;
}

TileProp TileProp::ofYesNo(const std::string& key, bool value) {
  TileProp prop;
  prop.key = key;
  prop.type = kYesNo;
  prop.yes = value;
  prop.json = value ? "true" : "false";
  return prop;
}

TileProp TileProp::ofCell(const std::string& key, int row, int column) {
  TileProp prop;
  prop.key = key;
  prop.type = kCell;
  prop.row = row;
  prop.column = column;
  prop.json = cellJson(row, column);
  return prop;
}

// Answers false for blank text alone; a value of unknown shape is still accepted, with its raw
// JSON kept.
bool TileProp::read(const std::string& key, const std::string& json, TileProp* out) {
  const size_t first = json.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return false;
  TileProp prop;
  prop.key = key;
  prop.json = json;
  // This type stands unless a branch below recognises the value, so null, arrays and objects other
  // than a cell end up here.
  prop.type = kOther;
  const char c = json[first];
  if (c == '"') {
    JsonCursor cursor = JsonCursor::over(json);
    cursor.skipSpace();
    prop.type = kText;
    prop.text = cursor.readStringReplacing();
  } else if (c == '-' || isDigit(c)) {
    std::string copy = json;
    while (!copy.empty() && (copy.back() == ' ' || copy.back() == '\n')) copy.pop_back();
    std::string normal;
    if (normalNumber(copy, &normal)) {
      prop.type = kNumber;
      // The parser serves only as a test here: the text keeps the file's spelling, so 1E5 is not
      // turned into 1e5.
      prop.text = copy;
    }
  } else if (json == "true" || json == "false") {
    prop.type = kYesNo;
    prop.yes = json == "true";
  } else if (c == '{' && readCellObject(json, &prop.row, &prop.column)) {
    prop.type = kCell;
  }
  *out = std::move(prop);
  return true;
}

// Text converts to and from numbers and yes/no values; a cell or an unknown value converts only to
// its own type. On false the output is untouched.
bool TileProp::convert(uint8_t to, TileProp* out) const {
  if (to == type) {
    *out = *this;
    return true;
  }
  if (to == kNumber && type == kText) {
    std::string normal;
    if (!normalNumber(text, &normal)) return false;
    *out = ofNumber(key, normal);
    return true;
  }
  if (to == kYesNo && type == kText) {
    // The match is exact, so "Yes" or a padded "yes" is refused.
    if (text == "yes" || text == "true") {
      *out = ofYesNo(key, true);
    } else if (text == "no" || text == "false") {
      *out = ofYesNo(key, false);
    } else {
      return false;
    }
    return true;
  }
  if (to == kText && type == kNumber) {
    *out = ofText(key, text);
    return true;
  }
  if (to == kText && type == kYesNo) {
    *out = ofText(key, yes ? "yes" : "no");
    return true;
  }
  return false;
}

// The list is built aside and moved out at the end, so text that can't be read leaves the caller's
// properties as they were.
bool readProps(const std::string& json, std::vector<TileProp>* out) {
  JsonCursor cursor = JsonCursor::over(json);
  std::vector<RawMember> members;
  if (!readRawMembers(cursor, &members)) return false;
  std::vector<TileProp> props;
  for (const RawMember& member : members) {
    TileProp prop;
    if (TileProp::read(member.key, member.raw, &prop)) props.push_back(std::move(prop));
  }
  *out = std::move(props);
  return true;
}

std::string writeProps(const std::vector<TileProp>& props) {
  std::string out = "{\n";
  for (size_t i = 0; i < props.size(); ++i) {
    // The key is escaped here but the value is written as it stands, so each property's JSON text
    // must already be valid.
    out += "        " + jsonString(props[i].key) + " : " + props[i].json;
    out += i + 1 < props.size() ? ",\n" : "\n";
  }
  out += "      }";
  return out;
}

// With duplicate keys the first one is found. The pointer leads into the list and is good only
// until the list changes.
const TileProp* TileThing::prop(const std::string& key) const {
  for (const TileProp& p : props) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

}  // namespace tvu::pixel
