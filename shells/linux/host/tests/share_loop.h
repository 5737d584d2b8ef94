// A share test's surroundings: a loopback share service, a manual main loop
// that the HTTP session posts to (counting the tasks it ran), and a way to
// run the loop until something arrives.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/http_session.h"
#include "shells/linux/host/host_share.h"
#include "shells/linux/host/manual_loop.h"
#include "test-support/http/fixture_server.h"

namespace tavlo_host_test {

struct ShareLoop {
  // The fixture's share service under `key`, at `path`.
  tavlo_host::HostShareServer service(const std::string& key = "test-key", const std::string& path = "/share") const {
    return {server.url(path), std::vector<std::uint8_t>(key.begin(), key.end())};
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
  // Runs the loop until `count` posted tasks in all have run.
  bool driveUntilRan(int count) {
    return drive([this, count] { return *ran >= count; });
  }

  tavlo_test::FixtureServer server;
  tavlo_host::ManualLoop loop;
  std::shared_ptr<int> ran = std::make_shared<int>(0);  // posted tasks run so far
  tavlo_http::Poster post = [this](std::function<void()> task) {
    loop.post([task = std::move(task), ran = ran] {
      task();
      ++*ran;
    });
  };
  tavlo_http::CurlSession session{post};
};

}  // namespace tavlo_host_test
