// The assistant endpoint: ping round trips on one keep-alive loopback
// connection to a session that answers at once (p50 and p99 of the round trip
// as counters "p50_us" and "p99_us"), and the request parser over an 8 MiB body
// arriving in 64 KiB receives and over a 16 KiB head arriving a byte at a time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/mcp_client.h"
#include "shells/linux/app/mcp/mcp_listener.h"
#include "shells/linux/app/mcp/mcp_request.h"

namespace {

// Measures the endpoint from two sides: a client and a listener exchanging requests over a real
// loopback socket, and the request parser fed from memory with no socket at all. The round trip
// opens a session first and sends its id with each ping. The parser cases build their input once,
// start each iteration with an empty buffer and parse after each append, so the time includes the
// attempts on a request that is still unfinished.
constexpr size_t kBodyReceive = 65536;
const std::string kToken(64, 'a');

using tavlo_bench::McpClient;
using tavlo_bench::mcpPost;


void BM_PingRoundTrip(benchmark::State& state) {
  auto listener = tavlo_mcp::McpListener::make(kToken, [] {
    tavlo_mcp::McpSession session;
    // One fixed reply serves whatever message arrives; this works because the client takes only
    // headers from a response and drops the body unread.
    session.answer = [](tavlo_mcp::McpMessagePtr, std::function<void(std::string)> done) {
      done(R"({"id":2,"jsonrpc":"2.0","result":{}})");
    };
    return session;
  });
  std::string error;
  const auto port = listener->listenOnce(0, error);
  if (!port) {
    state.SkipWithError(error.c_str());
    return;
  }
  McpClient client(*port);
  client.send(mcpPost(*port, kToken, R"({"jsonrpc":"2.0","id":1,"method":"initialize"})", ""));
  // Besides fetching the session id, this read drains the first response; left in the buffer, it
  // would pass for the reply to the first ping.
  const std::string session = client.read();
  const std::string ping = mcpPost(*port, kToken, R"({"jsonrpc":"2.0","id":2,"method":"ping"})", session);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    client.send(ping);
    client.read();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  // With the 20000 iterations registered below, the sorted samples are read at index 10000 for p50
  // and 19800 for p99.
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  listener->stop();
}
BENCHMARK(BM_PingRoundTrip)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_ParseBodyIn64KiBReceives(benchmark::State& state) {
  const std::string body(static_cast<size_t>(tavlo_mcp::kMaxBodyBytes), 'x');
  const std::string bytes = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:47820\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body;
  for (auto _ : state) {
    tavlo_mcp::ReceiveBuffer buffer;
    bool whole = false;
    for (size_t at = 0; at < bytes.size(); at += kBodyReceive) {
      buffer.append(std::string_view(bytes).substr(at, kBodyReceive));
      // Overwritten on each pass, so only the parse after the last piece has to succeed.
      whole = tavlo_mcp::McpRequest::parse(buffer).has_value();
    }
    if (!whole) state.SkipWithError("the request never came out whole");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseBodyIn64KiBReceives)->Unit(benchmark::kMillisecond);

void BM_ParseHeadByteByByte(benchmark::State& state) {
  std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:47820\r\n";
  while (head.size() + 30 < tavlo_mcp::kMaxPendingHeadBytes) head += "X-Fill: " + std::string(20, 'f') + "\r\n";
  // Each fill line is 8 + 20 + 2 = 30 bytes.
  head += "\r\n";
  for (auto _ : state) {
    tavlo_mcp::ReceiveBuffer buffer;
    bool whole = false;
    for (char c : head) {
      buffer.append(std::string_view(&c, 1));
      whole = tavlo_mcp::McpRequest::parse(buffer).has_value();
    }
    if (!whole) state.SkipWithError("the head never came out whole");
  }
  state.counters["head_bytes"] = static_cast<double>(head.size());
}
BENCHMARK(BM_ParseHeadByteByByte)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
