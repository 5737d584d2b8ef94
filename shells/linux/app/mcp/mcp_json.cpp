// jsonText and the JSON-RPC error response.
#include "shells/linux/app/mcp/mcp_json.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/base/json_escape.h"

namespace tavlo_mcp {
namespace {

using tvu::JsonType;

void appendQuoted(std::string& out, std::string_view text) {
  tvu::writeJsonQuoted(text.data(), text.size(), tvu::JsonEscapeStyle::Compact,
                       [&](const char* bytes, uint64_t n) { out.append(bytes, n); });
}

// Appends the value to out, recursing into arrays and objects. False from any depth stops the
// whole write and leaves partial text in out, which jsonText discards.
bool write(std::string& out, const JsonValue& v) {
  switch (v.type) {
    case JsonType::Null: out += "null"; return true;
    case JsonType::Boolean: out += v.boolean ? "true" : "false"; return true;
    case JsonType::Number:
      // JSON has no form for infinity or NaN.
      if (!std::isfinite(v.number)) return false;
      out += tvu::encoderNumber(v.number);
      return true;
    case JsonType::String: appendQuoted(out, v.text); return true;
    case JsonType::Array:
      out += '[';
      for (size_t i = 0; i < v.elements.size(); ++i) {
        if (i) out += ',';
        if (!write(out, v.elements[i])) return false;
      }
      out += ']';
      return true;
    case JsonType::Object: {
      // Pointers are sorted instead of members, so the const value is neither changed nor copied.
      std::vector<const tvu::sound::JsonMember*> order;
      order.reserve(v.members.size());
      for (const auto& m : v.members) order.push_back(&m);
      // Being stable, the sort keeps members with equal keys in their stored order.
      std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->key < b->key; });
      out += '{';
      for (size_t i = 0; i < order.size(); ++i) {
        if (i) out += ',';
        appendQuoted(out, order[i]->key);
        out += ':';
        if (!write(out, order[i]->value)) return false;
      }
      out += '}';
      return true;
    }
  }
  // Reached only by a type that matches no case above.
  return false;
}

}  // namespace

// An object holding b true, then a as an array of null and false, gives
// {"a":[null,false],"b":true}. One unwritable number anywhere turns the whole text into "{}".
std::string jsonText(const JsonValue& value) {
  std::string out;
  return write(out, value) ? out : "{}";
}

std::string jsonRpcError(const JsonValue* id, int64_t code, std::string_view message) {
  JsonValue error = tvu::jsonObject();
  tvu::jsonField(error, "code") = tvu::jsonNumber(static_cast<double>(code));
  tvu::jsonField(error, "message") = tvu::jsonString(message);
  JsonValue response = tvu::jsonObject();
  tvu::jsonField(response, "error") = std::move(error);
  // The id is copied with its type, so a string id stays a string.
  tvu::jsonField(response, "id") = id ? *id : JsonValue{};
  tvu::jsonField(response, "jsonrpc") = tvu::jsonString("2.0");
  return jsonText(response);
}

}  // namespace tavlo_mcp
