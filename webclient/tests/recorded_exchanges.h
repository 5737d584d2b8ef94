// A transport that replays a recorded conversation with the web service: each
// exchange in a file under tests/exchanges is the request the client must send
// (method, path after the base address, headers in order, body) and the answer
// to give it. It answers inside `send` or when the test says, and fails the test
// on the first difference, printing both sides. Nothing allocates after loading.
//
// File form, one exchange after another ("#" lines are comments):
//   request METHOD /path
//   header Name: value          (one line a header, in order)
//   body TEXT                   (absent: no body)
//   answer STATUS TEXT          (status 0: the service was not reached)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "webclient/client.h"

namespace rk_testing {

inline constexpr const char* kTestBaseUrl = "https://api.test";

struct Exchange {
  std::string method;
  std::string path;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  bool hasBody = false;
  int32_t status = 0;
  std::string answer;
  int line = 0;  // where the exchange starts in its file
};

class RecordedExchanges {
 public:
  enum class Mode { Synchronous, Asynchronous };

  RecordedExchanges(const char* fileName, rk::Client& client, Mode mode = Mode::Synchronous);

  rk::Transport transport() { return {this, &RecordedExchanges::send}; }
  // Answers the request that `send` kept back (asynchronous mode) at `now`;
  // false when none is waiting.
  bool deliver(double now);
  // Exchanges not yet requested.
  uint32_t remaining() const { return static_cast<uint32_t>(exchanges_.size() - used_); }
  uint32_t sent() const { return sent_; }
  bool waiting() const { return waiting_; }

 private:
  static void send(void* self, const rk::Request& request);
  bool matches(const Exchange& expected, const rk::Request& request) const;
  void report(const Exchange* expected, const rk::Request& request) const;

  std::string file_;
  std::vector<Exchange> exchanges_;
  rk::Client& client_;
  Mode mode_;
  uint32_t used_ = 0;
  uint32_t sent_ = 0;
  bool failed_ = false;
  bool waiting_ = false;
  uint32_t waitingId_ = 0;
  uint32_t waitingExchange_ = 0;
};

}  // namespace rk_testing
