#include "shells/linux/app/program/relay_standin.h"

#include <string>

#include "editor/base/heap_json.h"
#include "shells/linux/app/mcp/mcp_json.h"

namespace tavlo_program {
namespace {

constexpr std::int64_t kMethodNotFound = -32601;
constexpr std::int64_t kParseError = -32700;
// A line longer than this is no request the relay takes.
constexpr std::size_t kLongestLine = 8 * 1024 * 1024;

}  // namespace

int runRelayStandIn(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    tvu::sound::Json message;
    if (line.size() > kLongestLine || !tvu::sound::parseJson(line.data(), line.size(), message) ||
        message.type != tvu::JsonType::Object) {
      out << tavlo_mcp::jsonRpcError(nullptr, kParseError, "Parse error") << '\n' << std::flush;
      continue;
    }
    const tvu::sound::Json* id = message.get("id");
    // A notification is answered by no one.
    if (id == nullptr) continue;
    out << tavlo_mcp::jsonRpcError(id, kMethodNotFound, kNoServer) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace tavlo_program
