// The tool server's protocol: messages in, exact reply lines out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/assistant/tool_catalogue.h"
#include "editor/project/game_session.h"
#include "test-support/test_paths.h"

namespace tvu::mcp {
namespace {

// Reads a file of expected output whole. Newlines at its end are dropped, since a reply has none.
std::string golden(const char* name) {
  // Binary mode keeps the bytes as stored, with no translation of line endings on Windows.
  std::ifstream file(std::string(TAVLO_MCP_GOLDEN) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string out = text.str();
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // A file that can't be opened reads as empty text, so this is where a missing one is reported by
  // name. The check doesn't stop the test, which goes on to compare against the empty text.
  EXPECT_FALSE(out.empty()) << name;
  return out;
}

class McpProtocol : public ::testing::Test {
 protected:
  // Declared before the server, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse, so the session outlasts the server.
  game::Session session;
  Server server{&session, "arena"};
};

// An empty reply means the server sends nothing back. Both sides are compared as exact text.
struct Exchange {
  const char* message;
  const char* reply;
};

// No initialize goes first, so ping is answered on a server that has not been introduced to a
// client. A message without `jsonrpc` is answered too.
TEST_F(McpProtocol, MessagesGetTheirExactReplies) {
  // A string or number id comes back, 7.0 as 7 and -0.1e-2 as -0.001; an id of another type is
  // answered as null. The `id` nested inside `x` must not be taken for the message's own. Without
  // an id nothing is answered, not even an unknown method, and a method under `notifications/`
  // gets no answer even with one. A batch, an empty message or text after the object is a parse
  // error with a null id, as no id can be relied on.
  const Exchange exchanges[] = {
      {R"({"jsonrpc":"2.0","method":"ping"})", ""},
      {R"({"jsonrpc":"2.0","id":7,"method":"ping"})", R"({"jsonrpc":"2.0","id":7,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":"a","method":"ping"})", R"({"jsonrpc":"2.0","id":"a","result":{}})"},
      {R"({"jsonrpc":"2.0","id":"a\"\u00e9","method":"ping"})", "{\"jsonrpc\":\"2.0\",\"id\":\"a\\\"\u00e9\",\"result\":{}}"},
      {R"({"jsonrpc":"2.0","id":true,"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":null,"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":{"x":[1,"}"]},"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"result":{}})"},
      // Numbers a double holds go out as "%.15g" writes them; others as written.
      {R"({"jsonrpc":"2.0","id":1234567890123456789,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":1234567890123456789,"result":{}})"},
      {R"({"method":"ping", "x" : {"id":1}, "id" : -0.1e-2 })", R"({"jsonrpc":"2.0","id":-0.001,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":7.0,"method":"ping"})", R"({"jsonrpc":"2.0","id":7,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":0.1234567890123456789,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":0.1234567890123456789,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":1e400,"method":"ping"})", R"({"jsonrpc":"2.0","id":1e400,"result":{}})"},
      {R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","id":2,"method":"ping"}])",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"}})"},
      {"", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"}})"},
      {R"({"id":1,"method":"ping"} {})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"}})"},
      {R"({"jsonrpc":"2.0","id":3,"method":"resources/list"})",
       R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"no such method: resources/list"}})"},
      {R"({"jsonrpc":"2.0","id":3,"method":5})", R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"no such method: "}})"},
      {R"({"jsonrpc":"2.0","method":"resources/list"})", ""},
      {R"({"jsonrpc":"2.0","id":4,"method":"notifications/anything"})", ""},
      {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
  };
  for (const Exchange& e : exchanges) EXPECT_EQ(server.handle(e.message), e.reply) << e.message;
}

TEST_F(McpProtocol, InitializeAgreesAVersionAndNamesTheClient) {
  // The stored answer is the result of an initialize without params, so it also fixes the version
  // given when the client names none.
  const std::string answer = golden("initialize.json");
  EXPECT_EQ(server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize"})"),
            R"({"jsonrpc":"2.0","id":1,"result":)" + answer + "}");
  struct VersionCase {
    const char* params;
    const char* agreed;
  };
  // The first three versions are known and are given back as asked. A later one, a number in place
  // of a string, and params that are not an object all get 2025-06-18.
  const VersionCase cases[] = {
      {R"({"protocolVersion":"2024-11-05","clientInfo":{"name":"Claude"}})", "2024-11-05"},
      {R"({"protocolVersion":"2025-03-26"})", "2025-03-26"},
      {R"({"protocolVersion":"2025-06-18"})", "2025-06-18"},
      {R"({"protocolVersion":"2030-01-01"})", "2025-06-18"},
      {R"({"protocolVersion":20241105})", "2025-06-18"},
      {"[]", "2025-06-18"},
  };
  for (const VersionCase& c : cases) {
    const std::string reply =
        server.handle(std::string(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":)") + c.params + "}");
    // Only the start of the result is looked at, because the rest doesn't depend on the version
    // and is covered by the comparison above.
    EXPECT_NE(reply.find(std::string(R"("result":{"protocolVersion":")") + c.agreed + "\""), std::string::npos)
        << c.params << " -> " << reply.substr(0, 80);
    EXPECT_EQ(server.protocolVersion, c.agreed);
  }
  server.handle(R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{"clientInfo":{"name":"Claude"}}})");
  EXPECT_EQ(server.client, "Claude");
  server.handle(R"({"jsonrpc":"2.0","id":4,"method":"initialize","params":{"clientInfo":{"name":"Other"}}})");
  EXPECT_EQ(server.client, "Other");
  // Each initialize sets the name anew, so one without clientInfo clears the earlier name instead
  // of keeping it.
  server.handle(R"({"jsonrpc":"2.0","id":5,"method":"initialize","params":{}})");
  EXPECT_EQ(server.client, "");
}

TEST_F(McpProtocol, ToolsListIsTheCatalogueWithSaveOnlyBehindAHook) {
  const std::string withSave = golden("tools_list.json");
  // The search includes the comma before the row. Cutting there and closing with `]}` gives the
  // list without save, which works only while save is the last tool in the stored file.
  const size_t saveRow = withSave.find(R"(,{"name":"save")");
  ASSERT_NE(saveRow, std::string::npos);
  const std::string withoutSave = withSave.substr(0, saveRow) + "]}";
  const std::string request = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";
  EXPECT_EQ(server.handle(request), R"({"jsonrpc":"2.0","id":1,"result":)" + withoutSave + "}");
  // Set on a server that has already answered once, so the list has to follow the hook at each
  // request and can't be fixed at the first.
  server.saveHook = [](std::string*) { return true; };
  EXPECT_EQ(server.handle(request), R"({"jsonrpc":"2.0","id":1,"result":)" + withSave + "}");
}

TEST_F(McpProtocol, ToolCallsTheServerCannotTakeAreProtocolErrors) {
  // Tool names are matched with case, so `Read_project` is unknown, and save is unknown while no
  // hook is set. A call without params has an empty name, hence the two spaces in its message. A
  // key holding U+0000 fails the whole parse, which is why that reply has a null id and the parse
  // error's code.
  const Exchange exchanges[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"Read_project"}})",
       R"j({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"no such tool: Read_project (tools/list says which there are)"}})j"},
      {R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_file","arguments":[]}})",
       R"({"jsonrpc":"2.0","id":2,"error":{"code":-32602,"message":"arguments: an object"}})"},
      {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"save","arguments":{}}})",
       R"j({"jsonrpc":"2.0","id":3,"error":{"code":-32602,"message":"no such tool: save (tools/list says which there are)"}})j"},
      {R"({"jsonrpc":"2.0","id":4,"method":"tools/call"})",
       R"j({"jsonrpc":"2.0","id":4,"error":{"code":-32602,"message":"no such tool:  (tools/list says which there are)"}})j"},
      // A name or key holding U+0000 is read whole, never as the tool before it.
      {R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"read_project\u0000x"}})",
       R"j({"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":"no such tool: read_project\u0000x (tools/list says which there are)"}})j"},
      {R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name\u0000":"read_project"}})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"}})"},
      // Without an id the call is carried out, and nothing answers.
      {R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"read_project"}})", ""},
  };
  for (const Exchange& e : exchanges) EXPECT_EQ(server.handle(e.message), e.reply) << e.message;
}

// A misnamed argument (one the tool does not take, where one it requires is
// missing) is refused by every tool, saying which arguments it takes; otherwise
// the tool reads its arguments leniently and answers itself.
TEST_F(McpProtocol, AMisnamedArgumentIsRefusedNamingWhatTheToolTakes) {
  // Makes save a tool that can be called. Without a hook it would be refused as unknown with
  // -32602, the same code the loop below looks for.
  server.saveHook = [](std::string*) { return true; };
  // The arguments are placed in the message as they are, so they must already be valid JSON.
  const auto call = [this](std::string_view tool, const std::string& arguments) {
    return server.handle(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + std::string(tool) +
                         R"(","arguments":)" + arguments + "}}");
  };
  // The message is written through jsonString, which adds the surrounding quotes and escapes the
  // inner ones. That lets the expected texts below be written with plain quotes.
  const auto refusal = [](const std::string& message) {
    std::string reply = R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":)";
    jsonString(reply, message);
    return reply + "}}";
  };
  // Both conditions hold here: `path` is not an argument of read_file, and the required `file` is
  // missing.
  EXPECT_EQ(call("read_file", R"({"path":"main.py"})"),
            refusal(R"(no argument "path": read_file takes "file" and "lines"; "file" required)"));
  EXPECT_EQ(call("edit_file", R"({"name":"a.py","edits":[]})"),
            refusal(R"(no argument "name": edit_file takes "file", "version" and "edits"; "file", "version")"
                    R"( and "edits" required)"));
  // The tool answers a missing argument alone, or an extra one beside what it needs.
  for (const char* arguments : {R"({"lines":"1-2"})", R"({"file":"main.py"})", R"({"file":"main.py","x":1})"}) {
    // Only a `result` is looked for, because the tool may still refuse in its own words, for
    // instance when `file` is missing.
    EXPECT_NE(call("read_file", arguments).find(R"("result":)"), std::string::npos) << arguments;
  }

  for (const Tool& tool : toolCatalogue()) {
    SCOPED_TRACE(std::string(tool.name));
    const std::string answer = call(tool.name, R"({"not_an_argument":1})");
    // A tool that requires nothing can't be missing an argument, so an unknown one is let through
    // to it. What it then answers is left open, apart from not being a -32602 error.
    if (tool.inputSchema.find(R"("required":[)") == std::string_view::npos) {
      EXPECT_EQ(answer.find("-32602"), std::string::npos) << answer;
      continue;
    }
    // Looks for the start of the message only, up to the first argument's opening quote, since the
    // arguments differ from tool to tool.
    EXPECT_NE(answer.find(R"("code":-32602,"message":"no argument \"not_an_argument\": )" + std::string(tool.name) +
                          R"( takes \")"),
              std::string::npos)
        << answer;
  }
}

TEST(McpWithoutSession, ToolsAreRefusedWhileTheProtocolStillAnswers) {
  // A null session stands for no open project. Only tool calls need one, so ping, initialize and
  // tools/list go on working.
  Server server(nullptr, "");
  // The refusal is a tool result with `isError`, not a protocol error. The same object is given
  // twice: as an escaped string in the text content and as JSON in `structuredContent`.
  EXPECT_EQ(server.handle(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"read_project"}})"),
            R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":)"
            R"("{\"refused\":\"no project is open\",\"fix\":\"open one in Tavlo\"}"}],)"
            R"("structuredContent":{"refused":"no project is open","fix":"open one in Tavlo"},"isError":true}})");
  EXPECT_EQ(server.handle(R"({"jsonrpc":"2.0","id":2,"method":"ping"})"), R"({"jsonrpc":"2.0","id":2,"result":{}})");
  EXPECT_NE(server.handle(R"({"jsonrpc":"2.0","id":3,"method":"initialize"})").find(R"("serverInfo":{"name":"tavlo")"),
            std::string::npos);
  EXPECT_NE(server.handle(R"({"jsonrpc":"2.0","id":4,"method":"tools/list"})").find(R"({"name":"read_project")"),
            std::string::npos);
}

}  // namespace
}  // namespace tvu::mcp
