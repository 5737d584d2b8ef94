// The change log over a small project, its clock held by the test: how writes
// join entries, what entries and steps read, and the remembered versions.
#include <string>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/tests/tool_session.h"

namespace tvu::mcp::test {
namespace {

using McpChangeLog = ToolSession;

// Drives the server through tool calls and direct commits, then checks the change entries, undo
// labels, steps and remembered versions that result. The fixture's clock moves only when a test
// adds to now, which makes the joining of writes repeatable. The op helper builds file operations
// by hand, new bytes before old, for the tests that skip the tools and call commit or summary
// directly.
FileOp op(uint8_t type, std::string name, std::string_view bytes, std::string_view oldBytes = {}) {
  FileOp made;
  made.type = type;
  made.name = std::move(name);
  made.bytes.assign(bytes.begin(), bytes.end());
  made.oldBytes.assign(oldBytes.begin(), oldBytes.end());
  return made;
}

TEST_F(McpChangeLog, WritesJoinAnEntryWhileUnderTwoMinutesApart) {
  ASSERT_FALSE(call("write_file", R"({"file":"a.py","text":"a = 1\n"})").isError);
  // 119 seconds is the longest gap, in whole seconds, that still joins. The joined write also
  // moves the entry's last time forward.
  now += 119;
  ASSERT_FALSE(call("write_file", R"({"file":"b.py","text":"b = 1\n"})").isError);
  ASSERT_EQ(server.changes.size(), 1u);
  EXPECT_EQ(server.changes[0].title, "a.py, b.py");
  EXPECT_EQ(server.changes[0].last, now);
  // Exactly 120 seconds after the last write is already too late to join, so c.py gets an entry of
  // its own.
  now += 120;
  ASSERT_FALSE(call("write_file", R"({"file":"c.py","text":"c = 1\n"})").isError);
  ASSERT_EQ(server.changes.size(), 2u);
  EXPECT_EQ(server.changes[1].number, 2u);
  EXPECT_EQ(server.changes[1].title, "c.py");

  // A take-back stands alone, and the next write starts a fresh entry after it.
  ASSERT_FALSE(call("revert_change", R"({"change":2})").isError);
  ASSERT_FALSE(call("write_file", R"({"file":"d.py","text":"d = 1\n"})").isError);
  ASSERT_EQ(server.changes.size(), 4u);
  // The take-back is itself an entry, the third, and reverts holds the number of the entry it
  // undid. An ordinary write has 0 there.
  EXPECT_EQ(server.changes[2].reverts, 2u);
  EXPECT_EQ(server.changes[3].title, "d.py");
  EXPECT_EQ(server.changes[3].reverts, 0u);
}

TEST_F(McpChangeLog, TitlesAddANameOnlyWhenTheTextLacksIt) {
  ASSERT_FALSE(call("write_file", R"({"file":"aa.py","text":""})").isError);
  ASSERT_FALSE(call("write_file", R"({"file":"a.py","text":""})").isError);
  ASSERT_EQ(server.changes.size(), 1u);
  // "a.py" occurs inside "aa.py", so the title stays as it is, while filesOf still lists both
  // files.
  EXPECT_EQ(server.changes[0].title, "aa.py");
  EXPECT_EQ(Server::filesOf(server.changes[0]), (std::vector<std::string>{"aa.py", "a.py"}));
}

TEST_F(McpChangeLog, TheAuthorIsTheClientsName) {
  ProjectFiles& files = session.projectFiles();
  ASSERT_FALSE(call("write_file", R"({"file":"a.py","text":""})").isError);
  // No initialize request has named a client yet, so the label falls back to "unknown".
  EXPECT_EQ(files.undoLabels.back(), "ai:unknown");
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":{"name":"Claude"}}})");
  ASSERT_FALSE(call("write_file", R"({"file":"b.py","text":""})").isError);
  EXPECT_EQ(files.undoLabels.back(), "ai:Claude");
  EXPECT_EQ(files.undoSteps.back().front().name, "b.py");
}

TEST_F(McpChangeLog, FilesOutsideTheProjectListGoStraightIntoTheSession) {
  ProjectFiles& files = session.projectFiles();
  // Counted beforehand to show that these files add no undo step, although the commit still makes
  // a change entry.
  const size_t undoSteps = files.undoSteps.size();
  EXPECT_TRUE(server.commit(&session, {op(kFileAdd, "pack/y.png", "Y"), op(kFileAdd, "settings.tavloproj", "{}")}, 0,
                            false));
  EXPECT_EQ(fileText("pack/y.png"), "Y");
  EXPECT_EQ(fileText("settings.tavloproj"), "{}");
  EXPECT_EQ(files.undoSteps.size(), undoSteps);
  // Both operations belong to one commit and so to one entry. The failed commits below must leave
  // this count alone.
  EXPECT_EQ(server.changes.size(), 1u);

  FileOp rename = op(kFileRename, "pack/y.png", "");
  rename.newName = "pack/z.png";
  EXPECT_FALSE(server.commit(&session, {rename}, 0, false));
  EXPECT_FALSE(server.commit(&session, {op(kFileReplace, "pack/none.png", "N")}, 0, false));
  // A tracked file nobody knows: nothing applies, not even the add before it.
  EXPECT_FALSE(server.commit(&session, {op(kFileAdd, "new.py", "x"), op(kFileReplace, "none.py", "N")}, 0, false));
  EXPECT_EQ(fileText("new.py"), "(absent)");
  // A commit without operations counts as failed and adds no entry.
  EXPECT_FALSE(server.commit(&session, {}, 0, false));
  EXPECT_EQ(server.changes.size(), 1u);
}

TEST_F(McpChangeLog, ListChangesFoldsEachEntrysFilesAndListsAfterSince) {
  // Entry 1: main.py written twice, x.txt made and removed again.
  ASSERT_FALSE(writeOver("main.py", std::string(kMainScript) + "a = 1\n").isError);
  // The counts run from the text before the entry to its final text. The "a = 1" in between is
  // gone by then, so two lines are added and none removed.
  ASSERT_FALSE(writeOver("main.py", std::string(kMainScript) + "a = 2\nb = 3\n").isError);
  ASSERT_TRUE(server.commit(&session, {op(kFileAdd, "x.txt", "x")}, 0, false));
  // Made and removed within one entry, x.txt drops out of the file list but stays in the title,
  // which was put together as the writes came in.
  ASSERT_TRUE(server.commit(&session, {op(kFileRemove, "x.txt", "x")}, 0, false));
  // The explicit length keeps the null byte inside the text. The listing gives this file a size in
  // bytes in place of line counts.
  ASSERT_TRUE(server.commit(&session, {op(kFileAdd, "pic.png", std::string_view("P\0G", 3))}, 0, false));
  for (const char* name : {"b.py", "c.py", "d.py"}) {
    // 200 seconds is past the joining window, so each of the three scripts gets its own entry,
    // numbered 2 to 4.
    now += 200;
    ASSERT_FALSE(call("write_file", std::string(R"({"file":")") + name + R"(","text":"x = 1\n"})").isError);
  }
  ASSERT_EQ(server.changes.size(), 4u);
  Answer answer = call("list_changes");
  const sound::Json* listed = answer.json.get("changes");
  ASSERT_EQ(listed->elements.size(), 4u) << answer.text;
  EXPECT_EQ(sound::jsonWrite(listed->elements[0]),
            R"({"change":1,"title":"main.py, x.txt, pic.png","files":[)"
            R"({"file":"main.py","what":"changed","lines_added":2,"lines_removed":0},)"
            R"({"file":"pic.png","what":"added","bytes":3}],"reverted":false})");
  EXPECT_EQ(answer.member("ask_before_changing"), "false");
  EXPECT_EQ(answer.member("proposals"), "[]");

  struct SinceCase {
    const char* since;
    const char* listed;
  };
  // Since is exclusive, so 2 lists 3 and 4. 2.9 truncates to 2, and the quoted "2" has the wrong
  // type and counts as absent, which lists everything. Both -1 and 1e300 list nothing.
  const SinceCase cases[] = {{"2", "3 4 "}, {"0", "1 2 3 4 "}, {"-1", ""}, {"1e300", ""}, {"2.9", "3 4 "}, {"\"2\"", "1 2 3 4 "}};
  for (const SinceCase& c : cases) {
    answer = call("list_changes", std::string(R"({"since":)") + c.since + "}");
    std::string numbers;
    for (const sound::Json& entry : answer.json.get("changes")->elements) numbers += std::to_string(int(entry.num("change", 0))) + " ";
    EXPECT_EQ(numbers, c.listed) << c.since;
  }
}

TEST_F(McpChangeLog, StepsReadWhatEachCallDidAndKeepTheLatest) {
  call("read_entity", R"({"entity":"hero"})");
  // This tool has no sentence of its own, so the step falls back to the general one with its name.
  EXPECT_EQ(server.steps.back().title, "Used read_entity");
  EXPECT_TRUE(server.steps.back().refused);
  call("write_file", R"({"file":"main.py","text":"x"})");
  EXPECT_EQ(server.steps.back().title, "Changed main.py: refused, nothing changed");
  call("read_file", R"({"file":"main.py"})");
  EXPECT_EQ(server.steps.back().title, "Read main.py");
  EXPECT_EQ(server.steps.back().at, now);
  call("check");
  EXPECT_EQ(server.steps.back().title, "Checked: no problems");
  call("run", R"({"frames":0})");
  // Zero takes the plural form; only the count of 1 below uses the singular.
  EXPECT_EQ(server.steps.back().title, "Ran it on its own: 0 frames");
  call("run", R"({"frames":1})");
  EXPECT_EQ(server.steps.back().title, "Ran it on its own: 1 frame");
  call("revert_change", R"({"change":3.7})");
  EXPECT_EQ(server.steps.back().title, "Took back its change 3");
  call("write_file", R"({"file":"e.py","text":""})");
  EXPECT_EQ(server.steps.back().title, "Changed e.py");
  // The refused write to main.py made no entry, so this one is the first.
  EXPECT_EQ(server.steps.back().change, 1u);
  call("list_changes");
  // Listing changes writes nothing, so its step must not point at the entry made just before.
  EXPECT_EQ(server.steps.back().change, 0u);

  server.steps.clear();
  // The 201st step sets off one trim, which takes the 100 oldest and leaves 101.
  for (int i = 1; i <= 201; ++i) call("list_changes", R"({"since":)" + std::to_string(i) + "}");
  EXPECT_EQ(server.steps.size(), 101u);
}

TEST_F(McpChangeLog, RememberedVersionsDropTheSmallestVersionText) {
  std::string smallest;
  for (int i = 0; i < 65; ++i) {
    const std::string bytes = "text " + std::to_string(i);
    // Only the first 64 texts compete for smallest. The 65th makes room by pushing one of them out
    // and must stay itself, even if its own version text sorts lower.
    if (i < 64 && (smallest.empty() || versionOf(bytes) < smallest)) smallest = versionOf(bytes);
    server.remember(bytes);
  }
  EXPECT_EQ(server.versions.size(), 64u);
  EXPECT_FALSE(server.versions.contains(smallest));
  EXPECT_TRUE(server.versions.contains(versionOf("text 64")));
  // A text one byte over the limit must leave the count at 64.
  server.remember(std::string(kMaxVersionBytes + 1, 'x'));
  EXPECT_EQ(server.versions.size(), 64u);
}

TEST(McpChangeSummary, ReadsEachFilesLinesAndNames) {
  Server::Change entry;
  EXPECT_EQ(Server::summary(entry), "");
  // In main.py the line "a" is kept, "b", "c" and "d" are new and "x" is gone, hence +3 and −1.
  // The null bytes leave hero.png without counts, and same.py has none because its text is equal.
  // tmp.py is added and removed again, so it disappears from the summary.
  entry.ops = {op(kFileReplace, "main.py", "a\nb\nc\nd\n", "a\nx\n"),
               op(kFileReplace, "hero.png", std::string_view("P\0\1", 3), std::string_view("P\0\0", 3)),
               op(kFileAdd, "tmp.py", "t\n"),
               op(kFileReplace, "same.py", "s\n", "s\n"),
               settingsOp("[1]"),
               op(kFileRemove, "tmp.py", "t\n"),
               op(kFileRemove, "old.md", "o\n")};
  EXPECT_EQ(Server::summary(entry),
            "main.py +3 \u22121 \u00B7 hero.png \u00B7 same.py \u00B7 Project Settings \u00B7 old.md deleted");
}

}  // namespace
}  // namespace tvu::mcp::test
