// Project tool calls: choosing the window, the pin, the project line, the
// files a call changed taken into the window, the person's stop, and what a
// closing window and an ending session leave behind.
#include "editor/assistant/request_id.h"
#include "shells/linux/app/mcp/tests/live_session_fixture.h"

namespace tavlo_mcp_test {
namespace {

// Gives "(none)" for a file the window does not have, which keeps a missing file apart from an
// empty one.
std::string fileText(const tavlo_mcp::StandInWindow& window, const std::string& name) {
  const auto files = window.ownFiles();
  const auto found = files.find(name);
  return found == files.end() ? std::string("(none)") : std::string(found->second.begin(), found->second.end());
}

// list_packs needs no project, so the lobby can answer it with no window open, and the answer then
// has no project line. read_file needs one and is refused.
TEST_F(LiveSessions, WithoutAWindowTheLobbyAnswersCataloguesAndProjectToolsAreRefused) {
  Client client = allowedClient();
  const std::string packs = answer(client, call(1, "list_packs"));
  EXPECT_EQ(refusalOf(packs), "");
  EXPECT_EQ(contentText(packs, 0).rfind("Project: ", 0), std::string::npos);
  EXPECT_EQ(refusalOf(answer(client, call(2, "read_file", R"({"file":"main.py"})"))),
            "No project is open in Tavlo: ask the person to open one (or make one with New Project).");

  openWindow("Maze", "maze-id");
  EXPECT_EQ(contentText(answer(client, call(3, "list_packs")), 0), "Project: Maze (id maze-id)")
      << "with a window open the catalogue goes to it";
}

TEST_F(LiveSessions, AProjectIsChosenByIdOrByAUniqueName) {
  Client client = allowedClient();
  auto first = openWindow("Game", "id-a");
  // Opened last, so this window is in front and is the one used when a call names no project.
  auto second = openWindow("game", "id-b");
  // Added at the back so that game stays in front for the last two cases.
  host->addWindow(makeWindow("\u00C4pfel \u03A3", "id-c"), tavlo_mcp::McpLiveHost::WindowPlace::Back);
  home = {{"closed-id", "Attic", ".tavlo", tavlo_mcp::McpHomeProject::Section::Recents,
           tavlo_mcp::McpHomeProject::SourceKind::Path, "/elsewhere/Attic.tavlo", true, false}};
  // An id or a full name is needed, in any case: the escaped name below decodes to other letter
  // cases of the third window's name and still finds it, while "Gam" finds nothing. The number 7
  // is treated as no name at all, unlike in open_project, which refuses it.
  const struct {
    const char* arguments;
    const char* line;     // the project line, or empty
    const char* refusal;  // the refusal, or empty
  } cases[] = {
      {R"({"project":"id-a"})", "Project: Game (id id-a)", ""},
      {R"({"project":"\u00E4PFEL \u03C3"})", "Project: \u00C4pfel \u03A3 (id id-c)", ""},
      {R"({"project":"GAME"})", "",
       "Two projects open in Tavlo are called GAME: game (/projects/game.tavlo) and Game (/projects/Game.tavlo). Name "
       "the one you mean by its id (list_projects gives each), or ask the person to close the other."},
      {R"({"project":"Gam"})", "", "No project open in Tavlo is called Gam: list_projects says which are open."},
      {R"({"project":"attic"})", "", "Attic isn't open in Tavlo: open_project asks the person to open it."},
      {R"({"project":"closed-id"})", "", "Attic isn't open in Tavlo: open_project asks the person to open it."},
      {R"({"project":7})", "Project: game (id id-b)", ""},
      {R"({})", "Project: game (id id-b)", ""},
  };
  int id = 1;
  for (const auto& c : cases) {
    const std::string reply = answer(client, call(id++, "read_project", c.arguments));
    EXPECT_EQ(refusalOf(reply), c.refusal) << c.arguments;
    // Refused cases have an empty line, as no project was chosen that could be named.
    if (*c.line) {
      EXPECT_EQ(contentText(reply, 0), c.line) << c.arguments;
    }
  }
}

// A folder copied in a file manager keeps its id: the id then names neither copy.
TEST_F(LiveSessions, AnIdTwoOpenProjectsShareIsRefusedNamingBoth) {
  Client client = allowedClient();
  auto original = openWindow("Maze", "maze-id");
  auto copy = openWindow("Maze copy", "maze-id");
  // Taken before the calls, so that a write landing in the front window by mistake would show as a
  // difference.
  const std::string settings = fileText(*copy, "settings.tavloproj");
  const std::string refusal =
      "Two projects open in Tavlo have the id maze-id: Maze copy (/projects/Maze copy.tavlo) and Maze "
      "(/projects/Maze.tavlo). A copied project keeps its id: name the one you mean by its name, or ask the person "
      "to close the other.";
  EXPECT_EQ(refusalOf(answer(client, call(1, "read_file", R"({"file":"main.py","project":"maze-id"})"))), refusal);
  // A tool that writes is the serious case: falling back on the front window would change a
  // project the client may not have meant.
  const std::string set =
      answer(client, call(2, "set_project_setting", R"({"key":"title","value":"Other","project":"maze-id"})"));
  EXPECT_EQ(refusalOf(set), refusal);
  EXPECT_EQ(fileText(*copy, "settings.tavloproj"), settings) << "the copy in front is left alone";
  EXPECT_TRUE(original->takeIns.empty() && copy->takeIns.empty());
  // open_project must not settle the matter by opening something either, so it gives the same
  // refusal.
  EXPECT_EQ(refusalOf(answer(client, call(3, "open_project", R"({"project":"maze-id"})"))), refusal);
  EXPECT_TRUE(opened.empty());
  // Each is still there by its own name.
  EXPECT_EQ(contentText(answer(client, call(4, "read_project", R"({"project":"maze"})")), 0),
            "Project: Maze (id maze-id)");
}

// A client stays with the window it last worked in while its calls are less than 120 seconds
// apart. The calls here come at 0, 119, 238 and 358 seconds.
TEST_F(LiveSessions, AStretchOfWorkStaysInItsWindowForTwoMinutes) {
  Client client = allowedClient();
  openWindow("First", "one");
  EXPECT_EQ(contentText(answer(client, call(1, "read_project")), 0), "Project: First (id one)");
  openWindow("Second", "two");
  // Second is in front by now, but the last call was 119 seconds ago, so a call without a name
  // still goes to First.
  loop.advance(119);
  EXPECT_EQ(contentText(answer(client, call(2, "read_project")), 0), "Project: First (id one)");
  loop.advance(119);
  EXPECT_EQ(contentText(answer(client, call(3, "read_project", R"({"project":"one"})")), 0),
            "Project: First (id one)") << "a named call keeps the stretch going";
  // A gap of exactly 120 seconds already ends the stretch, and the call falls back to the front
  // window.
  loop.advance(120);
  EXPECT_EQ(contentText(answer(client, call(4, "read_project")), 0), "Project: Second (id two)");
}

TEST_F(LiveSessions, ChangedFilesAreTakenIntoTheWindowUnderTheClientsName) {
  Client client = allowedClient("claude-code");
  auto window = openWindow("Maze", "maze-id");
  answer(client, call(1, "read_file", R"({"file":"main.py"})"));
  EXPECT_TRUE(window->takeIns.empty()) << "a read changes nothing";

  const std::string wrote = answer(client, call(2, "write_file", R"({"file":"enemy.py","text":"y = 2\n"})"));
  ASSERT_EQ(refusalOf(wrote), "") << wrote;
  ASSERT_EQ(window->takeIns.size(), 1u);
  // Changes are signed with the shown name Claude, not with the claude-code the client sent.
  EXPECT_EQ(window->takeIns[0].author, "Claude");
  EXPECT_EQ(window->takeIns[0].files.count("main.py"), 0u) << "only the files that changed";
  EXPECT_EQ(window->takeIns[0].files.count("enemy.py"), 1u);
  EXPECT_EQ(fileText(*window, "enemy.py"), "y = 2\n");
  // The host remembers the file for this window; the list below then reports the project as
  // changed by the AI.
  EXPECT_EQ(host->afterAI[window.get()].count("enemy.py"), 1u);

  const JsonValue listed = parsed(answer(client, call(3, "list_projects")));
  const JsonValue& entry = resultOf(listed)->get("structuredContent")->get("projects")->elements.at(0);
  EXPECT_EQ(entry.num("changed_by_ai", 0), 1);
  EXPECT_EQ(entry.num("front", 0), 1);

  // Change 1 is the write above. It created enemy.py, so reverting it removes the file.
  const std::string reverted = answer(client, call(4, "revert_change", R"({"change":1})"));
  ASSERT_EQ(refusalOf(reverted), "") << reverted;
  ASSERT_EQ(window->takeIns.size(), 2u);
  const auto& taken = window->takeIns[1].files;
  ASSERT_EQ(taken.count("enemy.py"), 1u);
  // In these maps an entry without contents means a deletion, while a file that is not in the map
  // was not touched.
  EXPECT_FALSE(taken.at("enemy.py").has_value()) << "a file the call removed is taken in as a deletion";
  EXPECT_EQ(fileText(*window, "enemy.py"), "(none)");
}

// 1e400 and -1E309 lie outside what a double can hold, about 1.8e308 either way. A message must
// not lose its id over this, because a message without an id counts as a notification and gets no
// answer.
TEST_F(LiveSessions, ANumberBeyondTheDoubleRangeIsCarriedOutOrRefusedButNeverTakenForANotification) {
  Client client = allowedClient();
  auto window = openWindow("Maze", "maze-id");
  // As an id, such a number goes back as written; inside an id that is neither
  // number nor text, it makes the id null as every such id is.
  const struct {
    const char* id;
    const char* answered;
    const char* file;
  } ids[] = {{"1e400", "1e400", "far"}, {"[1e400]", "null", "listed"}, {R"({"a":1e400})", "null", "keyed"}};
  for (const auto& c : ids) {
    const std::string message = withId(
        c.id, std::string(R"("method":"tools/call","params":{"name":"create_file","arguments":{"kind":"script","name":")") +
                  c.file + R"("}})");
    const std::string made = answer(client, message);
    EXPECT_EQ(refusalOf(made), "") << made;
    // The endpoint and the relay hand every answer back with the message's id.
    EXPECT_EQ(idWritten(tvu::mcp::withRequestId(made, tavlo_mcp::readMessage(message).id)), c.answered) << made;
    // The file proves that the call ran, which the reply text alone would not.
    EXPECT_NE(fileText(*window, std::string(c.file) + ".py"), "(none)") << c.id << ": the call was carried out";
  }

  // Elsewhere in a message such a number cannot be handed on as written: the message is refused.
  const struct {
    const char* message;
    // A double because the parsed JSON number is compared with it. The code is -32602, invalid
    // params, when the number stands inside params, and -32600, invalid request, when it stands
    // elsewhere in the message.
    double code;
  } beyond[] = {
      {R"({"jsonrpc":"2.0","id":2,"method":"ping","params":{"x":1e400}})", -32602},
      {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"create_file","arguments":{"kind":"sprite","name":"big","width":-1E309}}})",
       -32602},
      {R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list_projects","arguments":{}},"x":[1e400]})",
       -32600},
  };
  for (const auto& c : beyond) {
    const std::string refused = answer(client, c.message);
    ASSERT_FALSE(refused.empty()) << c.message;
    const JsonValue whole = parsed(refused);
    const JsonValue* error = whole.get("error");
    ASSERT_NE(error, nullptr) << refused;
    EXPECT_EQ(error->num("code", 0), c.code) << refused;
  }
  // The refused sprite call must not have made its file either.
  EXPECT_EQ(fileText(*window, "big.png"), "(none)");

  // A notification is never answered, and never carried out.
  const std::string notified = answer(
      client,
      R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"create_file","arguments":{"kind":"sprite","name":"quiet","width":1e400}}})");
  // Without an id there is nobody to send an error to, so the message is dropped in silence and
  // its sprite is not made.
  EXPECT_EQ(notified, "");
  EXPECT_EQ(fileText(*window, "quiet.png"), "(none)");
}

// The stop holds until the client has kept quiet for 10 seconds, counted from its last refusal.
// The calls come at 0, 3, 12 and 22 seconds, and only the last is served.
TEST_F(LiveSessions, AStoppedClientIsRefusedUntilItKeepsQuiet) {
  Client client = allowedClient();
  auto window = openWindow("Maze", "maze-id");
  answer(client, call(1, "read_project"));
  // Enters the stop directly for this session and window, dated with the loop's current time.
  client.box->session->stopped[window.get()] = {loop.now(), std::nullopt};
  const std::string sentence =
      "The person stopped your work in Tavlo. Ask them before you go on: your changes so far are kept, and they can "
      "see and revert each one in Tavlo's Assistant pane.";
  const uint32_t serial = host->serial;
  const std::string first = answer(client, call(2, "read_project"));
  // Even a refusal starts with the project line, so the client can tell which project it was
  // stopped in.
  EXPECT_EQ(contentText(first, 0), "Project: Maze (id maze-id)");
  EXPECT_EQ(refusalOf(first), sentence);
  EXPECT_GT(host->serial, serial) << "a refusal tells the windows";
  loop.advance(3);
  EXPECT_EQ(refusalOf(answer(client, call(3, "read_project"))), sentence);
  // Twelve seconds after the stop but only nine after the refusal at 3, so the client is still
  // refused. This refusal starts the count anew.
  loop.advance(9);
  EXPECT_EQ(refusalOf(answer(client, call(4, "read_project"))), sentence) << "quiet counts from the last refusal";
  loop.advance(10);
  EXPECT_EQ(refusalOf(answer(client, call(5, "read_project"))), "");
  // The entry is removed once the quiet is long enough, so later calls are not held up by it.
  EXPECT_TRUE(client.box->session->stopped.empty());
}

TEST_F(LiveSessions, AClosingWindowTakesItsServersAndAnEndedSessionLeavesItsActivity) {
  Client client = allowedClient();
  auto window = openWindow("Maze", "maze-id");
  ASSERT_EQ(refusalOf(answer(client, call(1, "write_file", R"({"file":"q.py","text":"q = 1\n"})"))), "");
  Client reader = allowedClient("reader");
  // Moves the clock on, so that the reader's call is later than the writer's and their order is
  // certain.
  loop.advance(1);
  answer(reader, call(1, "read_project"));
  EXPECT_EQ(host->sessionsIn(*window).front().get(), reader.box->session.get()) << "the latest call first";

  host->sessionEnded(client.box);
  // The session is gone, but a record of its work stays under the window, marked "gone" and
  // carrying the session's number.
  ASSERT_EQ(host->ended[window.get()].size(), 1u);
  const JsonValue& kept = host->ended[window.get()][0];
  EXPECT_EQ(kept.str("state", ""), "gone");
  EXPECT_EQ(kept.num("session", 0), static_cast<double>(client.box->session->id));

  Client lister = allowedClient("lister");
  // Listing projects is not work in a project, so this session ends without a record.
  answer(lister, call(1, "list_projects"));
  host->sessionEnded(lister.box);
  EXPECT_EQ(host->ended[window.get()].size(), 1u) << "a session that never worked in the project leaves nothing";

  Client later = allowedClient("later");
  answer(later, call(1, "read_project"));
  // Puts Maze among the closed projects, so that the name is still known once its window is gone.
  home = {{"maze-id", "Maze", ".tavlo", tavlo_mcp::McpHomeProject::Section::Recents,
           tavlo_mcp::McpHomeProject::SourceKind::Path, "/elsewhere/Maze.tavlo", true, false}};
  host->projectClosed(*window);
  host->removeWindow(*window);
  // The session itself lives on and can still call; only its server for this window is gone.
  EXPECT_EQ(later.box->session->server(window.get()), nullptr);
  // count() is used because indexing the map would create the very entry that must be missing.
  EXPECT_FALSE(host->ended.count(window.get()));
  EXPECT_FALSE(host->work.count(window.get()));
  EXPECT_FALSE(host->afterAI.count(window.get()));
  // With the window gone, the name leads to the closed project, and the refusal points the client
  // to open_project.
  EXPECT_EQ(refusalOf(answer(later, call(2, "read_project", R"({"project":"Maze"})"))),
            "Maze isn't open in Tavlo: open_project asks the person to open it.");
}

// Each of the five clients writes a file of its own, so each leaves a record when it ends. Only
// the latest three may stay.
TEST_F(LiveSessions, AtMostThreeEndedSessionsAreKeptPerProject) {
  auto window = openWindow("Maze", "maze-id");
  std::vector<int64_t> ids;
  for (int i = 0; i < 5; ++i) {
    Client client = allowedClient("c" + std::to_string(i));
    answer(client, call(1, "write_file", R"({"file":"v)" + std::to_string(i) + R"(.py","text":"v = 1\n"})"));
    ids.push_back(client.box->session->id);
    host->sessionEnded(client.box);
  }
  const auto& kept = host->ended[window.get()];
  ASSERT_EQ(kept.size(), 3u);
  // The first two records were dropped and the order was kept: kept[0] belongs to ids[2] and
  // kept[2] to ids[4].
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(kept[i].num("session", 0), static_cast<double>(ids[i + 2]));
}

}  // namespace
}  // namespace tavlo_mcp_test
