// tavlo_net::TcpConnection: one accepted TCP connection driven by a serial
// queue: one receive of 1 to N bytes at a time, sends of whole messages in
// order, cancel, and a state handler told when the connection failed or was
// cancelled. Completions always run later on the queue, never inside the call
// that asked for them, so a handler may cancel freely.
#pragma once

#include <sys/socket.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/serial_queue.h"

namespace tavlo_net {

class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
 public:
  enum class State { Failed, Cancelled };
  // bytes (empty at the end or on an error), whether the peer has finished
  // sending, and an errno value or 0.
  using Received = std::function<void(std::string_view bytes, bool peerFinished, int error)>;
  // An errno value or 0 once the whole message was handed to the system.
  using Sent = std::function<void(int error)>;

  // Takes ownership of an accepted non-blocking socket.
  static std::shared_ptr<TcpConnection> adopt(std::shared_ptr<SerialQueue> queue, int fd,
                                              const sockaddr_storage& peer, socklen_t peerLength);
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  const sockaddr* peer() const { return reinterpret_cast<const sockaddr*>(&peer_); }
  socklen_t peerLength() const { return peerLength_; }

  // The rest runs on the queue only.
  void setStateHandler(std::function<void(State)> handler) { stateHandler_ = std::move(handler); }
  // One receive at a time; a second while one is outstanding is refused with EALREADY.
  void receive(size_t maxBytes, Received done);
  bool receiving() const { return static_cast<bool>(received_); }
  // Every send is written completely and in order; the writer never blocks.
  // MSG_NOSIGNAL: a peer gone early gives an error here, never SIGPIPE.
  void send(std::string message, Sent done);
  // Closes at once; outstanding completions get ECANCELED. Repeats do nothing.
  void cancel();
  bool isOpen() const { return fd_ >= 0; }

 private:
  TcpConnection() = default;
  void updateWatch();
  void onReady(short revents);
  void readOnce();
  void writeSome();
  void close(State state, int error);

  std::shared_ptr<SerialQueue> queue_;
  int fd_ = -1;
  sockaddr_storage peer_{};
  socklen_t peerLength_ = 0;
  std::function<void(State)> stateHandler_;
  Received received_;          // the outstanding receive, if any
  size_t receiveMax_ = 0;
  std::vector<char> scratch_;  // one receive's bytes
  struct Outgoing {
    std::string bytes;
    size_t written = 0;
    Sent done;
  };
  std::deque<Outgoing> outgoing_;
  short watched_ = -1;  // the events last given to the queue; -1 when not watched
};

}  // namespace tavlo_net
