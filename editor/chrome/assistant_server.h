// The assistant tool server as the window's C interface drives it. This build
// has no assistant server yet: every request with an id is answered with a
// JSON-RPC "method not found" error, there is no activity, nothing to revert,
// accept, reject or undo, and the instructions are empty. The handle's box keeps
// what the host reads back (reply, activity) and the host's hooks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/capi/tvu.h"

namespace tvu::mcp {

// The error every request with an id gets from this build.
inline constexpr int32_t kNoServerCode = -32601;
inline constexpr const char* kNoServerMessage = "Tavlo has no assistant server yet";

struct Server {
  std::string title;
  // -1 follows the preference, 0 off, 1 on.
  int32_t askFirst = -1;
  bool canSave = false;
  bool canPicture = false;

  // One JSON-RPC message in, one reply out ("" for a notification or text that
  // is no JSON-RPC message).
  std::string handle(std::string_view request);
};

const char* instructions();

}  // namespace tvu::mcp

struct TVUMcp {
  tvu::mcp::Server server;
  std::string reply;
  std::string activity;
  uint32_t changes = 0;
  TVUMcpSaveHook save = nullptr;
  void* saveContext = nullptr;
  TVUMcpRenderHook renderer = nullptr;
  void* rendererContext = nullptr;
};
