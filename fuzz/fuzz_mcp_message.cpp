// Any bytes as one message of an assistant client, read once where it comes
// in. When it reads as an object, no key of it holds U+0000, and the text the
// tool servers are handed for it reads, with their own reader, as the same
// method and the same tool the consent gate saw, and reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "script/values/utf8_form.h"
#include "shells/linux/app/mcp/mcp_message.h"

namespace {

void keysWithoutNul(const tavlo_mcp::JsonValue& value) {
  for (const auto& member : value.members) {
    if (member.key.find('\0') != std::string::npos) std::abort();
    keysWithoutNul(member.value);
  }
  for (const auto& element : value.elements) keysWithoutNul(element);
}

std::string_view textOf(const tvu::JsonValue* value) {
  return value && value->type == tvu::JsonType::String ? std::string_view(value->text, value->length)
                                                       : std::string_view();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tavlo_mcp::McpMessage message =
      tavlo_mcp::readMessage(std::string(reinterpret_cast<const char*>(data), size));
  if (!message.value) return 0;
  keysWithoutNul(*message.value);
  const std::string handed = tavlo_mcp::jsonText(*message.value);
  // A number past the double range has no JSON form: the whole message is written as "{}".
  if (handed == "{}") return 0;

  tvu::Arena arena;
  arena.init(64 * 1024);
  const tvu::JsonValue* root = tvu::jsonParse(handed.data(), static_cast<std::uint32_t>(handed.size()), &arena);
  if (!root || root->type != tvu::JsonType::Object) std::abort();
  const tavlo_mcp::JsonValue* method = message.value->get("method");
  const std::string_view seen = method && method->type == tvu::JsonType::String ? method->text : std::string_view();
  if (textOf(root->get("method")) != seen) std::abort();
  if (const auto name = tavlo_mcp::toolName(*message.value)) {
    const tvu::JsonValue* params = root->get("params");
    if (!params || textOf(params->get("name")) != *name) std::abort();
  }
  arena.destroy();

  // A lone surrogate escape reads as bytes that are not UTF-8, which the strict reading refuses.
  if (tavlo_script::is_well_formed_utf8(handed)) {
    const auto again = tavlo_mcp::readJson(handed);
    if (!again || tavlo_mcp::jsonText(*again) != handed) std::abort();
  }
  return 0;
}
