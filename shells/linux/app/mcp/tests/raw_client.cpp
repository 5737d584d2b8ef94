// The test client and fake sessions.
#include "shells/linux/app/mcp/tests/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace tavlo_mcp_test {
namespace {

constexpr int kReadTimeoutMs = 20000;  // bounds a read; a healthy endpoint answers at once

}  // namespace

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();  // give the listener's thread the processor, then look again
  }
  return true;
}

std::optional<std::string> Response::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

RawClient::RawClient(uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close();
}

RawClient::~RawClient() { close(); }

void RawClient::close(bool reset) {
  if (fd_ < 0) return;
  if (reset) {
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  ::close(fd_);
  fd_ = -1;
}

bool RawClient::send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

namespace {

enum class Read { Data, Ended, Deadline };

// Appends what one read brings.
Read readMore(int fd, std::string& into) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, kReadTimeoutMs) <= 0) return Read::Deadline;
  char chunk[65536];
  const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return Read::Ended;
  into.append(chunk, static_cast<size_t>(n));
  return Read::Data;
}

}  // namespace

std::optional<Response> RawClient::read() {
  size_t headEnd;
  while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (readMore(fd_, pending_) != Read::Data) return std::nullopt;
  }
  Response out;
  const std::string head = pending_.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  out.statusLine = head.substr(0, lineEnd);
  size_t length = 0;
  while (lineEnd != std::string::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const size_t colon = line.find(": ");
    out.headers.emplace_back(line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 2));
    if (out.headers.back().first == "Content-Length") length = std::stoul(out.headers.back().second);
  }
  while (pending_.size() < headEnd + 4 + length) {
    if (readMore(fd_, pending_) != Read::Data) return std::nullopt;
  }
  out.body = pending_.substr(headEnd + 4, length);
  pending_.erase(0, headEnd + 4 + length);
  return out;
}

std::optional<std::string> RawClient::readToEnd() {
  std::string all = std::move(pending_);
  pending_.clear();
  Read r;
  while ((r = readMore(fd_, all)) == Read::Data) {
  }
  if (r == Read::Deadline) return std::nullopt;
  return all;
}

void RawClient::finishSending() { ::shutdown(fd_, SHUT_WR); }

size_t RawClient::available() {
  int count = 0;
  ::ioctl(fd_, FIONREAD, &count);
  return pending_.size() + static_cast<size_t>(count);
}

std::string request(const std::string& method, uint16_t port, const std::string& token, const std::string& body,
                    const std::string& extraHeaders) {
  std::string out = method + " /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
  if (!token.empty()) out += "Authorization: Bearer " + token + "\r\n";
  out += extraHeaders;
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return out;
}

std::string post(uint16_t port, const std::string& token, const std::string& body, const std::string& sessionId) {
  return request("POST", port, token, body, sessionId.empty() ? "" : "Mcp-Session-Id: " + sessionId + "\r\n");
}

std::function<tavlo_mcp::McpSession()> FakeSessions::maker() {
  return [this] {
    int number;
    {
      std::lock_guard<std::mutex> guard(lock_);
      number = ++made_;
    }
    tavlo_mcp::McpSession session;
    session.answer = [this](tavlo_mcp::McpMessagePtr read, std::function<void(std::string)> done) {
      const std::string& message = read->text;
      std::unique_lock<std::mutex> guard(lock_);
      messages_.push_back(message);
      if (message.find("\"hold\"") != std::string::npos) {
        held_.push_back(std::move(done));
        return;
      }
      if (message.find("\"block\"") != std::string::npos) {
        blocking_ = true;
        signal_.wait(guard, [this] { return released_; });
        blocking_ = false;
      }
      guard.unlock();
      done(message.find("\"empty\"") != std::string::npos ? std::string() : message);
    };
    session.end = [this, number] {
      std::lock_guard<std::mutex> guard(lock_);
      ended_.push_back(number);
    };
    return session;
  };
}

void FakeSessions::give(const std::string& answer) {
  std::function<void(std::string)> done;
  {
    std::lock_guard<std::mutex> guard(lock_);
    done = std::move(held_.front());
    held_.erase(held_.begin());
  }
  done(answer);
}

size_t FakeSessions::held() {
  std::lock_guard<std::mutex> guard(lock_);
  return held_.size();
}

bool FakeSessions::blocked() {
  std::lock_guard<std::mutex> guard(lock_);
  return blocking_;
}

void FakeSessions::unblock() {
  std::lock_guard<std::mutex> guard(lock_);
  released_ = true;
  signal_.notify_all();
}

std::vector<int> FakeSessions::ended() {
  std::lock_guard<std::mutex> guard(lock_);
  return ended_;
}

std::vector<std::string> FakeSessions::messages() {
  std::lock_guard<std::mutex> guard(lock_);
  return messages_;
}

}  // namespace tavlo_mcp_test
