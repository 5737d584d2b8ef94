// The box behind the C interface's TVUMcp handle: the server with what the
// host reads back (the last reply and activity texts, the change count) and
// the host's C hooks that the server's own hooks call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "editor/assistant/server.h"
#include "editor/capi/tvu_assistant.h"

struct TVUMcp {
  TVUMcp(tvu::game::Session* session, std::string title) : server(session, std::move(title)) {}

  tvu::mcp::Server server;
  std::string reply;
  std::string activity;
  uint32_t changes = 0;
  TVUMcpSaveHook save = nullptr;
  void* saveContext = nullptr;
  TVUMcpRenderHook renderer = nullptr;
  void* rendererContext = nullptr;
};
