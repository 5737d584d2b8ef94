// tavlo_net::TcpListener: a TCP listener bound to 127.0.0.1 only, whose new
// connections are handed over on a serial queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/serial_queue.h"
#include "platform/net/tcp_connection.h"

namespace tavlo_net {

class TcpListener : public std::enable_shared_from_this<TcpListener> {
 public:
  // Binds 127.0.0.1 at the port (0: any free port) and listens, at once. On
  // failure null, with the system's text for the error ("Address already in use").
  // SO_REUSEADDR lets a restart take a port whose last connections linger in
  // TIME_WAIT; SO_REUSEPORT stays off, so a port that is listened on is refused.
  static std::shared_ptr<TcpListener> bindLoopback(std::shared_ptr<SerialQueue> queue, uint16_t port,
                                                   std::string& error);
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  uint16_t port() const { return port_; }
  // On the queue only: each accepted connection is handed to the handler.
  void start(std::function<void(std::shared_ptr<TcpConnection>)> onConnection);
  // On the queue only: stops listening; repeats do nothing.
  void cancel();

 private:
  TcpListener() = default;
  void acceptAll();

  std::shared_ptr<SerialQueue> queue_;
  int fd_ = -1;
  uint16_t port_ = 0;
  bool watched_ = false;
  std::function<void(std::shared_ptr<TcpConnection>)> onConnection_;
};

}  // namespace tavlo_net
