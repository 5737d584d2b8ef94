// A tool server over a small in-memory project, its clock held by the test,
// and tools called through the protocol as a client calls them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/assistant/server.h"
#include "editor/base/heap_json.h"
#include "editor/project/game_session.h"

namespace tvu::mcp::test {

// One tool result: its error flag, its text item and that text parsed.
struct Answer {
  bool isError = false;
  std::string text;
  sound::Json json;

  std::string str(std::string_view key) const { return json.str(key, "(absent)"); }
  bool has(std::string_view key) const { return json.get(key) != nullptr; }
  bool flag(std::string_view key) const {
    const sound::Json* value = json.get(key);
    return value && value->type == JsonType::Boolean && value->boolean != 0;
  }
  std::string member(std::string_view key) const {
    const sound::Json* value = json.get(key);
    return value ? sound::jsonWrite(*value) : std::string("(absent)");
  }
};

inline constexpr std::string_view kMainScript = "def start():\n    pass\n\ndef update():\n    pass\n";

class ToolSession : public ::testing::Test {
 protected:
  void SetUp() override {
    server.clockHook = [this] { return now; };
    put("main.py", kMainScript);
  }

  void put(std::string_view name, std::string_view bytes) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

  std::string fileText(std::string_view name) {
    const std::vector<uint8_t>* bytes = session.file(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(absent)");
  }

  // The tool called with arguments given as JSON text.
  Answer call(std::string_view tool, std::string_view arguments = "{}") {
    const std::string request = std::string(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")") +
                                std::string(tool) + R"(","arguments":)" + std::string(arguments) + "}}";
    const std::string reply = server.handle(request);
    Answer answer;
    sound::Json parsed;
    EXPECT_TRUE(sound::parseJson(reply.data(), reply.size(), parsed)) << reply;
    const sound::Json* result = parsed.get("result");
    if (!result) {
      ADD_FAILURE() << "no result: " << reply;
      return answer;
    }
    const sound::Json* error = result->get("isError");
    answer.isError = error && error->boolean != 0;
    const sound::Json* content = result->get("content");
    if (content && !content->elements.empty()) answer.text = content->elements[0].str("text", "");
    EXPECT_TRUE(sound::parseJson(answer.text.data(), answer.text.size(), answer.json)) << answer.text;
    return answer;
  }

  // The version a read of the file hands out.
  std::string versionOfFile(std::string_view name) { return call("read_file", R"({"file":")" + std::string(name) + "\"}").str("version"); }

  // Writes a whole new text over a file as a client that just read it.
  Answer writeOver(std::string_view name, std::string_view text) {
    std::string arguments = R"({"file":")" + std::string(name) + R"(","version":")" + versionOfFile(name) +
                            R"(","text":)" + sound::jsonQuote(text) + "}";
    return call("write_file", arguments);
  }

  double now = 1000;
  game::Session session;
  Server server{&session, "Arena"};
};

}  // namespace tvu::mcp::test
