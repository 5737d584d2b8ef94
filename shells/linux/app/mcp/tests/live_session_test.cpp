// Client sessions: the live-mode answers to initialize and tools/list, the
// consent gate with its asks and refusals, the ended session, the status
// line and the activity log.
#include <cstdlib>
#include <fstream>

#include "shells/linux/app/mcp/tests/live_session_fixture.h"

namespace tavlo_mcp_test {
namespace {

using tavlo_mcp::McpStatus;

// The whole answer is compared as text, so the order of its keys counts: error, id, jsonrpc. The
// id is null even though the messages sent to the ended session below carry the ids 7 and 8.
const char* const kEnded = R"({"error":{"code":-32000,"message":"This session has ended: initialize again."},)"
                           R"("id":null,"jsonrpc":"2.0"})";

TEST_F(LiveSessions, InitializeTellsOfLiveWorkAndAnEndedSessionAnswersOnlyThatItEnded) {
  // The literal 707 cuts the tail off the instructions below as well, so a change in the text's
  // length must change both places.
  EXPECT_EQ(tavlo_mcp::liveModeText().size(), 707u);
  Client client;
  // The local variable hides the fixture's method of the same name, even inside its own
  // initializer, so the method is reached through this.
  const JsonValue answer = parsed(this->answer(client, initializeAs("claude-code")));
  const std::string instructions = resultOf(answer)->str("instructions", "");
  // Strictly greater, because other instructions must come before the live text. Stopping here
  // also keeps the subtraction below from wrapping under zero.
  ASSERT_GT(instructions.size(), tavlo_mcp::liveModeText().size());
  EXPECT_EQ(instructions.substr(instructions.size() - 707), tavlo_mcp::liveModeText());
  EXPECT_EQ(client.box->session->client, "claude-code");

  // The client still holds its box, so messages can arrive for a session that the host has already
  // dropped from its list.
  host->sessionEnded(client.box);
  EXPECT_TRUE(host->sessions.empty());
  EXPECT_EQ(this->answer(client, R"({"jsonrpc":"2.0","id":7,"method":"tools/list"})"), kEnded);
  EXPECT_EQ(this->answer(client, call(8, "read_project")), kEnded) << "no gate, no ask for an ended session";
  EXPECT_TRUE(asked.empty());
}

TEST_F(LiveSessions, ToolsListPutsTheProjectToolsFirstAndTheProjectArgumentOnProjectTools) {
  Client client;
  answer(client, initializeAs("x"));
  const JsonValue answer = parsed(this->answer(client, R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"));
  const JsonValue* tools = resultOf(answer)->get("tools");
  ASSERT_NE(tools, nullptr);
  // The two tools at indexes 0 and 1 are checked by name, and the loop below covers the other 32.
  ASSERT_EQ(tools->elements.size(), 34u);
  EXPECT_EQ(tools->elements[0].str("name", ""), "list_projects");
  EXPECT_EQ(tools->elements[0].str("description", "").size(), 518u);
  EXPECT_EQ(tools->elements[1].str("name", ""), "open_project");
  EXPECT_EQ(tools->elements[1].str("description", "").size(), 379u);
  // The schema is compared as serialized text, so both the wording and the key order count, with
  // description before type.
  const std::string property =
      R"({"description":"The project: an id or a unique name from list_projects. Left out: the window in front )"
      R"(when this stretch of work began.","type":"string"})";
  for (size_t i = 2; i < tools->elements.size(); ++i) {
    const JsonValue& tool = tools->elements[i];
    const std::string name = tool.str("name", "");
    const JsonValue* project = tool.get("inputSchema")->get("properties")->get("project");
    if (tavlo_mcp::isDocumentationTool(name)) {
      EXPECT_EQ(project, nullptr) << name;
    } else {
      ASSERT_NE(project, nullptr) << name;
      EXPECT_EQ(tavlo_mcp::jsonText(*project), property) << name;
    }
  }
}

TEST_F(LiveSessions, TheGateAsksOnceForWaitingCallsAndADenialHolds) {
  Client client;
  answer(client, initializeAs("cursor"));
  // Initialize took replies[0] and this search takes replies[1], so from here on a reply's index
  // equals its request id. The loop over the denied replies relies on that.
  EXPECT_EQ(refusalOf(answer(client, call(1, "search", R"({"query":"sprite"})"))), "") << "documentation runs";
  EXPECT_TRUE(asked.empty());

  // An empty optional from send means that the call is held. The call with id 2 shows that
  // list_projects waits for consent just as read_project does.
  for (int id = 2; id <= 4; ++id) EXPECT_FALSE(send(client, call(id, id == 2 ? "list_projects" : "read_project")));
  EXPECT_EQ(asked, std::vector<std::string>{"cursor"});
  // The host asked once for three held calls, so this one callback has to settle all of them.
  answerAsk(false);
  const std::string denied =
      "Tavlo refused: the person didn't allow cursor. Ask them to: Tavlo asks again the next time you connect, and "
      "they can manage the apps they allowed in Tavlo \u203A Settings \u203A AI \u203A Allowed apps.";
  for (size_t i = 2; i <= 4; ++i) {
    ASSERT_TRUE(client.replies[i].has_value());
    EXPECT_EQ(refusalOf(*client.replies[i]), denied);
    EXPECT_EQ(parsed(*client.replies[i]).num("id", 0), static_cast<double>(i));
  }
  EXPECT_EQ(refusalOf(answer(client, call(5, "open_project", R"({"project":"P"})"))), denied);
  EXPECT_EQ(asked.size(), 1u) << "refused at once, nobody asked";

  // The name is the same but the box is new, and so is the session: a denial belongs to the
  // session and doesn't carry over to the next connection.
  Client again;
  answer(again, initializeAs("cursor"));
  EXPECT_FALSE(send(again, call(1, "read_project")));
  EXPECT_EQ(asked.size(), 2u) << "a new session is asked again";
  // The person never allowed cursor in this test, yet forgetting the name still clears the denial
  // kept on the open session.
  host->forgetAllowed("cursor");
  EXPECT_FALSE(client.box->session->denied) << "forgetting lets the first session ask again";
}

// Tool names that one reader of the message could take for "name" and another
// not, or for another tool: each is turned away before the gate decides anything.
TEST_F(LiveSessions, ACallWithoutExactlyOnePlainNameIsRefusedBeforeTheGateAndChangesNoFile) {
  // The open window gives a write_file that slipped through a project to change. Without it, the
  // comparison of files below would pass for the wrong reason.
  const auto window = openWindow("Game", "p1");
  const tavlo_mcp::ProjectFiles files = window->ownFiles();
  // A new file needs no version, so a call that ran would change the project.
  const std::string write = R"("arguments":{"file":"enemy.py","text":"y = 2\n"})";
  // The given text lands in front of valid write_file arguments, so the name part is what makes a
  // message built here unacceptable.
  const auto callWith = [&](const std::string& params) {
    return R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{)" + params + "," + write + "}}";
  };
  const std::string variants[] = {
      callWith(R"("name\u0000":"write_file")"),
      callWith(R"("name\u0000x":"write_file")"),
      callWith(R"("name":"search","name\u0000":"write_file")"),
      callWith(R"("name":"search","name":"write_file")"),
      callWith(R"("name":"write_file","name":"search")"),
      callWith(R"("name":["write_file"])"),
      callWith(R"("name":7)"),
      callWith(R"("name":"write_file\u0000")"),
      R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":[{"name":"write_file"}]})",
  };

  // The two clients stand in the two closed states of the gate. A denied session would answer with
  // an error result and a waiting one would hold the call, so a protocol error from both shows
  // that the name is checked first.
  Client refused;
  answer(refused, initializeAs("cursor"));
  EXPECT_FALSE(send(refused, call(1, "read_project")));
  answerAsk(false);
  Client waiting;
  answer(waiting, initializeAs("windsurf"));
  EXPECT_FALSE(send(waiting, call(1, "read_project")));
  ASSERT_EQ(asked.size(), 2u);

  for (Client* client : {&refused, &waiting}) {
    for (const std::string& message : variants) {
      const auto reply = send(*client, message);
      ASSERT_TRUE(reply) << message;
      const JsonValue whole = parsed(*reply);
      // In JSON-RPC -32602 means invalid params and -32700 a parse error. The 0 stands for an
      // answer without an error and fails the check.
      const double code = whole.get("error") ? whole.get("error")->num("code", 0) : 0;
      EXPECT_TRUE(code == -32602 || code == -32700) << message << " got " << *reply;
      EXPECT_EQ(whole.get("result"), nullptr) << message;
      EXPECT_TRUE(window->ownFiles() == files) << message;
    }
  }
  EXPECT_EQ(asked.size(), 2u) << "nobody asked about a call that cannot run";
}

TEST_F(LiveSessions, AnUnansweredAskRefusesTheCallWithoutDenyingTheClient) {
  Client client;
  answer(client, initializeAs("claude-desktop"));
  EXPECT_FALSE(send(client, call(1, "read_project")));
  // The loop's clock moves when the test advances it, so the two minutes named in the refusal pass
  // without any real waiting.
  loop.advance(tavlo_mcp::kAskTimeout);
  ASSERT_TRUE(client.replies[1]);
  EXPECT_EQ(refusalOf(*client.replies[1]),
            "Tavlo is asking the person whether Claude may work in Tavlo, and they haven't answered in two minutes. "
            "Ask them to answer in Tavlo's window, then call again.");
  // Silence is not a denial: the flag stays clear, in keeping with the sentence that invites the
  // client to call again.
  EXPECT_FALSE(client.box->session->denied);
}

TEST_F(LiveSessions, AnAllowedClientIsNotAskedAndAnAllowingAnswerRunsTheHeldCall) {
  Client known = allowedClient("known");
  // No window is open, so this refusal comes from the tool itself and proves that the call got
  // past the gate.
  EXPECT_EQ(refusalOf(answer(known, call(1, "read_project"))),
            "No project is open in Tavlo: ask the person to open one (or make one with New Project).");
  EXPECT_TRUE(asked.empty());

  Client fresh;
  answer(fresh, initializeAs("fresh"));
  EXPECT_FALSE(send(fresh, call(1, "read_project")));
  answerAsk(true);
  ASSERT_TRUE(fresh.replies[1]);
  EXPECT_EQ(refusalOf(*fresh.replies[1]),
            "No project is open in Tavlo: ask the person to open one (or make one with New Project).");
  // Allowing the ask also records the client in the list of allowed apps, where it is now the last
  // entry.
  EXPECT_EQ(host->readAllowed().back().client, "fresh");
}

TEST_F(LiveSessions, StopWithdrawsAHeldCallAndEndsEverySession) {
  ASSERT_TRUE(host->start());
  Client client;
  answer(client, initializeAs("claude-code"));
  EXPECT_EQ(host->status().settingsText(), "connected:Claude");
  Client nameless;
  answer(nameless, R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})");
  EXPECT_EQ(host->status().settingsText(), "connected:Claude") << "a session without a name is not named";
  EXPECT_FALSE(send(client, call(1, "read_project")));
  host->stop();
  ASSERT_TRUE(client.replies[1]);
  // A call withdrawn by stop gets the same sentence as one whose ask timed out, so the client
  // isn't left without a reply.
  EXPECT_NE(refusalOf(*client.replies[1]).find("haven't answered in two minutes"), std::string::npos);
  EXPECT_TRUE(client.box->session->closed);
  EXPECT_TRUE(host->sessions.empty());
  EXPECT_EQ(host->status().settingsText(), "off");
  // The session was already closed by stop, so ending it a second time must be harmless.
  host->sessionEnded(client.box);
  EXPECT_EQ(host->status().settingsText(), "off") << "the listener's late end changes nothing";
}

TEST_F(LiveSessions, NonObjectsAreParseErrorsAndLabelsNeverHoldContents) {
  Client client;
  // The array is valid JSON, but a message has to be one object, so it is reported as a parse
  // error with a null id.
  EXPECT_EQ(answer(client, "[1,2]"),
            R"({"error":{"code":-32700,"message":"parse error: one JSON-RPC message, a JSON object"},)"
            R"("id":null,"jsonrpc":"2.0"})");
  // A notification gets an empty reply rather than none: the helper would fail if the callback had
  // not run.
  EXPECT_EQ(answer(client, R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), "");
  // A label holds the method and, for a tool call, the tool's name. Params that aren't an object
  // leave the method alone.
  const struct {
    const char* message;
    const char* label;
  } cases[] = {
      {"[1]", "(not JSON)"},
      {"not json", "(not JSON)"},
      {R"({"id":1,"result":{}})", "(a reply)"},
      {R"({"method":"tools/call","params":{"name":"read_file"}})", "tools/call read_file"},
      {R"({"method":"tools/call","params":[]})", "tools/call"},
      {R"({"method":"ping"})", "ping"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tavlo_mcp::McpLiveSession::describe(tavlo_mcp::readMessage(c.message)), c.label) << c.message;
  }
}

TEST_F(LiveSessions, EachExchangeWritesOneLogLineOwnerOnly) {
  const std::string logFile = path("mcp.log");
  const char* before = std::getenv("TAVLO_MCP_LOG");
  // The value is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TAVLO_MCP_LOG", logFile.c_str(), 1);
  Client client;
  const std::string list = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";
  const std::string listed = answer(client, list);
  ::setenv("TAVLO_MCP_LOG", "", 1);
  // The same exchange again, with the variable changed. The exact size check below shows that it
  // added nothing to the first log.
  answer(client, list);
  if (saved) {
    ::setenv("TAVLO_MCP_LOG", saved->c_str(), 1);
  } else {
    ::unsetenv("TAVLO_MCP_LOG");
  }
  const std::string text = read(logFile);
  const std::string tail = " live: in tools/list (" + std::to_string(list.size()) + " bytes), out " +
                           std::to_string(listed.size()) + " bytes\n";
  // The 12 characters before the tail fit a time such as 12:34:56.789, with a colon at index 2 and
  // a point at index 8. The digits vary from run to run, so just the length and these two marks
  // are checked.
  ASSERT_EQ(text.size(), 12 + tail.size()) << text;
  EXPECT_EQ(text.substr(12), tail);
  EXPECT_EQ(text[2], ':');
  EXPECT_EQ(text[8], '.');
  EXPECT_EQ(bitsOf(logFile), 0600u);
}

}  // namespace
}  // namespace tavlo_mcp_test
