// The assistant tool server of one open project: JSON-RPC 2.0 messages of the
// Model Context Protocol in, one reply line out, through `handle`. It knows no
// transport; the C interface hands it each message on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu_game.h"
#include "editor/base/json_tree.h"

namespace tvu::game {
class Session;
}

namespace tvu::mcp {

// The protocol versions the server speaks, the first the one it answers a
// client that asks for another or none.
inline constexpr std::string_view kProtocolVersions[] = {"2025-06-18", "2025-03-26", "2024-11-05"};
inline constexpr std::string_view kServerName = "tavlo";
inline constexpr std::string_view kServerVersion = "26.7";

// JSON-RPC error codes of messages the server cannot take.
inline constexpr int kParseError = -32700;
inline constexpr int kNoSuchMethod = -32601;
inline constexpr int kBadParams = -32602;

class Server {
 public:
  // True when the host wrote the project to disk; on false it may have put the
  // reason into the text.
  using SaveHook = std::function<bool(std::string* error)>;
  using ChangeHook = std::function<void()>;
  using TextureLookup = std::function<const TVUGameTexture*(uint32_t id)>;
  // Draws a recorded frame at the scale into a zeroed RGBA buffer of
  // (width x scale) x (height x scale) pixels; true when it did.
  using RendererHook = std::function<bool(const TVUGameFrame& frame, const TextureLookup& textures, int32_t scale,
                                          uint8_t* pixels)>;
  using ClockHook = std::function<double()>;

  Server(game::Session* session, std::string title);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // One message in; the reply, or "" when none is due (a notification, or a
  // message without an id).
  std::string handle(std::string_view message);
  // The result JSON of a tool of the catalogue; `error` set when it refused.
  std::string dispatch(std::string_view name, const JsonValue* arguments, bool& error);

  SaveHook saveHook;          // empty: the save tool does not exist
  ChangeHook changeHook;      // called after every recorded change
  RendererHook rendererHook;  // empty: no pictures
  ClockHook clockHook;        // empty: the host's clocks
  int32_t askFirst = 0;       // -1 follow the preference, 0 off, 1 on
  std::vector<std::string> images;  // PNGs attached to the current tool result
  game::Session* session = nullptr;  // the person's game; not owned, may be null
  std::string title;
  std::string client;           // from the last initialize's clientInfo
  std::string protocolVersion;  // agreed at the last initialize

 private:
  std::string initialize(const JsonValue* params);
  std::string listTools() const;
  std::string callTool(std::string_view id, const JsonValue* params);
};

// The instructions text of the initialize answer.
const char* instructions();

}  // namespace tvu::mcp
