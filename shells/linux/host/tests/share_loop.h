// A share test's surroundings: a loopback share service, a manual main loop
// that the HTTP session posts to, and a way to run the loop until something
// arrives. The process's share server is left unset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/http/http_session.h"
#include "shells/linux/host/host_share.h"
#include "shells/linux/host/manual_loop.h"
#include "test-support/http/fixture_server.h"

namespace tavlo_host_test {

class ShareLoop : public ::testing::Test {
 protected:
  void TearDown() override { tavlo_host::HostShare::setServer(std::nullopt); }

  // The fixture's share service under `key`.
  tavlo_host::HostShareServer service(const std::string& key = "test-key") const {
    return {server.url("/share"), std::vector<std::uint8_t>(key.begin(), key.end())};
  }

  // Runs the loop's posted tasks until the condition holds; false past a deadline.
  template <typename Condition>
  bool drive(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.waitForPost(0.2);
      loop.advance(0);
    }
    return true;
  }

  tavlo_test::FixtureServer server;
  tavlo_host::ManualLoop loop;
  tavlo_http::Poster post = [this](std::function<void()> task) { loop.post(std::move(task)); };
  tavlo_http::CurlSession session{post};
};

}  // namespace tavlo_host_test
