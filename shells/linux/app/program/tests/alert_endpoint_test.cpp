// An alert holds the loop's thread until it is answered: the assistant endpoint
// answers meanwhile, and a change is answered as waiting, never done later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/services.h"
#include "shells/linux/host/manual_loop.h"

namespace {

// Bounds the wait for the answers, should none come.
constexpr std::chrono::seconds kAnswerDeadline{20};

TEST(AlertBesideTheEndpoint, WhileAnAlertIsUpPingIsAnsweredAndAWriteIsAnsweredAsWaiting) {
  const char* base = std::getenv("TEST_TMPDIR");
  const std::filesystem::path dir =
      std::filesystem::path(base ? base : "/tmp") / ("alert-endpoint-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  tavlo_host::ManualLoop loop;
  tavlo_mcp::McpLiveHost live(loop, (dir / "mcp").string(),
                              std::make_shared<tavlo_mcp::McpTokenSecretStore>(
                                  tavlo_secrets::SecretStore((dir / "secrets.json").string())));
  live.systemLog = [](const std::string&) {};
  std::ostringstream log;
  tavlo_program::DesktopServices services(std::nullopt, log);
  live.setAlertWake([&services] { services.wakeAlert(); });
  services.serveDuringAlerts([&live] { live.serveWhileAlertUp(); });
  const tavlo_mcp::McpSession session = live.makeSession()();

  std::mutex lock;
  std::condition_variable answered;
  std::vector<std::string> replies;
  services.show = [&](SDL_Window*, const std::string&, const std::string&, const std::vector<std::string>&) {
    // As the listener does, from a thread of its own, while the person reads the box.
    for (const char* text : {R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
                             R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"write_file",)"
                             R"("arguments":{"file":"main.py","text":"x = 1\n"}}})"}) {
      session.answer(std::make_shared<const tavlo_mcp::McpMessage>(tavlo_mcp::readMessage(text)),
                     [&](std::string reply) {
                       std::lock_guard<std::mutex> held(lock);
                       replies.push_back(std::move(reply));
                       answered.notify_all();
                     });
    }
    std::unique_lock<std::mutex> held(lock);
    answered.wait_for(held, kAnswerDeadline, [&] { return replies.size() == 2; });
    return 2;
  };
  EXPECT_EQ(services.alert(nullptr, "Keep your changes?", "", {"Keep", "Discard"}), 2);
  ASSERT_EQ(replies.size(), 2u) << "both were answered while the alert was up";
  EXPECT_EQ(replies[0], R"({"jsonrpc":"2.0","id":1,"result":{}})");
  EXPECT_NE(replies[1].find("Tavlo is waiting for the person to answer a question in its window, so this call did "
                            "nothing. Call it again once they have answered."),
            std::string::npos)
      << replies[1];
  // Once the alert is closed nothing is left to be done, nor asked of the person.
  loop.advance(0);
  EXPECT_EQ(replies.size(), 2u);
  session.end();
  loop.advance(0);
  std::filesystem::remove_all(dir);
}

}  // namespace
