// A packs test: the resource scratch with a loopback pack server, a manual
// main loop the session posts to, and a catalogue that offers packs whose
// manifest and archive the server holds.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "editor/base/sha256.h"
#include "editor/settings/pack_library.h"
#include "platform/http/http_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/http/fixture_server.h"

namespace tavlo_host_test {

class PacksScratch : public ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    ::unsetenv(tavlo_host::kPacksBaseVariable);
    tavlo_host::HostPacks::forgetProcessState();
    tavlo_host::HostPacks::attach(&loop, nullptr);
    // A clear keeps the base and the good catalogue; these tests start from none.
    tvu::packs::resetLibrary();
  }
  void TearDown() override {
    tavlo_host::HostPacks::forgetProcessState();
    tavlo_host::HostPacks::attach(nullptr, nullptr);
    tvu::packs::resetLibrary();
    ResourceScratch::TearDown();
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

  static std::string hex(const std::string& bytes) { return tvu::sha256Hex(bytes.data(), bytes.size()); }
  // A catalogue entry for a pack of these bytes at the server's /files/.
  static std::string entry(const std::string& id, const std::string& manifest, const std::string& archive) {
    return R"({"id": ")" + id + R"(", "path": "files/)" + id + R"(.tavlopack", "manifest": "files/)" + id +
           R"(.json", "size": )" + std::to_string(archive.size()) + R"(, "manifestSize": )" +
           std::to_string(manifest.size()) + R"(, "sha256": ")" + hex(archive) + R"(", "manifestSha256": ")" +
           hex(manifest) + R"("})";
  }
  std::string catalogue(const std::string& entries) const {
    return R"({"base": ")" + server.url("/") + R"(", "packs": [)" + entries + "]}";
  }
  // The library offers the pack, and the server holds its two files.
  void offer(const std::string& id, const std::string& manifest, const std::string& archive) {
    const std::string text = catalogue(entry(id, manifest, archive));
    ASSERT_GT(tvu_packs_catalogue(text.data(), static_cast<std::uint32_t>(text.size())), 0u);
    server.answer("/files/" + id + ".json", tavlo_test::FixtureAnswer::with(200, manifest));
    server.answer("/files/" + id + ".tavlopack", tavlo_test::FixtureAnswer::with(200, archive));
  }

  // The identity of a file's current content: a replaced file is a new inode.
  static std::pair<ino_t, std::int64_t> identity(const std::string& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {0, 0};
    return {status.st_ino, status.st_mtim.tv_sec * 1000000000ll + status.st_mtim.tv_nsec};
  }

  tavlo_test::FixtureServer server;
  tavlo_host::ManualLoop loop;
  tavlo_http::CurlSession session{[this](std::function<void()> task) { loop.post(std::move(task)); }};
};

}  // namespace tavlo_host_test
