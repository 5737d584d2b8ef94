// A live host on a manual loop with client sessions driven message by
// message, stand-in project windows made from small archives, and readers
// of the answers' envelopes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/stand_in_window.h"
#include "shells/linux/app/mcp/tests/live_host_scratch.h"
#include "shells/linux/host/manual_loop.h"
#include "test-support/zip_writer.h"

namespace tavlo_mcp_test {

using tavlo_mcp::JsonValue;

inline std::vector<uint8_t> projectArchive(const std::string& id, const std::string& script = "x = 1\n") {
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"name":"Game","meta":{"projectID":")" + id + R"("}})");
  zip.add("main.py", script);
  return zip.finish();
}

inline JsonValue parsed(const std::string& text) {
  JsonValue value;
  EXPECT_TRUE(tvu::sound::parseJson(text.data(), text.size(), value)) << text;
  return value;
}

// The "result" of an answer; null when it has none.
inline const JsonValue* resultOf(const JsonValue& answer) { return answer.get("result"); }

// The error sentence of a refusal; empty when the answer is no error result.
inline std::string refusalOf(const std::string& answer) {
  const JsonValue whole = parsed(answer);
  const JsonValue* result = resultOf(whole);
  if (result == nullptr || result->num("isError", 0) != 1) return {};
  const JsonValue* payload = result->get("structuredContent");
  return payload ? payload->str("error", "") : std::string();
}

// The text of the answer's content item `index`; empty when there is none.
inline std::string contentText(const std::string& answer, size_t index) {
  const JsonValue whole = parsed(answer);
  const JsonValue* result = resultOf(whole);
  const JsonValue* content = result ? result->get("content") : nullptr;
  if (content == nullptr || content->elements.size() <= index) return {};
  return content->elements[index].str("text", "");
}

// The text of an answer's top-level "id" value as written; empty when it has none.
inline std::string idWritten(const std::string& answer) {
  int depth = 0;
  for (size_t i = 0; i < answer.size(); ++i) {
    const char c = answer[i];
    if (c == '"') {
      if (depth == 1 && answer.compare(i, 5, "\"id\":") == 0) {
        size_t end = i + 5;
        if (end < answer.size() && answer[end] == '"') {
          for (++end; end < answer.size() && answer[end] != '"'; end += answer[end] == '\\' ? 2 : 1) {
          }
          ++end;
        } else {
          end = answer.find_first_of(",}", end);
        }
        return answer.substr(i + 5, end - (i + 5));
      }
      for (++i; i < answer.size() && answer[i] != '"'; i += answer[i] == '\\' ? 2 : 1) {
      }
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
  }
  return {};
}

// Request ids as a client may write them that a double would change or that
// read back in another spelling.
inline const std::vector<std::string> kWrittenIds = {
    "9007199254740993", "98765432109876543210", "-0", "1.5", "1e2", R"("tab\t \"q\" \u00e9\/")", "null",
    // Beyond the range of a double: no reader holds them, and they are still requests.
    "1e400", "-1e400", "1E400", "1e309"};

// Ids no request may carry (neither a number nor a text), each answered with id
// null, a number beyond the range of a double inside one as well.
inline const std::vector<std::string> kInvalidIds = {"[]", R"({"a":1})", "[1e400]", R"({"a":-1E309})"};

// A message with the id written in.
inline std::string withId(const std::string& id, const std::string& rest) {
  return R"({"jsonrpc":"2.0","id":)" + id + "," + rest + "}";
}

inline std::string call(int id, const std::string& tool, const std::string& arguments = "{}") {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" + tool +
         R"(","arguments":)" + arguments + "}}";
}

inline std::string initializeAs(const std::string& client) {
  return R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
         R"("capabilities":{},"clientInfo":{"name":")" +
         client + R"(","version":"1"}}})";
}

class LiveSessions : public LiveScratch {
 protected:
  // One protocol session as the listener's box holds it.
  struct Client {
    std::shared_ptr<tavlo_mcp::McpLiveHost::SessionBox> box = std::make_shared<tavlo_mcp::McpLiveHost::SessionBox>();
    std::vector<std::optional<std::string>> replies;
  };

  void SetUp() override {
    LiveScratch::SetUp();
    host = std::make_unique<tavlo_mcp::McpLiveHost>(loop, folder(), tokens);
    host->systemLog = [](const std::string&) {};
    host->homeProjects = [this] { return home; };
    host->opener = [this](const tavlo_mcp::McpHomeProject& project) -> std::shared_ptr<tavlo_mcp::ProjectWindow> {
      opened.push_back(project.name);
      if (!openable) return nullptr;
      auto window = makeWindow(project.name, project.id);
      host->addWindow(window, tavlo_mcp::McpLiveHost::WindowPlace::Behind);
      return window;
    };
    host->asker = [this](const std::string& client, std::function<void(bool)> answer) {
      asked.push_back(client);
      answerAsk = std::move(answer);
    };
    host->openAsker = [this](const std::string& client, const std::string& detail,
                             std::function<void(bool, bool)> answer) {
      asked.push_back(client + " opens " + detail);
      answerOpen = std::move(answer);
    };
  }
  void TearDown() override {
    windows.clear();
    host.reset();
    LiveScratch::TearDown();
  }

  // Sends a message; the reply, or none while the person is asked.
  std::optional<std::string> send(Client& client, const std::string& message) {
    const size_t index = client.replies.size();
    client.replies.emplace_back();
    host->receive(std::make_shared<const tavlo_mcp::McpMessage>(tavlo_mcp::readMessage(message)), client.box, [&client, index](std::string reply) { client.replies[index] = reply; });
    return client.replies[index];
  }
  std::string answer(Client& client, const std::string& message) {
    const auto reply = send(client, message);
    EXPECT_TRUE(reply.has_value()) << message;
    return reply.value_or("");
  }
  // A client the person allowed, initialized.
  Client allowedClient(const std::string& name = "claude-code") {
    host->allow(name);
    Client client;
    answer(client, initializeAs(name));
    return client;
  }
  std::shared_ptr<tavlo_mcp::StandInWindow> makeWindow(const std::string& title, const std::string& id) {
    auto window = tavlo_mcp::StandInWindow::fromArchive(projectArchive(id), title, "/projects/" + title + ".tavlo", loop);
    EXPECT_TRUE(window);
    // As a closing window does, before its game goes.
    if (window) window->onClose = [this](tavlo_mcp::StandInWindow& closing) { host->projectClosed(closing); };
    windows.push_back(window);
    return window;
  }
  std::shared_ptr<tavlo_mcp::StandInWindow> openWindow(const std::string& title, const std::string& id) {
    auto window = makeWindow(title, id);
    host->addWindow(window, tavlo_mcp::McpLiveHost::WindowPlace::Front);
    return window;
  }

  tavlo_host::ManualLoop loop;
  std::unique_ptr<tavlo_mcp::McpLiveHost> host;
  std::vector<std::shared_ptr<tavlo_mcp::StandInWindow>> windows;
  std::vector<tavlo_mcp::McpHomeProject> home;
  std::vector<std::string> opened;
  bool openable = true;
  std::vector<std::string> asked;
  std::function<void(bool)> answerAsk;
  std::function<void(bool, bool)> answerOpen;
};

}  // namespace tavlo_mcp_test
