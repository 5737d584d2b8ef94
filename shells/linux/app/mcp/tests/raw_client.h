// A raw-socket HTTP client for the endpoint's tests, a fake session maker whose
// sessions echo, answer empty, hold their answer for the test to give later or
// block the listener's queue, and a wait for a condition that a deadline only bounds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shells/linux/app/mcp/mcp_listener.h"

namespace tavlo_mcp_test {

// Polls the condition until it holds; the deadline only keeps a broken build
// from hanging. True when it held.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds deadline = std::chrono::seconds(20));

struct Response {
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent
  std::string body;
  std::optional<std::string> header(const std::string& name) const;  // exact name
};

class RawClient {
 public:
  explicit RawClient(uint16_t port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool connected() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool send(const std::string& bytes);
  // One whole response; nothing when the connection ended first.
  std::optional<Response> read();
  // Everything until the server ends the connection (EOF or reset); nothing
  // when it is still open at the deadline.
  std::optional<std::string> readToEnd();
  // No more bytes from this side; the server still may answer.
  void finishSending();
  // Bytes already waiting, without blocking.
  size_t available();
  void close(bool reset = false);

 private:
  int fd_ = -1;
  std::string pending_;
};

// A request with the usual head: Host with the port, the token, an optional
// session id, and whatever extra header lines are given.
std::string request(const std::string& method, uint16_t port, const std::string& token, const std::string& body,
                    const std::string& extraHeaders = "");
std::string post(uint16_t port, const std::string& token, const std::string& body,
                 const std::string& sessionId = "");

// Sessions made by the fake owner. Each message is answered by what it asks for:
// "hold" keeps the answer for give(); "block" blocks the listener's queue until
// unblock(); "empty" answers with an empty text; anything else is echoed.
class FakeSessions {
 public:
  std::function<tavlo_mcp::McpSession()> maker();
  // Gives the oldest held answer (from whatever thread calls this).
  void give(const std::string& answer);
  size_t held();
  bool blocked();
  void unblock();
  std::vector<int> ended();   // session numbers in the order their end ran
  std::vector<std::string> messages();

 private:
  std::mutex lock_;
  std::condition_variable signal_;
  int made_ = 0;
  std::vector<int> ended_;
  std::vector<std::string> messages_;
  std::vector<std::function<void(std::string)>> held_;
  bool blocking_ = false;
  bool released_ = false;
};

inline const std::string kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

}  // namespace tavlo_mcp_test
