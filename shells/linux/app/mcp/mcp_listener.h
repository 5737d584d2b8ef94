// tavlo_mcp::McpListener: the TCP side of the assistant endpoint. It listens on
// a loopback port, accepts connections from this machine only (at most 32),
// cuts requests out of their bytes, hands each to routing with a reply, and
// writes each answer. One connection is answered one request at a time, in
// order. Everything runs on the listener's own serial queue; answers that come
// back from other threads are carried onto it before they are written.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/serial_queue.h"
#include "platform/net/tcp_connection.h"
#include "platform/net/tcp_listener.h"
#include "shells/linux/app/mcp/mcp_request.h"
#include "shells/linux/app/mcp/mcp_routing.h"

namespace tavlo_mcp {

inline constexpr size_t kMaxConnections = 32;
inline constexpr size_t kReceiveBytes = 65536;
// A request not whole this long after its first byte closes its connection, and
// so does a connection with no request under way this long after it was
// accepted or last answered: stalled or silent connections would otherwise hold
// every slot until a restart.
inline constexpr std::chrono::seconds kRequestDeadline{30};

// The ports tried from a start port: `tries` of them, wrapping past 65535 to 0,
// 1, …; one when the start is 0 (any free port) or tries is below 2.
std::vector<uint16_t> listenPorts(uint16_t start, int tries);

class McpListener : public std::enable_shared_from_this<McpListener> {
 public:
  using Session = McpSession;
  using Clock = std::chrono::steady_clock;
  struct Options {
    std::function<Clock::time_point()> now;  // empty: the steady clock
    // Which peers may connect; empty: tavlo_net::isLoopback.
    std::function<bool(const sockaddr*, socklen_t)> peerAllowed;
    RandomSource random;  // empty: the kernel's secure source
  };

  static std::shared_ptr<McpListener> make(std::string token, std::function<Session()> makeSession,
                                           Options options = {});
  ~McpListener();
  McpListener(const McpListener&) = delete;
  McpListener& operator=(const McpListener&) = delete;

  // Not on the queue. Tries listenPorts(port, tries) in turn; the bound port, or
  // nothing with the last attempt's error text.
  std::optional<uint16_t> listen(uint16_t port, int tries, std::string& error);
  std::optional<uint16_t> listenOnce(uint16_t port, std::string& error);
  // Not on the queue. Stops listening, closes every connection and ends every
  // session once, in creation order. A listener is not started again.
  void stop();
  // 0 until listening.
  uint16_t port() const { return port_.load(); }

  // Runs the stall check now; it also runs whenever the queue wakes. For a
  // caller whose clock jumped.
  void checkDeadlines();

  struct Counts {
    size_t connections = 0;
    size_t bufferedBytes = 0;  // received and not yet taken, over all connections
    size_t pausedReads = 0;    // connections not read while their full buffer waits for an answer
    size_t sessions = 0;
  };
  Counts counts();

 private:
  struct Connection;
  McpListener() = default;

  void accept(std::shared_ptr<tavlo_net::TcpConnection> tcp);
  void readOn(const std::shared_ptr<Connection>& conn);
  void received(const std::shared_ptr<Connection>& conn, std::string_view bytes, bool finished, int error);
  void requestLoop(const std::shared_ptr<Connection>& conn);
  Reply reply(const std::shared_ptr<Connection>& conn, bool close);
  void answered(const std::shared_ptr<Connection>& conn, int status, const std::optional<std::string>& body,
                const HeaderList& headers, bool close);
  void respond(Connection& conn, int status, const HeaderList& headers, const std::optional<std::string>& body,
               bool close);
  void closeAfterSends(Connection& conn);
  int sweepStalled();
  void shutDownOnQueue();
  Clock::time_point now() const;

  std::shared_ptr<tavlo_net::SerialQueue> queue_;
  Options options_;
  std::atomic<uint16_t> port_{0};
  // The rest is touched on the queue only.
  Endpoint endpoint_;
  std::shared_ptr<tavlo_net::TcpListener> listener_;
  std::map<uint64_t, std::shared_ptr<Connection>> connections_;
  uint64_t nextConnection_ = 1;
};

}  // namespace tavlo_mcp
