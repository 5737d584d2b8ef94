// Reading a message with the strict reader into the heap value every later
// step reads, and the tool name a call must carry.
#include "shells/linux/app/mcp/mcp_message.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "editor/assistant/request_id.h"
#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "script/values/utf8_form.h"

namespace tavlo_mcp {
namespace {

// Text is parsed into arena memory and then deep-copied, so the value returned by readJson
// outlives the arena that is destroyed on the way out. readMessage and messageOf build an
// McpMessage from text or from a value, and both leave its value unset for anything but an object.
// Numbers that read as infinity are handled by two functions that split the message between them:
// refusalOfUnwritableNumbers looks at everything except the first "id", withWritableId at that
// "id" alone. toolName accepts or rejects a call's name, and withoutToolName builds the answer for
// a rejection.
constexpr uint64_t kArenaBlockBytes = 64 * 1024;
constexpr int64_t kInvalidParams = -32602;
constexpr std::string_view kNotificationPrefix = "notifications/";

// Recurses through the reader's linked siblings, keeping their order and repeated keys; toolName
// relies on those repeats to notice a second "name".
JsonValue copyOf(const tvu::JsonValue& v) {
  JsonValue out;
  out.type = v.type;
  switch (v.type) {
    case tvu::JsonType::Boolean: out.boolean = v.boolean; break;
    case tvu::JsonType::Number: out.number = v.number; break;
    // Copied by length, so a U+0000 inside a text survives here and toolName can still find it.
    case tvu::JsonType::String: out.text.assign(v.text, v.length); break;
    case tvu::JsonType::Array:
      for (const tvu::JsonValue* e = v.first; e; e = e->next) out.elements.push_back(copyOf(*e));
      break;
    case tvu::JsonType::Object:
      // The reader refuses keys holding U+0000, so the C text is the whole key.
      for (const tvu::JsonValue* m = v.first; m; m = m->next) out.members.push_back({m->name, copyOf(*m)});
      break;
    case tvu::JsonType::Null: break;
  }
  return out;
}

// Searches arrays and objects to any depth and stops at the first hit: [1, {"a": 1e999}] is true,
// because 1e999 reads as infinity.
bool holdsUnwritableNumber(const JsonValue& value) {
  switch (value.type) {
    case tvu::JsonType::Number: return !std::isfinite(value.number);
    case tvu::JsonType::Array:
      return std::any_of(value.elements.begin(), value.elements.end(), holdsUnwritableNumber);
    case tvu::JsonType::Object:
      return std::any_of(value.members.begin(), value.members.end(),
                         [](const tvu::sound::JsonMember& m) { return holdsUnwritableNumber(m.value); });
    default: return false;
  }
}

bool unwritableId(const JsonValue& message) {
  const JsonValue* id = message.type == tvu::JsonType::Object ? message.get("id") : nullptr;
  return id != nullptr && holdsUnwritableNumber(*id);
}

// What stands in for an id that cannot be written: see withWritableId.
JsonValue writableId(const JsonValue& id) {
  return id.type == tvu::JsonType::Number ? tvu::jsonNumber(0) : JsonValue{};
}

// No answer is due to a message without an id, nor to a notification's method.
bool isNotification(const JsonValue& message) {
  const JsonValue* method = message.get("method");
  return message.get("id") == nullptr ||
         (method != nullptr && method->type == tvu::JsonType::String && method->text.starts_with(kNotificationPrefix));
}

}  // namespace

// Three outcomes: nullopt lets the message go on, an empty text drops a notification silently, and
// any other text is the error to send.
std::optional<std::string> refusalOfUnwritableNumbers(const JsonValue& message) {
  if (message.type != tvu::JsonType::Object) return std::nullopt;
  bool inParams = false;
  bool elsewhere = false;
  // The first "id" is the one every lookup finds; a repeated one is only more of the message.
  bool idSeen = false;
  for (const tvu::sound::JsonMember& m : message.members) {
    // Only the first "id" is exempt. In {"id":1,"id":1e999} the second one counts as elsewhere, so
    // the message is refused as an invalid request.
    const bool isId = m.key == "id" && !idSeen;
    idSeen = idSeen || m.key == "id";
    if (isId || !holdsUnwritableNumber(m.value)) continue;
    (m.key == "params" ? inParams : elsewhere) = true;
  }
  if (!inParams && !elsewhere) return std::nullopt;
  if (isNotification(message)) return std::string();
  // Not null here: isNotification has already returned true for a message without an "id".
  const JsonValue* id = message.get("id");
  // Declared outside the condition because id may point at it until the error text is built.
  const JsonValue standIn = writableId(*id);
  if (unwritableId(message)) id = &standIn;
  // When both flags are set, the fault outside "params" decides the code.
  return elsewhere ? jsonRpcError(id, kInvalidRequest, "A number in the message is beyond what Tavlo can read (about 1.8e308).")
                   : jsonRpcError(id, kInvalidParams, "params: a number beyond what Tavlo can read (about 1.8e308).");
}

std::optional<McpMessage> withWritableId(const McpMessage& message) {
  if (!message.value || !unwritableId(*message.value)) return std::nullopt;
  // Only the parsed value changes below; the copy keeps the text as received and the id as the
  // client wrote it.
  McpMessage replaced = message;
  JsonValue& id = tvu::jsonField(*replaced.value, "id");
  id = writableId(id);
  return replaced;
}

std::optional<JsonValue> readJson(std::string_view text, std::string* requestId) {
  // The size check comes first because the parser takes a 32-bit length, and the cast below would
  // cut a longer one short.
  if (text.size() > std::numeric_limits<uint32_t>::max() || !tavlo_script::is_well_formed_utf8(text)) {
    return std::nullopt;
  }
  tvu::Arena arena;
  arena.init(kArenaBlockBytes);
  // Frees the arena on every return path, including a failed parse. On success the copy in the
  // return statement is complete before this destructor runs.
  struct ArenaRelease {
    tvu::Arena& arena;
    ~ArenaRelease() { arena.destroy(); }
  } release{arena};
  const tvu::JsonValue* root = tvu::jsonParse(text.data(), static_cast<uint32_t>(text.size()), &arena);
  if (root == nullptr) return std::nullopt;
  if (requestId != nullptr && root->type == tvu::JsonType::Object) {
    *requestId = "null";
    // Counts members in step with the list, so requestIdAsSent is told which member of the text
    // holds the id.
    uint32_t index = 0;
    // The first "id", the one every lookup finds.
    for (const tvu::JsonValue* member = root->first; member; member = member->next, ++index) {
      if (std::strcmp(member->name, "id") != 0) continue;
      *requestId = tvu::mcp::requestIdAsSent(text, index, member->type, member->number);
      break;
    }
  }
  return copyOf(*root);
}

McpMessage readMessage(std::string text) {
  McpMessage message{std::move(text), std::nullopt};
  // A failed parse or a root that is not an object leaves the id at "null" and the value unset,
  // while the text is kept either way.
  if (auto value = readJson(message.text, &message.id); value && value->type == tvu::JsonType::Object) {
    message.value = std::move(value);
  }
  return message;
}

McpMessage messageOf(JsonValue value) {
  McpMessage message{jsonText(value), std::nullopt};
  if (value.type == tvu::JsonType::Object) {
    const JsonValue* id = value.get("id");
    // An infinite number has no JSON text, so such an id stays "null", as does one that is neither
    // number nor text.
    if (id && ((id->type == tvu::JsonType::Number && std::isfinite(id->number)) || id->type == tvu::JsonType::String)) {
      message.id = jsonText(*id);
    }
    message.value = std::move(value);
  }
  return message;
}

std::optional<std::string> toolName(const JsonValue& message) {
  const JsonValue* params = message.type == tvu::JsonType::Object ? message.get("params") : nullptr;
  if (params == nullptr || params->type != tvu::JsonType::Object) return std::nullopt;
  const JsonValue* name = nullptr;
  // Walks every member instead of using get, which would stop at the first "name" and hide a
  // repeat.
  for (const tvu::sound::JsonMember& member : params->members) {
    if (member.key != "name") continue;
    if (name != nullptr) return std::nullopt;  // two names: readers that take the last would run another tool
    name = &member.value;
  }
  if (name == nullptr || name->type != tvu::JsonType::String) return std::nullopt;
  if (name->text.find('\0') != std::string::npos) return std::nullopt;
  return name->text;
}

std::string withoutToolName(const JsonValue& message) {
  const JsonValue* id = message.get("id");
  // Empty means there is nothing to send.
  if (id == nullptr) return {};
  return jsonRpcError(id, kInvalidParams, "params: an object with one \"name\", the tool's name as a text");
}

}  // namespace tavlo_mcp
