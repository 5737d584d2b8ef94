// TcpListener over a non-blocking listening socket.
#include "platform/net/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavlo_net {
namespace {

std::string systemError(int error) { return std::strerror(error); }

}  // namespace

std::shared_ptr<TcpListener> TcpListener::bindLoopback(std::shared_ptr<SerialQueue> queue, uint16_t port,
                                                       std::string& error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = systemError(errno);
    return nullptr;
  }
  const int on = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in bound{};
  socklen_t boundLength = sizeof bound;
  // SO_REUSEADDR has to be set before bind; it lets a restarted program take its port while old
  // connections linger in TIME_WAIT. getsockname then reads the real port, which differs from the
  // one asked for when that was 0.
  if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0) {
    // Read before close, which could change errno.
    error = systemError(errno);
    ::close(fd);
    return nullptr;
  }
  std::shared_ptr<TcpListener> listener(new TcpListener());
  listener->queue_ = std::move(queue);
  listener->fd_ = fd;
  listener->port_ = ntohs(bound.sin_port);
  return listener;
}

TcpListener::~TcpListener() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // As for a connection: once watched, the descriptor may be closed only after the queue has
  // dropped the watch.
  if (!watched_ || queue_->isCurrent()) {
    if (watched_) queue_->unwatch(fd);
    ::close(fd);
    return;
  }
  std::shared_ptr<SerialQueue> queue = queue_;
  if (!queue->post([queue, fd] {
        queue->unwatch(fd);
        ::close(fd);
      })) {
    ::close(fd);
  }
}

// On the queue only, as it changes the queue's watches. After cancel it does nothing.
void TcpListener::start(std::function<void(std::shared_ptr<TcpConnection>)> onConnection) {
  if (fd_ < 0) return;
  onConnection_ = std::move(onConnection);
  watched_ = true;
  std::weak_ptr<TcpListener> weak = weak_from_this();
  queue_->watch(fd_, POLLIN, [weak](short) {
    // The locked pointer keeps the listener alive through acceptAll, even if the handler drops its
    // last owner.
    if (auto self = weak.lock()) self->acceptAll();
  });
}

void TcpListener::acceptAll() {
  while (fd_ >= 0) {
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // EAGAIN: nothing more waiting. Anything else (a connection reset before it
      // was taken, no descriptors left) leaves the listener as it was.
      return;
    }
    // Adopted before the handler is looked at, so that with no handler the connection's destructor
    // closes the descriptor.
    auto connection = TcpConnection::adopt(queue_, fd, peer, peerLength);
    if (onConnection_) {
      onConnection_(std::move(connection));
    }
  }
}

// Stops accepting; connections already handed out stay open.
void TcpListener::cancel() {
  if (fd_ < 0) return;
  if (watched_) queue_->unwatch(fd_);
  watched_ = false;
  ::close(fd_);
  fd_ = -1;
  // Releases whatever the handler had captured.
  onConnection_ = nullptr;
}

}  // namespace tavlo_net
