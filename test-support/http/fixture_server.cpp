// The loopback HTTP fixture: one thread accepts, one thread per connection
// reads a request, logs it and answers as scripted.
#include "test-support/http/fixture_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <chrono>

namespace tavlo_test {
namespace {

// A request head larger than this is not read further.
constexpr std::size_t kMaxHead = 64 * 1024;

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char holding a non-ASCII byte can have.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Sends the whole range, since one send() may take just part of it. MSG_NOSIGNAL turns a client
// that has already gone into a false result; without it SIGPIPE would end the test process.
bool sendAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    length -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Codes outside the list still go out with a placeholder, so 503 becomes "HTTP/1.1 503 Status".
const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Reads a request: head and a body of its Content-Length. False when the
// peer closed first or the head is too large.
bool readRequest(int fd, FixtureRequest& request) {
  std::string data;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  // The search covers all data gathered so far, so a blank line split between two recv() calls is
  // still found.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHead) return false;
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  const std::string head = data.substr(0, headEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const std::size_t space = first.find(' ');
  // With no space at all, space + 1 wraps to 0 and this search fails too; the check below then
  // rejects both cases before the positions are used.
  const std::size_t second = first.find(' ', space + 1);
  if (space == std::string::npos || second == std::string::npos) return false;
  request.method = first.substr(0, space);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 6 - 3 - 1 = 2 characters
  // from 4, "/a".
  request.path = first.substr(space + 1, second - space - 1);
  // The head was cut before its closing blank line, so the last header has no line break after it:
  // npos marks that line as the last and ends the loop. A head of just a request line skips the
  // loop.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    // A value of nothing but spaces becomes empty, because npos as the count erases everything.
    value.erase(0, value.find_first_not_of(' '));
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  std::size_t length = 0;
  const std::string announced = request.header("Content-Length");
  if (!announced.empty()) length = std::stoul(announced);
  // The reads for the head may already have brought in part or all of the body; the 4 skips the
  // blank line's "\r\n\r\n".
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < length) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    request.body.append(buffer, static_cast<std::size_t>(got));
  }
  // Drops bytes received beyond the announced length. Without a Content-Length the body is
  // therefore empty.
  request.body.resize(std::min(request.body.size(), length));
  return true;
}

}  // namespace

// An absent header and one sent with an empty value give the same result.
std::string FixtureRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (lower(key) == lower(name)) return value;
  }
  return "";
}

FixtureServer::FixtureServer() {
  // A proxy named in the environment would carry the tests' requests to another host.
  ::setenv("no_proxy", "127.0.0.1", 1);
  ::setenv("NO_PROXY", "127.0.0.1", 1);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname() below reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0) {
    ::close(listener_);
    // Resetting to -1 makes listening() false and lets the destructor return early, as no thread
    // was started to join.
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, because the loop uses the listener and the wake pipe as soon as it runs.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

// The flag is not cleared again, so answers held after this call go out at once. Setting it under
// the lock keeps a connection from missing the wake-up between its check and its sleep.
void FixtureServer::release() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    released_ = true;
  }
  moved_.notify_all();
}

// The count is shared by all connections, so one call moves on each body that is waiting for its
// next piece.
void FixtureServer::nextPart() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    ++partsAsked_;
  }
  moved_.notify_all();
}

// The order matters: stopping_ frees connections that wait on moved_, the pipe byte ends the
// accept loop, and joining the acceptor first means no connection can be added once the list is
// taken.
FixtureServer::~FixtureServer() {
  if (listener_ < 0) return;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  moved_.notify_all();
  (void)!::write(wake_[1], "x", 1);
  acceptor_.join();
  std::vector<std::thread> serving;
  {
    // The threads are moved out and joined without the lock, because serve() takes the same lock
    // and a join while holding it would deadlock.
    const std::lock_guard<std::mutex> guard(lock_);
    serving.swap(connections_);
  }
  for (std::thread& connection : serving) connection.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string FixtureServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Replaces an earlier answer for the same path. serve() works on a copy, so requests already
// looked up keep the old one. Give the path without a query, which the lookup cuts off.
void FixtureServer::answer(const std::string& path, FixtureAnswer answer) {
  const std::lock_guard<std::mutex> guard(lock_);
  answers_[path] = std::move(answer);
}

std::vector<FixtureRequest> FixtureServer::requests() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return log_;
}

// Counts from the server's start, not from this call, so it returns at once when enough requests
// are already logged. False means the time ran out.
bool FixtureServer::waitForRequests(std::size_t count, double realSeconds) const {
  std::unique_lock<std::mutex> guard(lock_);
  return requested_.wait_for(guard, std::chrono::duration<double>(realSeconds),
                             [&] { return log_.size() >= count; });
}

void FixtureServer::acceptLoop() {
  for (;;) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) continue;
    // Checked before accepting, so a connection still queued when the server ends is not taken up.
    if (watched[1].revents != 0) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const std::lock_guard<std::mutex> guard(lock_);
    // Finished threads stay in the list until the destructor joins them.
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

void FixtureServer::serve(int connection) {
  const int on = 1;
  ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  FixtureRequest request;
  if (!readRequest(connection, request)) {
    ::close(connection);
    return;
  }
  FixtureAnswer answer;
  // Stands when the lookup below finds nothing.
  answer.status = 404;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    // "/a?x=1" is looked up as "/a", while the log keeps the full path. Without a query, npos
    // leaves the path whole.
    const std::size_t query = request.path.find('?');
    const auto found = answers_.find(request.path.substr(0, query));
    if (found != answers_.end()) answer = found->second;
    // Logged before any holding or dropping, so a test can wait for a request whose answer is
    // still held back.
    log_.push_back(request);
  }
  requested_.notify_all();
  // The bound only keeps a broken test from hanging; a test that holds an answer
  // releases it, or ends the server, long before.
  constexpr auto kBound = std::chrono::seconds(60);
  if (answer.held) {
    std::unique_lock<std::mutex> guard(lock_);
    moved_.wait_for(guard, kBound, [this] { return released_ || stopping_; });
  }
  // Comes after the hold, so an answer both held and dropped breaks the connection on release.
  if (answer.drop) {
    // A zero linger makes the close a reset: the client sees the connection break.
    const linger reset{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(connection);
    return;
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) + "\r\n";
  // Without a length the client can tell the body's end just by the connection closing.
  if (answer.announceLength) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  for (const std::string& line : answer.headers) head += line + "\r\n";
  head += "Connection: close\r\n\r\n";
  bool sent = sendAll(connection, head.data(), head.size());
  const int parts = std::max(1, answer.parts);
  // Rounded up so the pieces cover the body: 10 bytes in 3 parts gives 4, 4 and 2. A short body
  // may need fewer pieces, as 4 bytes in 3 parts gives 2 and 2.
  const std::size_t piece = (answer.body.size() + static_cast<std::size_t>(parts) - 1) / static_cast<std::size_t>(parts);
  std::uint64_t asked = 0;
  {
    // Read before the first piece is sent, so a nextPart() made in reply to that piece counts as
    // new.
    const std::lock_guard<std::mutex> guard(lock_);
    asked = partsAsked_;
  }
  for (std::size_t offset = 0; sent && offset < answer.body.size(); offset += piece) {
    if (offset > 0) {
      std::unique_lock<std::mutex> guard(lock_);
      // When the bound passes or the server is ending, the next piece goes out without being asked
      // for.
      moved_.wait_for(guard, kBound, [&] { return partsAsked_ > asked || stopping_; });
      // Takes over the current total, so several calls made before this thread wakes release one
      // piece, not several.
      asked = partsAsked_;
    }
    sent = sendAll(connection, answer.body.data() + offset, std::min(piece, answer.body.size() - offset));
  }
  ::shutdown(connection, SHUT_WR);
  ::close(connection);
}

}  // namespace tavlo_test
