// The id text of a request, with the digits the client wrote where "%.15g"
// would change them; the id exactly as written, and an answer given that id,
// for the assistant endpoint.
#include "editor/assistant/request_id.h"

#include <cmath>
#include <cstdlib>

#include "editor/assistant/json_text.h"
#include "editor/base/heap_json.h"
#include "script/values/decimal.h"

namespace tvu::mcp {
namespace {

// Walks the top level of an object's text. Every step stays inside the text:
// one that would run past its end leaves `pos` at the end and `broken` set, so
// a text that is no well-formed object is only ever read, never trusted.
struct TopLevel {
  std::string_view text;
  size_t pos = 0;
  bool broken = false;

  bool at(char c) const { return pos < text.size() && text[pos] == c; }
  void clamp() {
    if (pos > text.size()) {
      pos = text.size();
      broken = true;
    }
  }
  void skipSpace() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) {
      ++pos;
    }
  }
  void skipString() {
    ++pos;  // the opening quote
    while (pos < text.size() && text[pos] != '"') pos += text[pos] == '\\' ? 2 : 1;
    ++pos;
    clamp();
  }
  void skipValue() {
    if (pos >= text.size()) {
      broken = true;
      return;
    }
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
      broken = true;
      return;
    }
    while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != ' ' && text[pos] != '\t' &&
           text[pos] != '\n' && text[pos] != '\r') {
      ++pos;
    }
  }
};

// Hands `visit` each top-level member of an object's text in order: its
// index, its name as written (quotes included) and where its value's text
// starts and ends, until `visit` answers true. Stops without a word at the
// first fault.
template <typename Visit>
void eachMember(std::string_view text, const Visit& visit) {
  TopLevel walk{text};
  walk.skipSpace();
  if (!walk.at('{')) return;
  ++walk.pos;
  walk.skipSpace();
  for (uint32_t index = 0; walk.at('"'); ++index) {
    const size_t nameStart = walk.pos;
    walk.skipString();
    const std::string_view name = text.substr(nameStart, walk.pos - nameStart);
    walk.skipSpace();
    if (walk.broken || !walk.at(':')) return;
    ++walk.pos;
    walk.skipSpace();
    const size_t start = walk.pos;
    walk.skipValue();
    if (walk.broken || walk.pos == start) return;
    if (visit(index, name, start, walk.pos)) return;
    walk.skipSpace();
    if (!walk.at(',')) return;
    ++walk.pos;
    walk.skipSpace();
  }
}

// The raw text of the value of the object's member at `index` (0-based).
std::string_view memberValue(std::string_view message, uint32_t index) {
  std::string_view value;
  eachMember(message, [&](uint32_t at, std::string_view, size_t start, size_t end) {
    if (at != index) return false;
    value = message.substr(start, end - start);
    return true;
  });
  return value;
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

std::string requestIdAsSent(std::string_view message, uint32_t index, JsonType type, double number) {
  const std::string_view written = memberValue(message, index);
  if (type == JsonType::String) {
    // The reader took it as a text, so it is a well-formed JSON string as written.
    return written.size() >= 2 && written.front() == '"' && written.back() == '"' ? std::string(written) : "null";
  }
  if (type != JsonType::Number) return "null";
  if (strictJsonNumber(written)) return std::string(written);
  // Loosely written ("01", "1."): the value in its shortest exact form.
  return std::isfinite(number) ? encoderNumber(number) : "null";
}

std::string withRequestId(std::string_view answer, std::string_view id) {
  std::string out;
  eachMember(answer, [&](uint32_t, std::string_view name, size_t start, size_t end) {
    if (name != "\"id\"") return false;
    out.reserve(answer.size() - (end - start) + id.size());
    out.append(answer.substr(0, start)).append(id).append(answer.substr(end));
    return true;
  });
  return out.empty() ? std::string(answer) : out;
}

}  // namespace tvu::mcp
