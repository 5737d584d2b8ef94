// Any bytes as one message to the assistant tool server over a small project:
// every answer is one line, and it is empty or a JSON object (an answer of the
// server must always be something the client can read).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/assistant/server.h"
#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "editor/project/game_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvu::game::Session* const session = [] {
    auto* made = new tvu::game::Session();
    const char script[] = "def start():\n  print('hi')\n";
    made->setFile("main.py", reinterpret_cast<const std::uint8_t*>(script), sizeof script - 1);
    return made;
  }();
  tvu::mcp::Server server(session, "small");
  // Every other message goes through a server with a save hook, so the save row is reached too.
  if (size > 0 && data[0] % 2 == 0) server.saveHook = [](std::string*) { return true; };
  const std::string reply = server.handle(std::string_view(reinterpret_cast<const char*>(data), size));
  if (reply.find('\n') != std::string::npos || reply.find('\r') != std::string::npos) std::abort();
  if (reply.empty()) return 0;
  tvu::Arena arena;
  arena.init(64 * 1024);
  const tvu::JsonValue* parsed = tvu::jsonParse(reply.data(), static_cast<std::uint32_t>(reply.size()), &arena);
  if (!parsed || parsed->type != tvu::JsonType::Object) std::abort();
  arena.destroy();
  return 0;
}
