// Ask Before Changing: writes wait on a draft as one proposal until the person
// accepts (one change entry) or rejects it, and the activity record that
// reports proposals, changes and steps to the rest of the application.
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

// The changed line is the fifth, which read_file is expected to show as `5|     x = 1`.
constexpr std::string_view kNewMain = "def start():\n    pass\n\ndef update():\n    x = 1\n";

class McpProposals : public ToolSession {
 protected:
  void SetUp() override {
    ToolSession::SetUp();
    // Turned on for each test of this fixture, so a write goes to the draft unless the test sets
    // it back to 0.
    server.askFirst = 1;
  }

  // Reads the draft, where the base's `fileText` reads the project. It gives `(absent)` both when
  // there is no draft and when the draft lacks the file, so it can't tell the two apart.
  std::string draftText(std::string_view name) {
    const std::vector<uint8_t>* bytes = server.draftSession ? server.draftSession->file(name) : nullptr;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(absent)");
  }

  // Fills in type, name and bytes and leaves the other fields at their defaults. A removal needs
  // no bytes, hence the empty default.
  FileOp plain(uint8_t type, std::string name, std::string_view bytes = {}) {
    FileOp made;
    made.type = type;
    made.name = std::move(name);
    made.bytes.assign(bytes.begin(), bytes.end());
    return made;
  }
};

TEST_F(McpProposals, WritesWaitOnTheDraftAndJoinOneProposal) {
  const Answer first = writeOver("main.py", kNewMain);
  ASSERT_FALSE(first.isError) << first.text;
  EXPECT_TRUE(first.flag("changed"));
  EXPECT_TRUE(first.flag("waiting"));
  EXPECT_EQ(first.member("proposal"), "1");
  // `rfind` with position 0 can only match at the start, so this checks how the note begins and
  // leaves its ending open.
  EXPECT_EQ(first.str("note").rfind("Nothing changed in the project yet: ", 0), 0u) << first.text;
  // The project still has the old script and no change entry, although the reply said `changed`:
  // that word describes the draft.
  EXPECT_EQ(fileText("main.py"), kMainScript);
  EXPECT_TRUE(server.changes.empty());
  // The client reads its own waiting edit.
  const Answer read = call("read_file", R"({"file":"main.py"})");
  EXPECT_NE(read.str("text").find("5|     x = 1\n"), std::string::npos) << read.text;
  // The waiting mark belongs to writes; a read of the draft's content doesn't carry it.
  EXPECT_FALSE(read.has("waiting"));

  const Answer second = call("write_file", R"({"file":"b.py","text":"b = 1\n"})");
  EXPECT_EQ(second.member("proposal"), "1");
  ASSERT_EQ(server.proposals.size(), 1u);
  // The title collects the file names in the order they were written.
  EXPECT_EQ(server.proposals[0].title, "main.py, b.py");
  EXPECT_EQ(fileText("b.py"), "(absent)");

  // A refused write records nothing and gets no note.
  const Answer refused = call("write_file", R"({"file":"b.py","text":"b = 2\n"})");
  EXPECT_TRUE(refused.isError);
  EXPECT_FALSE(refused.has("waiting"));
  EXPECT_EQ(server.proposals[0].ops.size(), 2u);

  // There is no change 1 at this point, so the expected answer also shows that the mode is looked
  // at before the change number.
  const Answer revert = call("revert_change", R"({"change":1})");
  EXPECT_TRUE(revert.isError);
  EXPECT_EQ(revert.str("refused"), "the person has Ask Before Changing the Project on: a revert would change the project");

  // The list the client reads says what waits.
  const Answer listed = call("list_changes");
  EXPECT_TRUE(listed.flag("ask_before_changing"));
  EXPECT_EQ(listed.member("proposals"),
            R"([{"proposal":1,"title":"main.py, b.py","files":["main.py","b.py"],"state":"waiting"}])");
}

TEST_F(McpProposals, AcceptingMakesOneEntryWithTheProposalsTitle) {
  // Written in the opposite order from the test above, so the entry's title must come out as
  // `b.py, main.py`.
  ASSERT_FALSE(call("write_file", R"({"file":"b.py","text":"b = 1\n"})").isError);
  ASSERT_FALSE(writeOver("main.py", kNewMain).isError);
  std::string why;
  // Only proposal 1 exists. An unknown number is refused with a reason and leaves the waiting
  // proposal as it was, since accepting it still works next.
  EXPECT_FALSE(server.accept(2, why));
  EXPECT_EQ(why, "no such change waiting");

  ASSERT_TRUE(server.accept(1, why)) << why;
  EXPECT_EQ(fileText("main.py"), kNewMain);
  EXPECT_EQ(fileText("b.py"), "b = 1\n");
  ASSERT_EQ(server.changes.size(), 1u);
  EXPECT_EQ(server.changes[0].title, "b.py, main.py");
  EXPECT_EQ(server.proposals[0].state, kProposalAccepted);
  // The accepted proposal keeps the number of the change entry it became.
  EXPECT_EQ(server.proposals[0].change, 1u);
  // Accepting drops the draft, which is why the next write has to start from a fresh one.
  EXPECT_FALSE(server.draftSession);
  // The undo label is built from the client's name, and no client has introduced itself in this
  // test.
  EXPECT_EQ(session.projectFiles().undoLabels.back(), "ai:unknown");
  // An answered proposal is not accepted twice.
  EXPECT_FALSE(server.accept(1, why));

  // The next write starts a second proposal on a fresh draft.
  const Answer next = call("write_file", R"({"file":"c.py","text":"c = 1\n"})");
  // Numbers run on after an answer: the first proposal keeps 1 and its accepted state.
  EXPECT_EQ(next.member("proposal"), "2");
}

TEST_F(McpProposals, APersonsEditMakesTheProposalStale) {
  ASSERT_FALSE(writeOver("main.py", kNewMain).isError);
  // main.py is part of the proposal, so this edit makes it stale. other.py on the next line is
  // not, and serves to show that the draft takes it over.
  put("main.py", "# mine\n");
  put("other.py", "o = 1\n");
  std::string why;
  EXPECT_FALSE(server.accept(1, why));
  EXPECT_EQ(why, "main.py changed since");
  // A refused acceptance does not answer the proposal. It stays waiting, with `stale` as a mark
  // beside the state, so the person can still reject it.
  EXPECT_EQ(server.proposals[0].state, kProposalWaiting);
  EXPECT_NE(server.activity().find(R"("state":"waiting","stale":true)"), std::string::npos) << server.activity();
  // The draft follows the project outside the proposal's own files.
  EXPECT_NE(call("read_file", R"({"file":"other.py"})").str("text").find("1| o = 1"), std::string::npos);
  // For a file the proposal does touch, the draft keeps the proposed text and not the person's
  // newer one.
  EXPECT_EQ(draftText("main.py"), kNewMain);

  // Staleness doesn't stand in the way of rejecting. The second call returns false because the
  // proposal has been answered by then.
  EXPECT_TRUE(server.reject(1));
  EXPECT_FALSE(server.reject(1));
  EXPECT_EQ(server.proposals[0].state, kProposalRejected);
  EXPECT_EQ(fileText("main.py"), "# mine\n");
  EXPECT_TRUE(server.changes.empty());
}

TEST_F(McpProposals, AFileMadeAndDeletedAgainAcceptsToNothing) {
  ASSERT_FALSE(call("write_file", R"({"file":"tmp.py","text":"t = 1\n"})").isError);
  // Commits a removal straight to the draft. With the write before it the proposal holds an add
  // and a remove of one file, which cancel out: the proposal counts as accepted, but no change
  // entry is made.
  ASSERT_TRUE(server.commit(server.draftSession.get(), {plain(kFileRemove, "tmp.py")}, 0, false));
  std::string why;
  ASSERT_TRUE(server.accept(1, why)) << why;
  EXPECT_TRUE(server.changes.empty());
  EXPECT_EQ(fileText("tmp.py"), "(absent)");
  EXPECT_NE(server.activity().find(R"("state":"accepted")"), std::string::npos);
  EXPECT_EQ(server.activity().find("stale"), std::string::npos);
}

TEST_F(McpProposals, SwitchingTheModeOffKeepsWritesInTheWaitingProposal) {
  ASSERT_FALSE(call("write_file", R"({"file":"a.py","text":"a = 1\n"})").isError);
  // The mode is off but proposal 1 still waits, so the next write joins it rather than landing
  // beside it in the project.
  server.askFirst = 0;
  const Answer second = call("write_file", R"({"file":"b.py","text":"b = 1\n"})");
  EXPECT_EQ(second.member("proposal"), "1");
  EXPECT_EQ(fileText("b.py"), "(absent)");
  ASSERT_TRUE(server.reject(1));
  // Rejecting the last waiting proposal drops the draft, which together with the mode being off
  // lets the write of c.py reach the project directly.
  EXPECT_FALSE(server.draftSession);
  EXPECT_EQ(fileText("a.py"), "(absent)");
  // With nothing waiting and the mode off, writes land at once again.
  const Answer third = call("write_file", R"({"file":"c.py","text":"c = 1\n"})");
  EXPECT_FALSE(third.has("waiting"));
  EXPECT_EQ(fileText("c.py"), "c = 1\n");
}

TEST_F(McpProposals, SettingsEditsAcceptWithoutTheWholeFilesBytes) {
  // Saved before registerSettingsEdits and put back at the end, since this fixture, unlike the
  // pack library's, doesn't do so itself.
  const ProjectServices saved = projectServices();
  settings::registerSettingsEdits();
  put("settings.tavloproj", R"({"title":"Old"})");
  // Makes the draft without a tool call, so that `draftText` has a settings file to read.
  server.draft();
  settings::ProjectSettingsDoc doc;
  const std::string text = draftText("settings.tavloproj");
  ASSERT_TRUE(doc.load(text.data(), text.size()));
  // An edit of the title field alone, encoded as a settings operation from a document loaded with
  // the draft's text.
  ASSERT_TRUE(server.commit(server.draftSession.get(),
                            {settingsOp(settings::encodeOp(doc.setText(settings::Field::title, "New")))}, 0, false));
  // A replacement of the whole file on top of the field edit. On acceptance the title must be
  // `New` and not `Whole`, and the entry must hold the one settings operation, so the
  // replacement's bytes don't reach the project.
  ASSERT_TRUE(server.commit(server.draftSession.get(),
                            {plain(kFileReplace, "settings.tavloproj", R"({"title":"Whole"})")}, 0, false));
  EXPECT_EQ(fileText("settings.tavloproj"), R"({"title":"Old"})");
  std::string why;
  ASSERT_TRUE(server.accept(1, why)) << why;
  const std::string accepted = fileText("settings.tavloproj");
  EXPECT_NE(accepted.find("\"New\""), std::string::npos) << accepted;
  EXPECT_EQ(accepted.find("Whole"), std::string::npos) << accepted;
  ASSERT_EQ(server.changes.size(), 1u);
  ASSERT_EQ(server.changes[0].ops.size(), 1u);
  EXPECT_EQ(server.changes[0].ops[0].type, kFileSettings);
  setProjectServices(saved);
}

// Leaves Ask Before Changing as the base sets it, so the writes in these tests become change
// entries at once.
class McpActivity : public ToolSession {};

TEST_F(McpActivity, AFreshServerReportsNothing) {
  EXPECT_EQ(server.activity(), R"({"client":"","steps":[],"changes":[],"proposals":[],"undoable":0})");
}

TEST_F(McpActivity, TheRecordKeepsTheLastHundredSteps) {
  for (int i = 1; i <= 150; ++i) {
    // The test's clock is set to the call's number, which makes each step's `at` tell which call
    // it came from.
    now = i;
    call("read_project");
  }
  sound::Json record;
  const std::string text = server.activity();
  ASSERT_TRUE(sound::parseJson(text.data(), text.size(), record));
  const sound::Json* steps = record.get("steps");
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->elements.size(), 100u);
  // Of 150 steps the last hundred remain, so the oldest is 150 - 100 + 1 = 51. Steps are listed
  // oldest first.
  EXPECT_EQ(steps->elements.front().num("at", 0), 51);
  EXPECT_EQ(steps->elements.back().num("at", 0), 150);
  EXPECT_NE(text.find(R"("steps":[{"text":"Read the project","at":51,"refused":false,"change":0},)"), std::string::npos);
}

TEST_F(McpActivity, ChangesShowTakeBacksAndEscapedNames) {
  ASSERT_FALSE(call("write_file", R"({"file":"a.py","text":"a = 1\n"})").isError);
  // Taking back change 1 is itself recorded as change 2, so the next write is change 3 and its
  // take-back change 4.
  ASSERT_FALSE(call("revert_change", R"({"change":1})").isError);
  std::string why;
  now += 200;
  ASSERT_FALSE(call("write_file", R"({"file":"b.py","text":"b = 1\n"})").isError);
  // Called on the server directly, this counts as the person's doing, and the entry says
  // `by_person` true. The take-back through the revert_change tool above says false.
  ASSERT_TRUE(server.revert(3, why)) << why;
  const std::string text = server.activity();
  EXPECT_NE(text.find(R"("reverted":false,"by_person":false,"reverts":1})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("change":4,"title":"b.py","summary":"b.py deleted",)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("reverted":false,"by_person":true,"reverts":3})"), std::string::npos) << text;

  // Names nobody would pick still leave the record JSON.
  FileOp odd;
  odd.type = kFileAdd;
  // The name holds a quote and a backslash, `q"b\.png`, so each must appear with a backslash
  // before it in the record's title, summary and file list.
  odd.name = "pack/q\"b\\.png";
  odd.bytes = {'P', 0};  // binary: the summary names it alone
  ASSERT_TRUE(server.commit(&session, {odd}, 0, false));
  const std::string escaped = server.activity();
  EXPECT_NE(escaped.find(R"("title":"pack/q\"b\\.png","summary":"pack/q\"b\\.png",)"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find(R"("files":["pack/q\"b\\.png"])"), std::string::npos) << escaped;
  sound::Json parsed;
  // Parses the whole record, so a name left unescaped in any other place would show up as well.
  EXPECT_TRUE(sound::parseJson(escaped.data(), escaped.size(), parsed));
}

TEST(McpProposalCalls, AcceptRejectAndActivityThroughTheCInterface) {
  // The session belongs to the test and the handle refers to it, so the handle is destroyed at the
  // end while the session still exists.
  game::Session session;
  const std::string main(kMainScript);
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(main.data()), main.size());
  TVUMcp* mcp = tvu_mcp_create(handleOf(&session), "Arena");
  tvu_mcp_set_ask_first(mcp, 7);
  // A positive number is stored as 1, and further down -3 is stored as -1: only the sign of what
  // the caller passes counts.
  EXPECT_EQ(mcp->server.askFirst, 1);
  const std::string write =
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"write_file","arguments":{"file":"a.py","text":"a = 1\n"}}})";
  uint32_t length = 0;
  tvu_mcp_handle(mcp, write.data(), static_cast<uint32_t>(write.size()), &length);
  EXPECT_EQ(tvu_mcp_changes(mcp), 0u);  // nothing reached the project

  char buffer[32];
  // Old text in the buffer shows that each accept call writes it anew: first with the reason for
  // the failure, later with an empty string on success.
  std::strcpy(buffer, "old");
  EXPECT_EQ(tvu_mcp_accept(mcp, 5, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "no such change waiting");
  EXPECT_EQ(tvu_mcp_reject(mcp, 5), 0);
  // The failed calls for proposal 5 left proposal 1 waiting, so it can still be accepted here and
  // becomes the first change.
  EXPECT_EQ(tvu_mcp_accept(mcp, 1, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(tvu_mcp_changes(mcp), 1u);
  ASSERT_TRUE(session.file("a.py"));

  const char* record = tvu_mcp_activity(mcp, &length);
  // The length leaves out the terminating zero, and the record holds no zero byte before it.
  EXPECT_EQ(std::strlen(record), length);
  EXPECT_NE(std::string(record).find(R"("state":"accepted","change":1})"), std::string::npos) << record;
  tvu_mcp_set_ask_first(mcp, -3);
  EXPECT_EQ(mcp->server.askFirst, -1);
  tvu_mcp_destroy(mcp);
}

}  // namespace
}  // namespace tvu::mcp::test
