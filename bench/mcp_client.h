// The assistant benchmarks' side of the wire: a blocking loopback client on one
// keep-alive connection that reads a whole response by its Content-Length, and
// the POST request it sends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace tavlo_bench {

// Large enough that a body of a few receives comes in whole chunks.
constexpr size_t kMcpReceive = 65536;

struct McpClient {
  int fd = -1;
  std::string pending;

  explicit McpClient(uint16_t port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~McpClient() { ::close(fd); }
  McpClient(const McpClient&) = delete;
  McpClient& operator=(const McpClient&) = delete;

  bool send(const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  // The session id header's value (empty when absent), once the whole response is in.
  std::string read() {
    char chunk[kMcpReceive];
    size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return {};
      pending.append(chunk, static_cast<size_t>(n));
    }
    const size_t lengthAt = pending.find("Content-Length: ");
    const size_t length = lengthAt < headEnd ? std::stoul(pending.substr(lengthAt + 16)) : 0;
    std::string id;
    const size_t idAt = pending.find("Mcp-Session-Id: ");
    if (idAt != std::string::npos && idAt < headEnd) id = pending.substr(idAt + 16, 32);
    while (pending.size() < headEnd + 4 + length) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return {};
      pending.append(chunk, static_cast<size_t>(n));
    }
    pending.erase(0, headEnd + 4 + length);
    return id;
  }
};

inline std::string mcpPost(uint16_t port, const std::string& token, const std::string& body,
                           const std::string& session) {
  std::string out = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                    "\r\nAuthorization: Bearer " + token + "\r\nContent-Type: application/json\r\n";
  if (!session.empty()) out += "Mcp-Session-Id: " + session + "\r\n";
  return out + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace tavlo_bench
