// The assistant server of a build without one: requests get a JSON-RPC error
// that says so, notifications get no answer.
#include "editor/chrome/assistant_server.h"

#include <cmath>
#include <cstdio>

#include "editor/base/arena.h"
#include "editor/base/json_escape.h"
#include "editor/base/json_tree.h"

namespace tvu::mcp {
namespace {

constexpr uint64_t kArenaBlock = 4096;

// The id as the request wrote it: a number, a text or null.
bool writeId(const JsonValue& id, std::string& out) {
  switch (id.type) {
    case JsonType::Null:
      out += "null";
      return true;
    case JsonType::String:
      writeJsonQuoted(id.text, std::char_traits<char>::length(id.text), JsonEscapeStyle::Compact,
                      [&](const char* bytes, uint64_t n) { out.append(bytes, n); });
      return true;
    case JsonType::Number: {
      char number[32];
      if (std::trunc(id.number) == id.number && std::fabs(id.number) < 1e15) {
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(id.number));
      } else {
        std::snprintf(number, sizeof number, "%.17g", id.number);
      }
      out += number;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string Server::handle(std::string_view request) {
  Arena arena;
  arena.init(kArenaBlock);
  std::string reply;
  const JsonValue* root = jsonParse(request.data(), static_cast<uint32_t>(request.size()), &arena);
  const JsonValue* id = root ? root->get("id") : nullptr;
  if (id) {
    std::string idText;
    if (writeId(*id, idText)) {
      char error[128];
      std::snprintf(error, sizeof error, "\"error\":{\"code\":%d,\"message\":\"%s\"}}", kNoServerCode,
                    kNoServerMessage);
      reply = "{\"jsonrpc\":\"2.0\",\"id\":" + idText + "," + error;
    }
  }
  arena.destroy();
  return reply;
}

const char* instructions() { return ""; }

}  // namespace tvu::mcp
