// The project list and opening a closed project for a client: the entries,
// the refusals, the person's sheet and its session switch, and the home's
// projects read from the unsaved store, the projects folder and the recents.
#include <filesystem>

#include "shells/linux/app/mcp/tests/live_session_fixture.h"
#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/host_recents.h"

namespace tavlo_mcp_test {
namespace {

using tavlo_mcp::McpHomeProject;

// Makes an entry of the recents section. Whether it can be reached is simply stated by the caller;
// no such file is created.
McpHomeProject closedProject(const std::string& id, const std::string& name, bool reachable = true) {
  return {id, name, ".tavlo", McpHomeProject::Section::Recents, McpHomeProject::SourceKind::Path,
          "/elsewhere/" + name + ".tavlo", reachable, false};
}

TEST_F(LiveSessions, TheListHasTheOpenWindowsThenTheClosedProjects) {
  Client client = allowedClient();
  // The first entry shares its id with a window opened later. The second cannot be reached, and
  // the third is an unsaved project.
  home = {closedProject("id-open", "Same id"), closedProject("Lost", "Lost", false),
          {"u1", "Draft", "not saved", McpHomeProject::Section::Unsaved, McpHomeProject::SourceKind::Unsaved,
           "unsaved:u1", true, false}};
  const auto entries = [&] {
    const JsonValue listed = parsed(answer(client, call(1, "list_projects")));
    // The list belongs to no single project, so its text must not begin with a project line.
    EXPECT_EQ(contentText(tavlo_mcp::jsonText(listed), 0).rfind("Project: ", 0), std::string::npos);
    // The deduced return type is a value, so the caller gets a copy that outlives the parsed
    // answer.
    return resultOf(listed)->get("structuredContent")->get("projects")->elements;
  };
  auto closedOnly = entries();
  ASSERT_EQ(closedOnly.size(), 3u);
  // The fallback is 1, so an entry that lacks the front flag fails the test just like one that
  // claims to be in front.
  for (const JsonValue& entry : closedOnly) EXPECT_EQ(entry.num("front", 1), 0) << entry.str("name", "");

  openWindow("Back", "id-back");
  openWindow("Front", "id-open");
  const auto all = entries();
  // Two windows and three closed projects give four entries, since Same id gives way to the window
  // with id-open.
  ASSERT_EQ(all.size(), 4u) << "the closed project with an open window's id is left out";
  // Comparing the whole text also fixes the set of keys: an open entry has neither "in" nor
  // "reachable", while the closed one below has both.
  EXPECT_EQ(tavlo_mcp::jsonText(all[0]),
            R"({"changed_by_ai":false,"front":true,"id":"id-open","name":"Front","open":true,"place":".tavlo",)"
            R"("unsaved":false})");
  EXPECT_EQ(all[1].str("name", ""), "Back");
  EXPECT_EQ(all[1].num("front", 1), 0);
  EXPECT_EQ(tavlo_mcp::jsonText(all[2]),
            R"({"changed_by_ai":false,"front":false,"id":"Lost","in":"recents","name":"Lost","open":false,)"
            R"("place":".tavlo","reachable":false,"unsaved":false})");
  EXPECT_EQ(all[3].str("in", ""), "unsaved");
  EXPECT_EQ(all[3].num("unsaved", 0), 1);
}

// What cannot be opened is refused before the person is disturbed. Names match regardless of case,
// so "game" finds two projects and "FAR" finds Far.
TEST_F(LiveSessions, OpenProjectRefusesWhatItCannotOpenWithoutAsking) {
  Client client = allowedClient();
  home = {closedProject("g1", "Game", false), closedProject("g2", "Game", false), closedProject("far", "Far", false)};
  openWindow("Here", "id-here");
  const struct {
    const char* arguments;
    const char* refusal;
  } cases[] = {
      {R"({})", "Name the project to open: an id or a unique name from list_projects."},
      {R"({"project":7})", "Name the project to open: an id or a unique name from list_projects."},
      {R"({"project":""})", "Name the project to open: an id or a unique name from list_projects."},
      {R"({"project":"Nowhere"})", "No project in Tavlo's list is called Nowhere: list_projects says what there is."},
      {R"({"project":"game"})", "Several projects are called game: name one by its id from list_projects."},
      {R"({"project":"FAR"})",
       "Far can't be reached: its file was moved, or isn't downloaded yet. Ask the person to find it in Tavlo's "
       "home."},
  };
  // Six cases use the ids 1 to 6, which leaves 7 for the last call.
  int id = 1;
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf(answer(client, call(id++, "open_project", c.arguments))), c.refusal) << c.arguments;
  }
  // No refusal above may have raised a sheet or opened anything.
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(opened.empty());
  // Here already has a window, so open_project answers with its contents and needs no permission.
  EXPECT_EQ(contentText(answer(client, call(id, "open_project", R"({"project":"here"})")), 0),
            "Project: Here (id id-here)") << "an open project is read at once";
}

TEST_F(LiveSessions, AnAllowedOpenWithTheSwitchOpensBehindAndAsksNoMore) {
  Client client = allowedClient("claude-code");
  home = {closedProject("id-cave", "Bat Cave"), closedProject("id-den", "Den")};
  openWindow("Desk", "id-desk");
  // send() returns false because the reply is still held back: the call waits for the person.
  EXPECT_FALSE(send(client, call(1, "open_project", R"({"project":"bat cave"})")));
  // The name "bat cave" and the id id-cave lead to the same closed project, so the second call
  // joins the first one's sheet.
  EXPECT_FALSE(send(client, call(2, "open_project", R"({"project":"id-cave"})")));
  EXPECT_EQ(asked, std::vector<std::string>{"claude-code opens Bat Cave"}) << "one sheet for one project";
  // The first value is the yes, the second the switch that covers later opens in this session.
  answerOpen(true, true);
  // Each waiting call goes on to open the project for itself, so the opener is reached twice for
  // one sheet.
  EXPECT_EQ(opened, (std::vector<std::string>{"Bat Cave", "Bat Cave"}));
  ASSERT_TRUE(client.replies[1] && client.replies[2]);
  EXPECT_EQ(contentText(*client.replies[1], 0), "Project: Bat Cave (id id-cave)");
  EXPECT_EQ(refusalOf(*client.replies[1]), "");
  EXPECT_TRUE(client.box->session->opensAllowed);
  // Projects opened for a client go behind, so Desk is still first in the window order.
  EXPECT_EQ(host->openProjects().front()->title(), "Desk") << "the person's window stays in front";

  EXPECT_EQ(contentText(answer(client, call(3, "open_project", R"({"project":"Den"})")), 0),
            "Project: Den (id id-den)");
  EXPECT_EQ(asked.size(), 1u) << "the switch spares the next sheet";
  // The switch spares the question but does not promise success: an open that fails comes back as
  // a refusal, not as an endless wait.
  openable = false;
  home.push_back(closedProject("id-shed", "Shed"));
  EXPECT_EQ(refusalOf(answer(client, call(4, "open_project", R"({"project":"Shed"})"))), "Tavlo couldn't open Shed.");
}

TEST_F(LiveSessions, ARefusedOrUnansweredOpenSaysSoAndAnEndedSessionGetsNothing) {
  Client client = allowedClient();
  home = {closedProject("id-p", "P")};
  EXPECT_FALSE(send(client, call(1, "open_project", R"({"project":"P"})")));
  // A no with the switch turned on. The switch counts only together with a yes, so opensAllowed
  // stays false and the next call raises a new sheet.
  answerOpen(false, true);
  ASSERT_TRUE(client.replies[1]);
  EXPECT_EQ(refusalOf(*client.replies[1]),
            "The person chose not to open P in Tavlo. Don't ask again unless they ask you to; they can open it "
            "themselves from Tavlo's home.");
  EXPECT_FALSE(client.box->session->opensAllowed);

  EXPECT_FALSE(send(client, call(2, "open_project", R"({"project":"P"})")));
  // Passes the whole wait without an answer. The client gets its own sentence for this, different
  // from the one for a no.
  loop.advance(tavlo_mcp::kAskTimeout);
  ASSERT_TRUE(client.replies[2]);
  EXPECT_EQ(refusalOf(*client.replies[2]),
            "Tavlo asked the person whether to open P, and they haven't answered in two minutes. Ask them to answer "
            "in Tavlo's window, then call again.");

  EXPECT_FALSE(send(client, call(3, "open_project", R"({"project":"P"})")));
  // The session ends while its call is still waiting. The yes that follows must open nothing, and
  // the call is still completed, with an empty text.
  host->sessionEnded(client.box);
  answerOpen(true, false);
  ASSERT_TRUE(client.replies[3]);
  EXPECT_EQ(*client.replies[3], "") << "the transport answers an ended session's call without a body";
  EXPECT_TRUE(opened.empty());
}

TEST_F(LiveSessions, TheHomeListsUnsavedThenAppFolderThenRecents) {
  namespace fs = std::filesystem;
  const std::string projects = path("Projects");
  // Creates the parent folders first, as most of these files lie in folders that do not exist yet.
  const auto write = [](const std::string& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  };
  write(projects + "/Listed.tavlo", projectArchive("id-listed"));
  write(projects + "/Recent In Folder.tavlo", projectArchive("id-rif"));
  // An archive with an empty id. Its row below shows the name Away where the id belongs.
  write(path("Elsewhere/Away.tavlo"), projectArchive(""));
  put(folder() + "/Unsaved/u1.json", R"({"id":"u1","name":"Draft"})");
  write(folder() + "/Unsaved/u1.tavlo", projectArchive("u1"));

  tavlo_host::HostFolder folderOfProjects(projects, false);
  tavlo_host::HostRecents recents(path("recents.json"), path("Documents"));
  recents.record(path("Elsewhere/Away.tavlo"));
  // This file is both in the projects folder and in the recents. It must be listed once, under the
  // app folder.
  recents.record(projects + "/Recent In Folder.tavlo");
  // The file exists while it is recorded and is deleted afterwards, which leaves a recent entry
  // that leads nowhere.
  write(path("Gone.tavlo"), projectArchive("id-gone"));
  recents.record(path("Gone.tavlo"));
  fs::remove(path("Gone.tavlo"));
  host->recents = &recents;
  host->projectsFolder = &folderOfProjects;

  std::vector<std::string> rows;
  for (const McpHomeProject& p : host->listHomeProjects()) {
    rows.push_back(std::string(tavlo_mcp::sectionText(p.section)) + " " + p.name + " " + p.id + " " + p.place +
                   (p.reachable ? "" : " unreachable"));
  }
  // Gone was recorded after Away and comes first, so the latest recent leads. Gone's file can no
  // longer be read, so its name serves as the id and the row is marked unreachable.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "unsaved Draft u1 not saved",
                      "app folder Recent In Folder id-rif .tavlo",
                      "app folder Listed id-listed .tavlo",
                      "recents Gone Gone .tavlo unreachable",
                      "recents Away Away .tavlo",
                  }));
}

// The id is kept together with the file's date, so listing does not need to open an unchanged
// archive again.
TEST_F(LiveSessions, AProjectsIdIsReadOncePerChangeOfItsFile) {
  namespace fs = std::filesystem;
  const std::string file = path("Cached.tavlo");
  const auto write = [&](const std::string& id) {
    const auto bytes = projectArchive(id);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("first");
  EXPECT_EQ(tavlo_mcp::McpLiveHost::projectID(file), "first");
  const auto stamp = fs::last_write_time(file);
  write("second");
  // Puts the old date back on the new contents. The only way to answer "first" now is from the
  // kept value.
  fs::last_write_time(file, stamp);
  EXPECT_EQ(tavlo_mcp::McpLiveHost::projectID(file), "first") << "the same date: the kept id";
  // Five seconds is a clear step even where file dates are coarse, so the file is read again.
  fs::last_write_time(file, stamp + std::chrono::seconds(5));
  EXPECT_EQ(tavlo_mcp::McpLiveHost::projectID(file), "second");

  // A project can also be a plain folder, whose id stands in its settings file under meta.
  put(path("Folder/settings.tavloproj"), R"({"meta":{"projectID":"in-folder"}})");
  EXPECT_EQ(tavlo_mcp::McpLiveHost::projectID(path("Folder")), "in-folder");
  // An empty id counts as no id, the same answer as for the missing file below.
  put(path("Bare/settings.tavloproj"), R"({"meta":{"projectID":""}})");
  EXPECT_FALSE(tavlo_mcp::McpLiveHost::projectID(path("Bare")).has_value());
  EXPECT_FALSE(tavlo_mcp::McpLiveHost::projectID(path("Nothing.tavlo")).has_value());
}

}  // namespace
}  // namespace tavlo_mcp_test
