// Tool arguments read leniently.
#include "editor/assistant/arguments.h"

namespace tvu::mcp {
namespace {

// Looks up one member of a call's arguments and hands it on only when its JSON type matches, so
// null arguments, an absent member and a wrong type all end as the same null. The readers below go
// through this lookup and turn that null into their own form of absence: null, an empty optional
// or the caller's fallback. Texts are handed out uncopied, so they last no longer than the parsed
// JSON.
const JsonValue* member(const JsonValue* arguments, const char* name, JsonType type) {
  const JsonValue* value = arguments ? arguments->get(name) : nullptr;
  return value && value->type == type ? value : nullptr;
}

}  // namespace

const char* textArg(const JsonValue* arguments, const char* name) {
  const JsonValue* value = member(arguments, name, JsonType::String);
  return value ? value->text : nullptr;
}

std::optional<std::string_view> textValue(const JsonValue* arguments, const char* name) {
  const JsonValue* value = member(arguments, name, JsonType::String);
  if (!value) return std::nullopt;
  return std::string_view(value->text, value->length);
}

std::optional<bool> flagArg(const JsonValue* arguments, const char* name) {
  const JsonValue* value = member(arguments, name, JsonType::Boolean);
  if (!value) return std::nullopt;
  return value->boolean != 0;
}

const JsonValue* objectArg(const JsonValue* arguments, const char* name) {
  return member(arguments, name, JsonType::Object);
}

const JsonValue* arrayArg(const JsonValue* arguments, const char* name) {
  return member(arguments, name, JsonType::Array);
}

int64_t intArg(const JsonValue* arguments, const char* name, int64_t fallback) {
  const JsonValue* value = member(arguments, name, JsonType::Number);
  if (!value) return fallback;
  // 2.9 gives 2 and -2.9 gives -2; the fallback is used here only for not-a-number.
  return wholeNumber<int64_t>(value->number).value_or(fallback);
}

}  // namespace tvu::mcp
