// A client set up as the tests need it, a signed-in session put straight into
// the record, a feature module that records what the client tells it, and a
// deterministic random source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recorded_exchanges.h"
#include "webclient/client.h"
#include "webclient/text.h"

namespace rk_testing {

// Counts up from `next`, so the bytes differ and repeat nowhere a test looks.
struct CountingRandom {
  uint8_t next = 0;
  uint32_t calls = 0;
  // Bytes handed out first, before counting starts.
  std::vector<uint8_t> first;

  static void fill(void* self, uint8_t* buffer, uint32_t length) {
    auto& me = *static_cast<CountingRandom*>(self);
    ++me.calls;
    for (uint32_t i = 0; i < length; ++i) {
      if (!me.first.empty() && i < me.first.size()) {
        buffer[i] = me.first[i];
      } else {
        buffer[i] = me.next++;
      }
    }
  }
  rk::RandomSource source() { return {this, &CountingRandom::fill}; }
};

inline std::unique_ptr<rk::Client> makeClient(const char* platform, rk::RandomSource random = {},
                                              const char* baseUrl = kTestBaseUrl) {
  auto client = std::make_unique<rk::Client>();
  const rk::ClientConfig config{baseUrl, "Test Mac", platform, "tavlo-test/1", rk::quilWire(), random};
  client->init(config);
  client->setLanguage("en");
  return client;
}

// A desktop session as a finished sign-in leaves it.
inline void putSession(rk::Client& client, double accessExpires = 1e6) {
  client.state = rk::kSignedIn;
  rk::copy(client.refreshToken, rk::kTokenBytes, "r1");
  rk::copy(client.accessToken, rk::kTokenBytes, "a1");
  client.accessExpires = accessExpires;
}

// A feature module that wants `work` GET requests of "/things/N" and records
// the client's calls.
struct FakeFeature {
  uint32_t work = 0;
  uint8_t kind = 5;
  uint32_t built = 0;
  std::vector<std::string> answers;  // "kind status errorCode body"
  std::vector<uint8_t> requeued;
  uint32_t signedOut = 0;

  static bool build(void* self, rk::Client& client, rk::Request& request, uint8_t* kindOut) {
    auto& me = *static_cast<FakeFeature*>(self);
    if (me.work == 0) return false;
    --me.work;
    char path[32] = "/things/";
    rk::appendInt(path, sizeof path, ++me.built);
    client.begin(request, "GET", path);
    *kindOut = me.kind;
    return true;
  }
  static void answered(void* self, rk::Client&, uint8_t kind, int32_t status, const char* begin, const char* end,
                       const char* errorCode) {
    auto& me = *static_cast<FakeFeature*>(self);
    me.answers.push_back(std::to_string(kind) + " " + std::to_string(status) + " " + errorCode + " " +
                         (begin ? std::string(begin, end) : std::string("<none>")));
  }
  static void requeue(void* self, uint8_t kind) {
    auto& me = *static_cast<FakeFeature*>(self);
    me.requeued.push_back(kind);
    ++me.work;
    --me.built;
  }
  static void forget(void* self) { ++static_cast<FakeFeature*>(self)->signedOut; }

  bool attach(rk::Client& client) { return client.addFeature(this, build, answered, requeue, forget); }
};

inline bool allZero(const void* bytes, size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) {
    if (p[i]) return false;
  }
  return true;
}

// The path of a request after the test's base address.
inline std::string pathOf(const rk::Request* request) {
  if (!request) return "<none>";
  std::string url = request->url;
  const std::string base = kTestBaseUrl;
  if (url.compare(0, base.size(), base) == 0) url.erase(0, base.size());
  return std::string(request->method) + " " + url;
}

// Takes the client's next request at `now` and answers it with `status` and
// `body`; gives the request's method and path (and its body in `sentBody`).
inline std::string answerNext(rk::Client& client, double now, int32_t status, const std::string& body,
                              std::string* sentBody = nullptr) {
  rk::Request* r = client.next(now);
  const std::string path = pathOf(r);
  if (r) {
    if (sentBody) *sentBody = std::string(r->body, r->bodyLength);
    client.answer(r->id, status, body.data(), static_cast<uint32_t>(body.size()), now);
  }
  return path;
}

}  // namespace rk_testing
