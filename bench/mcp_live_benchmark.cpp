// The live assistant server: a tools/call of read_file (a small script) on
// one keep-alive loopback connection, through the listener, the hop onto the
// main loop, the client session's gate and routing, and the project window's
// own tool server; p50 and p99 of the round trip as counters "p50_us" and
// "p99_us". Then a project window's side, without the network: an idle
// activity pass of one window, a pass after a change with 4 sessions of 100
// steps and 50 changes each, and the Undo item's title with no AI change and
// with a snapshot of 200 files and 50 MB to compare.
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
#include "editor/compose/register_editor.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/stand_in_window.h"
#include "shells/linux/app/mcp/waiting_loop.h"
#include "test-support/zip_writer.h"

namespace {

// A token store that keeps the token in memory: the benchmark writes no secret file.
class MemoryTokens : public tavlo_mcp::McpTokenStore {
 public:
  // Neither method looks at the name it is given, so an instance holds one token for all names,
  // and none until keep stores it.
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
  // The process id in the name keeps two runs at the same time out of each other's folder, which
  // is deleted whole at the end.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavlo-mcp-live-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"name":"Bench","meta":{"projectID":"bench"}})");
  zip.add("main.py", "def update():\n    pass\n");
  tavlo_mcp::WaitingLoop loop;
  auto window = tavlo_mcp::StandInWindow::fromArchive(zip.finish(), "Bench", std::nullopt, loop);
  auto host = std::make_unique<tavlo_mcp::McpLiveHost>(loop, folder.string(), std::make_shared<MemoryTokens>());
  host->systemLog = [](const std::string&) {};
  host->defaultPort = 0;
  host->resources = [](const std::string&) { return std::optional<tavlo_mcp::FileBytes>(); };
  host->addWindow(window, tavlo_mcp::McpLiveHost::WindowPlace::Front);
  // This must be the name the client gives in its initialize message below.
  host->allow("bench");
  if (!host->start()) {
    state.SkipWithError("the server did not start");
    return;
  }
  // Port and token are copied out before the loop's thread starts, so the client side never has to
  // ask the host for them.
  const uint16_t port = host->currentEndpoint().port;
  const std::string token = host->currentEndpoint().token;
  // From here on the host is touched only on the loop's thread.
  std::atomic<bool> done{false};
  // The loop needs a thread of its own because client.read() blocks this one until the response is
  // in, and the response depends on work done on the loop. The flag is checked between runs of the
  // loop.
  std::thread mainThread([&] {
    while (!done.load()) loop.runOnce(0.05);
  });

  McpClient client(port);
  client.send(mcpPost(port, token,
                   R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
                   R"("capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})",
                   ""));
  // Drains the initialize response as well as giving the id, so that each timed read meets the
  // reply to its own call.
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
  // With 5000 iterations these are the sorted samples at index 2500 and, for p99, at 5000 * 99 /
  // 100 = 4950.
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];

  // Shutdown keeps to the rule that only the loop's thread touches the host: stopping is posted to
  // the loop, and this thread waits for the flag. Setting done before the flag is seen could end
  // the loop with the posted work still queued. The lambda captures locals by reference, which is
  // a second reason to wait here.
  std::atomic<bool> stopped{false};
  loop.post([&] {
    host->stop();
    host->projectClosed(*window);
    stopped.store(true);
  });
  while (!stopped.load()) std::this_thread::yield();
  done.store(true);
  mainThread.join();
  // Once the thread is joined nothing else can reach the host, so it can be destroyed here, ahead
  // of the loop it was built on.
  host.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LiveReadFileRoundTrip)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A live host driven message by message, with one stand-in window.
struct WindowBench {
  // Sets up host and window without calling start(), so messages go straight to the host. The
  // window can come back null, so each benchmark checks it before going on.
  explicit WindowBench(std::vector<uint8_t> archive) {
    // The window's panes are the editor's own views, wired as the application wires them.
    tvu::registerEditor();
    folder = std::filesystem::temp_directory_path() / ("tavlo-mcp-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    host = std::make_unique<tavlo_mcp::McpLiveHost>(loop, folder.string(), std::make_shared<MemoryTokens>());
    host->systemLog = [](const std::string&) {};
    host->resources = [](const std::string&) { return std::optional<tavlo_mcp::FileBytes>(); };
    window = tavlo_mcp::StandInWindow::fromArchive(archive, "Bench", std::nullopt, loop);
    if (window) host->addWindow(window, tavlo_mcp::McpLiveHost::WindowPlace::Front);
  }
  ~WindowBench() {
    // Order matters: sessions end and the project is closed while both host and window still
    // exist, and only then are the two released. The folder goes last, when no host is left that
    // was given its path.
    for (auto& box : boxes) host->sessionEnded(box);
    if (window) host->projectClosed(*window);
    window.reset();
    host.reset();
    std::filesystem::remove_all(folder);
  }
  // Allows the name first and then introduces itself with that same name in clientInfo. The name
  // is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The box is also
  // kept in the list, for the destructor to end its session.
  std::shared_ptr<tavlo_mcp::McpLiveHost::SessionBox> client(const std::string& name) {
    host->allow(name);
    auto box = std::make_shared<tavlo_mcp::McpLiveHost::SessionBox>();
    send(box, R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
              R"("capabilities":{},"clientInfo":{"name":")" + name + R"(","version":"1"}}})");
    boxes.push_back(box);
    return box;
  }
  // Replies are dropped, so a refused call goes unnoticed here. Nothing in this struct runs the
  // loop, so the benchmarks count on a message having taken effect by the time receive returns.
  void send(const std::shared_ptr<tavlo_mcp::McpLiveHost::SessionBox>& box, const std::string& message) {
    host->receive(std::make_shared<const tavlo_mcp::McpMessage>(tavlo_mcp::readMessage(message)), box,
                  [](std::string) {});
  }
  // The arguments go into the message as raw JSON, so the caller passes a complete object such as
  // {"file":"a.py"}. Each call uses id 1, as no reply is matched to its request.
  void call(const std::shared_ptr<tavlo_mcp::McpLiveHost::SessionBox>& box, const std::string& tool,
            const std::string& arguments) {
    send(box, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" +
                  arguments + "}}");
  }

  std::filesystem::path folder;
  // Declared before the host, which is built on it, so that it is destroyed after the host.
  tavlo_mcp::WaitingLoop loop;
  std::unique_ptr<tavlo_mcp::McpLiveHost> host;
  std::shared_ptr<tavlo_mcp::StandInWindow> window;
  std::vector<std::shared_ptr<tavlo_mcp::McpLiveHost::SessionBox>> boxes;
};

std::vector<uint8_t> smallProject() {
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"name":"Bench","meta":{"projectID":"bench"}})");
  zip.add("main.py", "def update():\n    pass\n");
  return zip.finish();
}

void BM_ActivityIdlePass(benchmark::State& state) {
  WindowBench bench(smallProject());
  if (!bench.window) return state.SkipWithError("no window");
  auto box = bench.client("bench");
  // A single write gives the window some AI activity to show, so the idle pass is not one over an
  // empty history.
  bench.call(box, "write_file", R"({"file":"extra.py","text":"x = 1\n"})");
  const auto report = [](const std::string&) {};
  // An untimed pass takes in the write above; the timed passes then find nothing new.
  bench.host->updateActivity(*bench.window, report);
  for (auto _ : state) benchmark::DoNotOptimize(bench.host->updateActivity(*bench.window, report));
}
BENCHMARK(BM_ActivityIdlePass)->Unit(benchmark::kMicrosecond);

void BM_ActivityChangedPass(benchmark::State& state) {
  WindowBench bench(smallProject());
  if (!bench.window) return state.SkipWithError("no window");
  // Each session writes and reads back 50 files, which makes its 100 steps, or 400 over the four.
  // The session number in the file name (s0_0.py, s1_0.py) keeps one session from writing over the
  // files of another.
  for (int s = 0; s < 4; ++s) {
    auto box = bench.client("bench" + std::to_string(s));
    for (int i = 0; i < 50; ++i) {
      const std::string file = "s" + std::to_string(s) + "_" + std::to_string(i) + ".py";
      bench.call(box, "write_file", R"({"file":")" + file + R"(","text":"x = 1\n"})");
      bench.call(box, "read_file", R"({"file":")" + file + R"("})");
    }
  }
  const auto report = [](const std::string&) {};
  for (auto _ : state) {
    // Reported before each pass; without it, the passes after the first would measure the idle
    // case.
    bench.host->changed();
    benchmark::DoNotOptimize(bench.host->updateActivity(*bench.window, report));
  }
}
BENCHMARK(BM_ActivityChangedPass)->Unit(benchmark::kMicrosecond);

void BM_UndoTitleWithoutAChange(benchmark::State& state) {
  WindowBench bench(smallProject());
  if (!bench.window) return state.SkipWithError("no window");
  // No client ever connects here, so there is no AI change for the title to name.
  for (auto _ : state) benchmark::DoNotOptimize(bench.host->undoTitle(*bench.window));
}
BENCHMARK(BM_UndoTitleWithoutAChange)->Unit(benchmark::kMicrosecond);

void BM_UndoTitleOverASnapshot(benchmark::State& state) {
  constexpr int kFiles = 200;
  // 50 * 1024 * 1024 / 200 = 262144 bytes, or 256 KiB a file.
  constexpr size_t kBytes = 50u * 1024 * 1024 / kFiles;
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"name":"Bench","meta":{"projectID":"bench"}})");
  zip.add("main.py", "def update():\n    pass\n");
  std::string data(kBytes, 'a');
  // Two files are already in the archive, so 198 more make 200. The first byte runs through the
  // alphabet, so neighbouring files differ, while files 26 apart have the same content.
  for (int i = 0; i < kFiles - 2; ++i) {
    data[0] = static_cast<char>('a' + i % 26);
    zip.add("data" + std::to_string(i) + ".txt", data);
  }
  WindowBench bench(zip.finish());
  if (!bench.window) return state.SkipWithError("no window");
  auto box = bench.client("bench");
  bench.call(box, "write_file", R"({"file":"extra.py","text":"x = 1\n"})");
  // Proves before timing that the write left something to undo; otherwise the loop would measure
  // the case without a change.
  if (!bench.host->undoTitle(*bench.window)) return state.SkipWithError("no change to undo");
  for (auto _ : state) benchmark::DoNotOptimize(bench.host->undoTitle(*bench.window));
}
BENCHMARK(BM_UndoTitleOverASnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
