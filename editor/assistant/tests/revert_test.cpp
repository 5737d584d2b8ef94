// Taking change entries back: by the client's revert_change, by the person's
// Revert through the C interface, and what the application's Undo may take.
#include <cstring>
#include <string>

#include "editor/assistant/server_handle.h"
#include "editor/assistant/tests/tool_session.h"
#include "editor/capi/tvu.h"
#include "editor/project/game_handle.h"
#include "editor/project/project_services.h"
#include "editor/settings/project_settings_doc.h"
#include "editor/settings/settings_edits.h"

namespace tvu::mcp::test {
namespace {

// Drives the server through tool calls, direct commits and the C interface, then compares file
// contents, answers and recorded entries. Changes are numbered from 1 and stored in order, so
// change 5 is server.changes[4]. A take-back is itself a new entry pointing at the one it
// reverses; the old entry stays and is marked. The shared clock now decides which writes join one
// entry, so tests move it where they need separate entries.
class McpRevert : public ToolSession {
 protected:
  // Entries 1 to 4 write one script each; entry 5 makes a.png and changes main.py.
  void writeFiveEntries() {
    for (const char* name : {"one.py", "two.py", "three.py", "four.py"}) {
      ASSERT_FALSE(call("write_file", std::string(R"({"file":")") + name + R"(","text":"x = 1\n"})").isError);
      // Writes with no clock step between them join one entry, as the three writes of c.py do
      // further down; the step of 200 gives each script an entry of its own.
      now += 200;
    }
    ASSERT_FALSE(call("write_file", R"({"file":"a.png","text":"PNG"})").isError);
    // The clock stands still after a.png, so this write joins its entry and the count ends at 5,
    // not 6.
    ASSERT_FALSE(writeOver("main.py", std::string(kMainScript) + "y = 2\n").isError);
    ASSERT_EQ(server.changes.size(), 5u);
  }
};

TEST_F(McpRevert, TheClientTakesBackFilesOfAnEntry) {
  writeFiveEntries();
  // Naming one of the entry's two files leaves main.py standing. That is why the answer says whole
  // is false and the entry isn't marked reverted yet.
  Answer answer = call("revert_change", R"({"change":5,"files":["a.png"]})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.text, R"({"reverted":5,"files":["a.png"],"whole":false,"change":6})");
  EXPECT_EQ(fileText("a.png"), "(absent)");
  EXPECT_EQ(fileText("main.py"), std::string(kMainScript) + "y = 2\n");
  EXPECT_EQ(server.changes[5].reverts, 5u);
  EXPECT_EQ(server.changes[4].revertedFiles, std::vector<std::string>{"a.png"});
  EXPECT_FALSE(server.changes[4].reverted);
  EXPECT_EQ(server.undoable(), 6u);  // the client's own take-back is the last entry

  // The since value is exclusive: 4 lists changes 5 and 6. The old entry keeps both its files and
  // names the reverted one separately.
  answer = call("list_changes", R"({"since":4})");
  EXPECT_EQ(answer.member("changes"),
            R"([{"change":5,"title":"a.png, main.py","files":[{"file":"a.png","what":"added","lines_added":1,"lines_removed":0},)"
            R"({"file":"main.py","what":"changed","lines_added":1,"lines_removed":0}],"reverted":false,"reverted_files":["a.png"]},)"
            R"({"change":6,"title":"a.png","files":[{"file":"a.png","what":"removed"}],"reverted":false,"reverts":5}])");

  struct Refusal {
    const char* arguments;
    const char* text;
  };
  // A file already taken back, a file the entry never had, and numbers outside the list each get a
  // refusal. 1e300 fits no integer type, so it must be refused like any unknown number instead of
  // being converted to some valid one.
  const Refusal refusals[] = {
      {R"({"change":5,"files":["a.png"]})", R"({"refused":"a.png of change 5 is reverted already"})"},
      {R"({"change":5,"files":["x.py"]})", R"({"refused":"change 5 didn't touch x.py","fix":"its files: a.png, main.py"})"},
      {R"({"change":0})", R"({"refused":"no such change","fix":"list_changes says which there are"})"},
      {R"({"change":70})", R"({"refused":"no such change","fix":"list_changes says which there are"})"},
      {R"({"change":1e300})", R"({"refused":"no such change","fix":"list_changes says which there are"})"},
  };
  for (const Refusal& r : refusals) {
    answer = call("revert_change", r.arguments);
    EXPECT_TRUE(answer.isError) << r.arguments;
    EXPECT_EQ(answer.text, r.text) << r.arguments;
  }
  // Still the five entries and one take-back: a refusal records nothing.
  EXPECT_EQ(server.changes.size(), 6u);

  // Without a files list the revert takes what is left of the entry. Here that is main.py alone,
  // and with it the entry becomes whole.
  answer = call("revert_change", R"({"change":5})");
  EXPECT_EQ(answer.text, R"({"reverted":5,"files":["main.py"],"whole":true,"change":7})");
  EXPECT_EQ(fileText("main.py"), kMainScript);
  EXPECT_TRUE(server.changes[4].reverted);
  answer = call("revert_change", R"({"change":5})");
  EXPECT_EQ(answer.text, R"({"refused":"change 5 is reverted already"})");
}

TEST_F(McpRevert, AFileThePersonChangedSinceIsNotTakenBack) {
  writeFiveEntries();
  // Changes the file without going through the server, as the person's own edit would, so the
  // content no longer matches what change 5 left.
  put("main.py", "print(1)\n");
  EXPECT_EQ(server.undoable(), 0u);
  const Answer answer = call("revert_change", R"({"change":5})");
  EXPECT_EQ(answer.text, R"({"refused":"main.py changed since change 5","fix":"read it and edit it back by hand"})");
  // The refusal covers the whole entry: a.png was untouched since and could have been removed, but
  // it stays.
  EXPECT_EQ(fileText("a.png"), "PNG");

  // An entry that removed a file wants it still gone.
  ASSERT_TRUE(server.commit(&session, {FileOp{kFileRemove, "", "a.png", "", {'P', 'N', 'G'}, {}}}, 0, false));
  const uint32_t removal = server.changes.back().number;
  // The removal left no file behind, so any file under that name counts as a later change,
  // whatever it holds.
  put("a.png", "again");
  EXPECT_EQ(call("revert_change", R"({"change":)" + std::to_string(removal) + "}").str("refused"),
            "a.png changed since change " + std::to_string(removal));
}

// One entry may hold several steps on the same file. Its inverse has to run them backwards: to "c
// = 2", then to "c = 1", then remove the file. In the forward order the removal would come first
// and the replaces would have nothing to work on.
TEST_F(McpRevert, AnEntryThatMadeAFileIsUndoneNewestFirst) {
  ASSERT_FALSE(call("write_file", R"({"file":"c.py","text":"c = 1\n"})").isError);
  ASSERT_FALSE(writeOver("c.py", "c = 2\n").isError);
  ASSERT_FALSE(writeOver("c.py", "c = 3\n").isError);
  // The clock never moved, so the creation and both overwrites share one entry.
  ASSERT_EQ(server.changes.size(), 1u);
  ASSERT_FALSE(call("revert_change", R"({"change":1})").isError);
  // A reference into the last entry, good only until the list of changes grows; the checks on it
  // come before anything else is done to the project.
  const std::vector<FileOp>& inverse = server.changes.back().ops;
  ASSERT_EQ(inverse.size(), 3u);
  EXPECT_EQ(inverse[0].type, kFileReplace);
  EXPECT_EQ(std::string(inverse[0].bytes.begin(), inverse[0].bytes.end()), "c = 2\n");
  EXPECT_EQ(inverse[1].type, kFileReplace);
  EXPECT_EQ(inverse[2].type, kFileRemove);
  EXPECT_EQ(fileText("c.py"), "(absent)");
  // The take-back went into the project's history, so Undo there brings it back.
  EXPECT_TRUE(session.projectFiles().undo());
  EXPECT_EQ(fileText("c.py"), "c = 3\n");
}

TEST_F(McpRevert, ASettingsEditWhoseValuesMovedCannotBeTakenBack) {
  // The services are kept here and put back at the end, so what this test registers doesn't reach
  // the tests that follow.
  const ProjectServices saved = projectServices();
  settings::registerSettingsEdits();
  put("settings.tavloproj", R"({"title":"Old"})");
  // Builds the edit from the settings file as it stands at the call, so each edit starts from the
  // title of that moment: "Old" for the first, "New" for the second.
  auto titleEdit = [this](const char* title) {
    settings::ProjectSettingsDoc doc;
    const std::string text = fileText("settings.tavloproj");
    doc.load(text.data(), text.size());
    return settingsOp(settings::encodeOp(doc.setText(settings::Field::title, title)));
  };
  ASSERT_TRUE(server.commit(&session, {titleEdit("New")}, 0, false));
  ASSERT_NE(fileText("settings.tavloproj").find("\"New\""), std::string::npos);
  EXPECT_EQ(server.undoable(), 1u);  // settings edits pass the untouched check
  // Commits to the project directly, past the server, so server.changes keeps one entry while the
  // title moves from "New" to "Mine". The client's edit can then no longer be reversed without
  // losing the person's title.
  ASSERT_TRUE(session.projectFiles().commit({titleEdit("Mine")}, ""));
  const Answer answer = call("revert_change", R"({"change":1})");
  EXPECT_EQ(answer.text, R"({"refused":"change 1 couldn't be reverted"})");
  EXPECT_NE(fileText("settings.tavloproj").find("\"Mine\""), std::string::npos);
  EXPECT_EQ(server.changes.size(), 1u);

  // Moves the clock so the next edit becomes change 2 and doesn't join change 1.
  now += 200;
  ASSERT_TRUE(server.commit(&session, {titleEdit("Later")}, 0, false));
  // Nobody touched the title after "Later", so this one can go back, and it goes back to the
  // person's "Mine", not to the client's earlier "New".
  EXPECT_FALSE(call("revert_change", R"({"change":2})").isError);
  EXPECT_NE(fileText("settings.tavloproj").find("\"Mine\""), std::string::npos);
  setProjectServices(saved);
}

// Runs a second server, made through the C interface over the same session. It keeps its own list
// of changes, apart from the one in the base fixture's server.
class McpRevertCalls : public McpRevert {
 protected:
  void SetUp() override {
    McpRevert::SetUp();
    mcp = tvu_mcp_create(handleOf(&session), "Arena");
    // Ties this server to the test clock, which the test below never moves, so its writes join one
    // entry.
    mcp->server.clockHook = [this] { return now; };
  }
  void TearDown() override { tvu_mcp_destroy(mcp); }
  std::string handle(const std::string& request) {
    uint32_t length = 0;
    return std::string(tvu_mcp_handle(mcp, request.data(), static_cast<uint32_t>(request.size()), &length), length);
  }
  TVUMcp* mcp = nullptr;
};

TEST_F(McpRevertCalls, ThePersonsRevertAndUndoableThroughTheCInterface) {
  // A request cut off just before its arguments. Each use appends the arguments object and the two
  // braces that close params and the request.
  const std::string write = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"write_file","arguments":)";
  EXPECT_EQ(tvu_mcp_changes(mcp), 0u);
  handle(write + R"({"file":"a.py","text":"a = 1\n"}}})");
  EXPECT_EQ(tvu_mcp_changes(mcp), 1u);
  handle(write + R"({"file":"b.py","text":"b = 1\n"}}})");
  EXPECT_EQ(tvu_mcp_changes(mcp), 2u);  // one per recorded change, though both joined entry 1
  handle(write + R"({"file":"b.py","text":"b = 2\n"}}})");  // refused: no version
  EXPECT_EQ(tvu_mcp_changes(mcp), 2u);
  EXPECT_EQ(tvu_mcp_undoable(mcp), 1);

  char buffer[10];
  // Filling the buffer with a known letter makes a missing terminator or an unwritten byte
  // visible.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(tvu_mcp_revert(mcp, 9, buffer, sizeof buffer), 0);
  // Ten bytes hold nine characters of the message and the terminator, so it is cut to "no such c".
  // With room for one byte only the terminator is written.
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("no such c\0", 10));
  EXPECT_EQ(tvu_mcp_revert(mcp, 9, buffer, 1), 0);
  EXPECT_EQ(buffer[0], '\0');

  // Old text in the buffer shows that a successful revert clears it instead of leaving it alone.
  std::strcpy(buffer, "stale");
  EXPECT_EQ(tvu_mcp_revert(mcp, 1, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(mcp->server.changes.back().byPerson, true);
  EXPECT_EQ(session.projectFiles().undoLabels.back(), "");  // the person's own step
  EXPECT_EQ(fileText("a.py"), "(absent)");
  // The newest entry is now the person's own revert, so nothing is offered to undo, while the
  // change counter still goes up from 2 to 3.
  EXPECT_EQ(tvu_mcp_undoable(mcp), 0);
  EXPECT_EQ(tvu_mcp_changes(mcp), 3u);
}

}  // namespace
}  // namespace tvu::mcp::test
