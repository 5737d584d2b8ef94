// Checking the names of a call's arguments against the tool's input schema.
#include "editor/assistant/argument_names.h"

#include <cstring>
#include <limits>
#include <vector>

namespace tvu::mcp {
namespace {

// A schema is a few hundred bytes: its nodes fit in one block.
constexpr uint64_t kSchemaArenaBlock = 16 * 1024;

struct Names {
  std::vector<std::string_view> taken;     // "properties", in schema order
  std::vector<std::string_view> required;  // "required", in schema order
};

bool listed(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

std::string quotedList(const std::vector<std::string_view>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out.append("\"").append(names[i]).append("\"");
  }
  return out;
}

// What the tool takes, in words: "read_file takes \"file\" and \"lines\"".
std::string takes(const Tool& tool, const Names& names) {
  std::string out(tool.name);
  if (names.taken.empty()) return out + " takes no arguments";
  return out + " takes " + quotedList(names.taken) +
         (names.required.empty() ? std::string() : "; " + quotedList(names.required) + " required");
}

}  // namespace

std::string argumentNamesFault(const Tool& tool, const JsonValue* arguments) {
  Arena arena;
  arena.init(kSchemaArenaBlock);
  const JsonValue* schema = tool.inputSchema.size() <= std::numeric_limits<uint32_t>::max()
                                ? jsonParse(tool.inputSchema.data(), static_cast<uint32_t>(tool.inputSchema.size()), &arena)
                                : nullptr;
  std::string fault;
  if (schema != nullptr) {
    Names names;
    // The schema's texts stay in the arena while the names are in use.
    if (const JsonValue* properties = schema->get("properties"); properties && properties->type == JsonType::Object) {
      for (const JsonValue* p = properties->first; p != nullptr; p = p->next) names.taken.emplace_back(p->name);
    }
    if (const JsonValue* required = schema->get("required"); required && required->type == JsonType::Array) {
      for (const JsonValue* r = required->first; r != nullptr; r = r->next) {
        if (r->type == JsonType::String) names.required.emplace_back(r->text, r->length);
      }
    }
    // A name the tool does not take where a required one is missing is a
    // misnamed argument; either alone the tool answers itself, as it reads
    // leniently (some read more than their schema lists, some do without a
    // "required" one).
    const bool closed = !schema->flag("additionalProperties", true);
    const char* unknown = nullptr;
    for (const JsonValue* a = arguments != nullptr ? arguments->first : nullptr; a != nullptr && !unknown; a = a->next) {
      if (closed && !listed(names.taken, a->name)) unknown = a->name;
    }
    bool missing = false;
    for (std::string_view required : names.required) {
      const std::string key(required);
      missing = missing || arguments == nullptr || arguments->get(key.c_str()) == nullptr;
    }
    if (unknown != nullptr && missing) fault = std::string("no argument \"").append(unknown).append("\": ") + takes(tool, names);
  }
  arena.destroy();
  return fault;
}

}  // namespace tvu::mcp
