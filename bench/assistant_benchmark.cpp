// The assistant tool server's heavy tools on the arena demo game (samples/arena
// of this build, assembled by the target demo_game): the run tool's 300 frames
// with two captures, and read_world of 200 entities of a kept frame. Pictures
// are drawn by a hook that fills the buffer, so the figures are the server's
// and the session's own, not a renderer's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/assistant/server.h"
#include "editor/project/game_session.h"

namespace {

std::filesystem::path arenaFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "samples" / "arena";
}

// Every file of the demo game's folder into the session; false when there is none.
bool loadArena(tvu::game::Session& session) {
  const std::filesystem::path folder = arenaFolder();
  std::error_code error;
  bool any = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    session.setFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    any = true;
  }
  return any;
}

bool fill(const TVUGameFrame& frame, const tvu::mcp::Server::TextureLookup&, int32_t scale, uint8_t* pixels) {
  const size_t bytes = size_t{frame.width} * frame.height * size_t(scale) * size_t(scale) * 4;
  for (size_t i = 0; i < bytes; ++i) pixels[i] = static_cast<uint8_t>(i);
  return true;
}

std::string call(tvu::mcp::Server& server, const char* tool, const char* arguments) {
  return server.handle(std::string(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")") + tool +
                       R"(","arguments":)" + arguments + "}}");
}

void BM_RunTool(benchmark::State& state) {
  tvu::game::Session session;
  if (!loadArena(session)) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  tvu::mcp::Server server(&session, "arena");
  server.rendererHook = fill;
  for (auto _ : state) {
    const std::string reply = call(server, "run", R"({"frames":300,"capture":[150,300]})");
    if (reply.find(R"(\"ok\":true)") == std::string::npos) {
      state.SkipWithError("the run did not end well");
      return;
    }
  }
}
BENCHMARK(BM_RunTool)->Unit(benchmark::kMillisecond);

void BM_ReadWorld200(benchmark::State& state) {
  tvu::game::Session session;
  if (!loadArena(session)) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  tvu::mcp::Server server(&session, "arena");
  call(server, "run", R"({"frames":60})");
  for (auto _ : state) {
    const std::string reply = call(server, "read_world", R"({"source":"run","limit":200})");
    benchmark::DoNotOptimize(reply.data());
  }
}
BENCHMARK(BM_ReadWorld200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
