// The id text of a request, with the digits the client wrote where "%.15g"
// would change them.
#include "editor/assistant/request_id.h"

#include <cmath>
#include <cstdlib>

#include "editor/assistant/json_text.h"
#include "script/values/decimal.h"

namespace tvu::mcp {
namespace {

// Walks the top level of a message that has already parsed as one object; every
// step can rely on the text being well-formed JSON.
struct TopLevel {
  std::string_view text;
  size_t pos = 0;

  void skipSpace() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) {
      ++pos;
    }
  }
  void skipString() {
    ++pos;  // the opening quote
    while (pos < text.size() && text[pos] != '"') pos += text[pos] == '\\' ? 2 : 1;
    ++pos;
  }
  void skipValue() {
    if (text[pos] == '"') return skipString();
    if (text[pos] == '{' || text[pos] == '[') {
      uint32_t depth = 0;
      while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
          skipString();
          continue;
        }
        ++pos;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return;
      }
      return;
    }
    while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != ' ' && text[pos] != '\t' &&
           text[pos] != '\n' && text[pos] != '\r') {
      ++pos;
    }
  }
};

// The raw text of the value of the object's member at `index` (0-based).
std::string_view memberValue(std::string_view message, uint32_t index) {
  TopLevel walk{message};
  walk.skipSpace();
  ++walk.pos;  // "{"
  for (uint32_t member = 0;; ++member) {
    walk.skipSpace();
    walk.skipString();  // the name
    walk.skipSpace();
    ++walk.pos;  // ":"
    walk.skipSpace();
    const size_t start = walk.pos;
    walk.skipValue();
    if (member == index) return message.substr(start, walk.pos - start);
    walk.skipSpace();
    if (walk.pos >= message.size() || message[walk.pos] != ',') return {};
    ++walk.pos;
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// RFC 8259's number: the reader takes a little more ("01", "1."), which must
// never be echoed into an answer.
bool strictJsonNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i >= text.size()) return false;
  if (text[i] == '0') {
    ++i;
  } else if (isDigit(text[i])) {
    while (i < text.size() && isDigit(text[i])) ++i;
  } else {
    return false;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i >= text.size() || !isDigit(text[i])) return false;
    while (i < text.size() && isDigit(text[i])) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !isDigit(text[i])) return false;
    while (i < text.size() && isDigit(text[i])) ++i;
  }
  return i == text.size();
}

std::string numberId(std::string_view message, const JsonValue& root, const JsonValue& id) {
  const std::string shortest = numberText(id.number);
  if (std::isfinite(id.number)) {
    char* end = nullptr;
    if (tavlo_script::strtod_c(shortest.c_str(), &end) == id.number) return shortest;
  }
  uint32_t index = 0;
  for (const JsonValue* member = root.first; member != &id; member = member->next) ++index;
  const std::string_view written = memberValue(message, index);
  if (strictJsonNumber(written)) return std::string(written);
  return std::isfinite(id.number) ? shortest : "null";
}

}  // namespace

std::string requestId(std::string_view message, const JsonValue& root) {
  const JsonValue* id = root.get("id");
  if (!id) return "null";
  if (id->type == JsonType::String) {
    std::string out;
    jsonString(out, id->text);
    return out;
  }
  if (id->type == JsonType::Number) return numberId(message, root, *id);
  return "null";
}

}  // namespace tvu::mcp
