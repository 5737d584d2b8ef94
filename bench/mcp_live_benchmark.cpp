// The live assistant server: a tools/call of read_file (a small script) on
// one keep-alive loopback connection, through the listener, the hop onto the
// main loop, the client session's gate and routing, and the project window's
// own tool server; p50 and p99 of the round trip as counters "p50_us" and
// "p99_us".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/mcp_client.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/stand_in_window.h"
#include "shells/linux/app/mcp/waiting_loop.h"
#include "test-support/zip_writer.h"

namespace {

// A token store that keeps the token in memory: the benchmark writes no secret file.
class MemoryTokens : public tavlo_mcp::McpTokenStore {
 public:
  std::optional<std::string> read(const std::string&) override { return token_; }
  bool keep(const std::optional<std::string>& token, const std::string&) override {
    token_ = token;
    return true;
  }

 private:
  std::optional<std::string> token_;
};

using tavlo_bench::McpClient;
using tavlo_bench::mcpPost;


void BM_LiveReadFileRoundTrip(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavlo-mcp-live-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"name":"Bench","meta":{"projectID":"bench"}})");
  zip.add("main.py", "def update():\n    pass\n");
  auto window = tavlo_mcp::StandInWindow::fromArchive(zip.finish(), "Bench", std::nullopt);

  tavlo_mcp::WaitingLoop loop;
  auto host = std::make_unique<tavlo_mcp::McpLiveHost>(loop, folder.string(), std::make_shared<MemoryTokens>());
  host->systemLog = [](const std::string&) {};
  host->defaultPort = 0;
  host->resources = [](const std::string&) { return std::optional<tavlo_mcp::FileBytes>(); };
  host->addWindow(window, tavlo_mcp::McpLiveHost::WindowPlace::Front);
  host->allow("bench");
  if (!host->start()) {
    state.SkipWithError("the server did not start");
    return;
  }
  const uint16_t port = host->currentEndpoint().port;
  const std::string token = host->currentEndpoint().token;
  // From here on the host is touched only on the loop's thread.
  std::atomic<bool> done{false};
  std::thread mainThread([&] {
    while (!done.load()) loop.runOnce(0.05);
  });

  McpClient client(port);
  client.send(mcpPost(port, token,
                   R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
                   R"("capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})",
                   ""));
  const std::string session = client.read();
  const std::string call = mcpPost(port, token,
                                R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_file",)"
                                R"("arguments":{"file":"main.py"}}})",
                                session);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    client.send(call);
    client.read();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];

  std::atomic<bool> stopped{false};
  loop.post([&] {
    host->stop();
    host->projectClosed(*window);
    stopped.store(true);
  });
  while (!stopped.load()) std::this_thread::yield();
  done.store(true);
  mainThread.join();
  host.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LiveReadFileRoundTrip)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
