// HTTP requests as the host makes them: a request, its answer or the reason
// it has none, and the session that runs requests away from the caller's
// thread and hands progress and completions back through the caller's poster.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_http {

// Why a request ended without an answer worth reading. What each means to
// the person is the caller's matter.
enum class Failure : std::uint8_t {
  none = 0,
  cannotResolve,   // the host or proxy name is not known
  cannotConnect,
  timedOut,        // nothing moved for the request's time-out
  secureConnect,   // the TLS handshake failed
  sendOrReceive,   // the connection broke during the exchange
  gotNothing,      // the server closed without answering
  weirdReply,      // the answer was not HTTP
  fileNotFound,
  tooLarge,        // the body went past the request's cap
  refused,         // an address or a redirect that is not http or https
  other,
};

// Seconds without a byte moving before a request gives up.
inline constexpr double kDefaultTimeout = 60;
// The largest body a request takes unless it says otherwise.
inline constexpr std::uint64_t kDefaultMaxBody = 64ull << 20;

struct Request {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<std::string> headers;  // each "Name: value"
  std::vector<std::uint8_t> body;    // sent with POST, and with any other method when not empty
  double timeout = kDefaultTimeout;
  std::uint64_t maxBody = kDefaultMaxBody;
};

struct Response {
  Failure failure = Failure::none;
  std::string error;  // libcurl's words for the failure; empty without one
  int status = 0;     // the final HTTP status; 0 when none arrived
  std::vector<std::uint8_t> body;
};

// Bytes of the body received so far, and those the server announced (0 when unknown).
using Progress = std::function<void(std::uint64_t received, std::uint64_t expected)>;
using Completion = std::function<void(Response response)>;
// Runs a task on the caller's thread (the host's main loop), later.
using Poster = std::function<void(std::function<void()> task)>;

class Session {
 public:
  virtual ~Session() = default;
  // Starts the request and returns at once. Each change of the received byte
  // count reaches `progress` (may be empty), then `done` once, both through
  // the session's poster and in that order.
  virtual void send(Request request, Progress progress, Completion done) = 0;
};

// The session over libcurl: one worker thread for every request.
class CurlSession final : public Session {
 public:
  explicit CurlSession(Poster post);
  // Ends the requests in flight; their completions never come.
  ~CurlSession() override;
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  void send(Request request, Progress progress, Completion done) override;

  struct Worker;

 private:
  std::unique_ptr<Worker> worker_;
};

// Whether the text parses as an absolute http or https address with a host.
bool isWebAddress(std::string_view url);

}  // namespace tavlo_http
