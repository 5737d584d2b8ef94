// Accessors, builders and the compact writer of the heap JSON value.
#include <cmath>

#include "editor/base/heap_json.h"
#include "editor/base/json_escape.h"
#include "editor/base/number_text.h"

namespace tvu {
namespace sound {
namespace {

// Looks up, edits and writes heap JSON values. The compact writer recurses through a tree and
// appends to one string, with strings and keys going through the shared escape code. The builders
// return fresh values with the type set, and jsonField and jsonRemove then change an object's
// member list in place. Lookups scan that list from the front, so the first of several equal keys
// wins.
constexpr int kCompactDoublePrecision = 17;
// Nine significant digits are enough to tell any two floats apart: 0.1f widens to 0.10000000149...
// and is written as 0.100000001.
constexpr int kFloatPrecision = 9;

void appendQuoted(std::string& out, std::string_view text, JsonEscapeStyle style) {
  writeJsonQuoted(text.data(), text.size(), style, [&](const char* bytes, uint64_t n) { out.append(bytes, n); });
}

void appendNumber(std::string& out, double value, int precision) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  out += formatGeneral(value, precision).view();
}

// Objects are written from their members and not from the source text kept in `text`, so edits
// made after parsing appear in the output.
void writeCompact(std::string& out, const Json& v) {
  switch (v.type) {
    case JsonType::Boolean: out += v.boolean ? "true" : "false"; return;
    case JsonType::Number: appendNumber(out, v.number, kCompactDoublePrecision); return;
    case JsonType::String: appendQuoted(out, v.text, JsonEscapeStyle::Compact); return;
    case JsonType::Array:
      out.push_back('[');
      for (size_t i = 0; i < v.elements.size(); ++i) {
        if (i) out.push_back(',');
        writeCompact(out, v.elements[i]);
      }
      out.push_back(']');
      return;
    case JsonType::Object:
      out.push_back('{');
      for (size_t i = 0; i < v.members.size(); ++i) {
        if (i) out.push_back(',');
        appendQuoted(out, v.members[i].key, JsonEscapeStyle::Compact);
        out.push_back(':');
        writeCompact(out, v.members[i].value);
      }
      out.push_back('}');
      return;
    default: out += "null"; return;
  }
}

}  // namespace

// The pointer leads into the member list, so adding or removing members can leave it dangling.
const Json* Json::get(std::string_view key) const {
  for (const JsonMember& m : members) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

double Json::num(std::string_view key, double fallback) const {
  const Json* m = get(key);
  if (!m) return fallback;
  if (m->type == JsonType::Number) return m->number;
  if (m->type == JsonType::Boolean) return m->boolean ? 1 : 0;
  // A member that exists but holds a string, null or a container also gives the fallback; the
  // string "12" is not converted.
  return fallback;
}

std::string Json::str(std::string_view key, std::string_view fallback) const {
  const Json* m = get(key);
  return m && m->type == JsonType::String ? m->text : std::string(fallback);
}

std::string jsonQuote(std::string_view text) {
  std::string out;
  appendQuoted(out, text, JsonEscapeStyle::Compact);
  return out;
}

std::string jsonFloat(float value) {
  std::string out;
  appendNumber(out, static_cast<double>(value), kFloatPrecision);
  return out;
}

std::string jsonWrite(const Json& value) {
  std::string out;
  writeCompact(out, value);
  return out;
}

}  // namespace sound

sound::Json jsonString(std::string_view text) {
  sound::Json v;
  v.type = JsonType::String;
  v.text = text;
  return v;
}

sound::Json jsonNumber(double value) {
  sound::Json v;
  v.type = JsonType::Number;
  v.number = value;
  return v;
}

sound::Json jsonBool(bool flag) {
  sound::Json v;
  v.type = JsonType::Boolean;
  v.boolean = flag ? 1 : 0;
  return v;
}

sound::Json jsonObject() {
  sound::Json v;
  v.type = JsonType::Object;
  return v;
}

// The reference points into the member vector, and a later call that appends to the same object
// may move it, so finish with one before asking for the next. The object's type is not set here;
// the writers skip members unless it is already Object.
sound::Json& jsonField(sound::Json& object, std::string_view key) {
  for (sound::JsonMember& m : object.members) {
    if (m.key == key) return m.value;
  }
  object.members.push_back(sound::JsonMember{std::string(key), sound::Json{}});
  return object.members.back().value;
}

void jsonRemove(sound::Json& object, std::string_view key) {
  for (auto it = object.members.begin(); it != object.members.end(); ++it) {
    if (it->key == key) {
      // Erasing invalidates the iterator, hence the return. With {"a":1,"a":2} the second "a"
      // remains, and lookups then find 2.
      object.members.erase(it);
      return;
    }
  }
}

}  // namespace tvu
