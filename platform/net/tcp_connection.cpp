// TcpConnection over a non-blocking socket watched by the queue's poll loop.
#include "platform/net/tcp_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tavlo_net {

// The socket is not watched yet; the first receive or send does that through updateWatch.
std::shared_ptr<TcpConnection> TcpConnection::adopt(std::shared_ptr<SerialQueue> queue, int fd,
                                                    const sockaddr_storage& peer, socklen_t peerLength) {
  std::shared_ptr<TcpConnection> connection(new TcpConnection());
  connection->queue_ = std::move(queue);
  connection->fd_ = fd;
  connection->peer_ = peer;
  connection->peerLength_ = peerLength;
  return connection;
}

// An unwatched socket can be closed on any thread, a watched one only after the queue has dropped
// its watch. Unlike close, this calls no completion.
TcpConnection::~TcpConnection() {
  if (fd_ < 0) return;
  const int fd = fd_;
  const bool watched = watched_ >= 0;
  if (!watched || queue_->isCurrent()) {
    if (watched) queue_->unwatch(fd);
    ::close(fd);
    return;
  }
  // The watch must go before the number can be reused, and only the queue may drop it.
  std::shared_ptr<SerialQueue> queue = queue_;
  // The work captures the queue and the descriptor but not this object, which is gone by the time
  // it runs. If the queue has shut down, its loop polls no more and the descriptor is closed right
  // here.
  if (!queue->post([queue, fd] {
        queue->unwatch(fd);
        ::close(fd);
      })) {
    ::close(fd);
  }
}

// Derives the wanted events from what is outstanding: a receive asks for POLLIN, unsent messages
// for POLLOUT. Asking for POLLOUT with nothing to send would wake the loop constantly, as an idle
// socket is nearly always writable.
void TcpConnection::updateWatch() {
  if (fd_ < 0) return;
  short events = 0;
  if (received_) events |= POLLIN;
  if (!outgoing_.empty()) events |= POLLOUT;
  if (events == watched_) return;
  watched_ = events;
  // Watched even with no events, so a reset connection is noticed and closed.
  std::weak_ptr<TcpConnection> weak = weak_from_this();
  // Weak, because a strong pointer in the queue's watch would keep the connection alive until it
  // was unwatched.
  queue_->watch(fd_, events, [weak](short revents) {
    if (auto self = weak.lock()) self->onReady(revents);
  });
}

void TcpConnection::receive(size_t maxBytes, Received done) {
  // Zero bytes are refused because recv would then return 0, which readOnce takes for the end of
  // the stream.
  if (fd_ < 0 || received_ || maxBytes == 0) {
    const int error = fd_ < 0 ? ECANCELED : (received_ ? EALREADY : EINVAL);
    queue_->post([done = std::move(done), error] { done({}, false, error); });
    return;
  }
  received_ = std::move(done);
  receiveMax_ = maxBytes;
  updateWatch();
}

void TcpConnection::send(std::string message, Sent done) {
  if (fd_ < 0) {
    queue_->post([done = std::move(done)] {
      if (done) done(ECANCELED);
    });
    return;
  }
  outgoing_.push_back(Outgoing{std::move(message), 0, std::move(done)});
  // Tries at once, so a message that fits the socket's buffer needs no round of poll. Earlier
  // messages still go first, as writeSome works from the front.
  writeSome();
  updateWatch();
}

void TcpConnection::cancel() { close(State::Cancelled, ECANCELED); }

void TcpConnection::onReady(short revents) {
  auto self = shared_from_this();  // a handler below may drop the last other owner
  if (revents & POLLNVAL) {
    close(State::Failed, EBADF);
    return;
  }
  // Errors and hangups go to the outstanding receive or send first, whose own system call then
  // finds the cause.
  const short trouble = POLLERR | POLLHUP;
  if (received_ && (revents & (POLLIN | trouble))) readOnce();
  if (fd_ >= 0 && !outgoing_.empty() && (revents & (POLLOUT | trouble))) writeSome();
  // poll reports these conditions even when no events are asked for, so an idle connection left
  // open would wake the loop again and again.
  if (fd_ >= 0 && (revents & trouble) && !received_ && outgoing_.empty()) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error == 0) error = ECONNRESET;
    close(State::Failed, error);
    return;
  }
  updateWatch();
}

void TcpConnection::readOnce() {
  if (scratch_.size() < receiveMax_) scratch_.resize(receiveMax_);
  const ssize_t n = ::recv(fd_, scratch_.data(), receiveMax_, MSG_DONTWAIT);
  // Nothing was read, so the receive stays outstanding and waits for the next POLLIN.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n < 0) {
    close(State::Failed, errno);
    return;
  }
  Received done = std::move(received_);
  // A moved-from std::function has an unspecified value, and receiving() and updateWatch both test
  // this one.
  received_ = nullptr;
  std::string bytes(scratch_.data(), static_cast<size_t>(n));
  // The bytes are copied out of scratch_, which a later receive may overwrite before this runs. An
  // empty result without an error means the peer has finished.
  queue_->post([done = std::move(done), bytes = std::move(bytes)] { done(bytes, bytes.empty(), 0); });
}

void TcpConnection::writeSome() {
  while (fd_ >= 0 && !outgoing_.empty()) {
    Outgoing& front = outgoing_.front();
    if (front.written < front.bytes.size()) {
      const ssize_t n = ::send(fd_, front.bytes.data() + front.written, front.bytes.size() - front.written,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        close(State::Failed, errno);
        return;
      }
      // A partial send keeps its place: if 4 of 10 bytes go out, the next try starts at byte 4,
      // now or at the next POLLOUT.
      front.written += static_cast<size_t>(n);
      if (front.written < front.bytes.size()) continue;
    }
    Sent done = std::move(front.done);
    outgoing_.pop_front();
    if (done) queue_->post([done = std::move(done)] { done(0); });
  }
}

// The watch goes before the descriptor, whose number may be reused once closed. With fd_ at -1,
// repeated calls return at the top. The receive's completion is posted first, then those of the
// sends in order, and the state handler last.
void TcpConnection::close(State state, int error) {
  if (fd_ < 0) return;
  if (watched_ >= 0) queue_->unwatch(fd_);
  watched_ = -1;
  ::close(fd_);
  fd_ = -1;
  if (received_) {
    Received done = std::move(received_);
    received_ = nullptr;
    queue_->post([done = std::move(done), error] { done({}, false, error); });
  }
  while (!outgoing_.empty()) {
    Sent done = std::move(outgoing_.front().done);
    outgoing_.pop_front();
    if (done) queue_->post([done = std::move(done), error] { done(error); });
  }
  // Moved out: the handler usually holds its owner's record, which holds this connection.
  if (auto handler = std::move(stateHandler_)) {
    stateHandler_ = nullptr;
    queue_->post([handler = std::move(handler), state] { handler(state); });
  }
}

}  // namespace tavlo_net
