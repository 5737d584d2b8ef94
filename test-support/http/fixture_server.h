// A loopback HTTP/1.1 server for tests: bound to 127.0.0.1 on a free port,
// it answers each path as the test scripted it (status, body, headers, an
// answer held back until the test lets it go, a reset connection, a body sent
// in parts, each after the test asked for it)
// and logs every request it read. Unscripted paths get 404 with no body.
// Each connection serves one request and is closed. Making one sets
// "no_proxy" to 127.0.0.1, so no proxy of the environment carries a request.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavlo_test {

struct FixtureAnswer {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // extra "Name: value" lines
  bool held = false;                 // nothing is sent until release() or the server's end
  bool drop = false;                 // reset the connection instead of answering
  int parts = 1;                     // the body goes out in this many pieces, each after nextPart()
  bool announceLength = true;        // send Content-Length

  static FixtureAnswer with(int status, std::string body = "") {
    FixtureAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
  }
  static FixtureAnswer reset() {
    FixtureAnswer answer;
    answer.drop = true;
    return answer;
  }
  FixtureAnswer& header(std::string line) {
    headers.push_back(std::move(line));
    return *this;
  }
  FixtureAnswer& heldBack() {
    held = true;
    return *this;
  }
  FixtureAnswer& inParts(int count) {
    parts = count;
    return *this;
  }
  FixtureAnswer& unannounced() {
    announceLength = false;
    return *this;
  }
};

struct FixtureRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;

  // The first header of that name, compared without case; empty when none.
  std::string header(const std::string& name) const;
};

class FixtureServer {
 public:
  FixtureServer();
  // Stops listening and waits for the connections being answered.
  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  bool listening() const { return listener_ >= 0; }
  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string url(const std::string& path) const;

  void answer(const std::string& path, FixtureAnswer answer);
  std::vector<FixtureRequest> requests() const;
  // Waits until at least `count` requests were read, at most `realSeconds`.
  bool waitForRequests(std::size_t count, double realSeconds) const;
  // Lets held answers go out.
  void release();
  // Lets the next piece of a body sent in parts go out; a test calls it when it
  // has seen the previous one arrive.
  void nextPart();

 private:
  void acceptLoop();
  void serve(int connection);

  int listener_ = -1;
  int wake_[2] = {-1, -1};  // a pipe that ends the accept loop
  std::uint16_t port_ = 0;
  std::thread acceptor_;
  mutable std::mutex lock_;
  mutable std::condition_variable requested_;
  std::map<std::string, FixtureAnswer> answers_;
  std::vector<FixtureRequest> log_;
  std::vector<std::thread> connections_;
  bool released_ = false;
  bool stopping_ = false;
  std::uint64_t partsAsked_ = 0;
  std::condition_variable moved_;  // release(), nextPart() or the server's end
};

}  // namespace tavlo_test
