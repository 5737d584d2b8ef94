// The project and file tools over a small project: what reads show, and what
// writes and edits take, merge, check and refuse.
#include <string>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/tests/tool_session.h"

namespace tvu::mcp::test {
namespace {

// Of the effects only bloom is set here, so the settings that read_project answers show the
// defaults for the rest. The project id sits inside "meta" but is answered as a member of its own.
constexpr std::string_view kSettings =
    R"({"sceneSize":{"width":256,"height":144},"meta":{"projectID":"P-7"},"entryScript":"game.py",)"
    R"("title":"Arena","creator":"Kim","defaultPalette":"pico8","render":{"enabled":true,"bloom":{"enabled":true,"intensity":0.25}},)"
    R"("mechanics":[{"id":"score"}]})";

class McpFileTools : public ToolSession {
 protected:
  void SetUp() override {
    ToolSession::SetUp();
    put("settings.tavloproj", kSettings);
    put("readme.md", "# Arena\n");
    // The size is given because the bytes hold NULs, and a view made from the literal alone would
    // end at the first one: 8 bytes up to the line feed and 2 NULs make 10.
    put("cover.png", std::string_view("\x89PNG\r\n\x1a\n\0\0", 10));
    // This file and the one in a folder below are stored in the project, but the tools neither
    // list them nor read them.
    put(".credits.json", "[]");
    put("pack/x.png", "PNG");
    put("notes.txt", "caf\xE9\n");  // Latin-1
  }
};

TEST_F(McpFileTools, ReadProjectGivesItsMembersInOrder) {
  const Answer answer = call("read_project");
  ASSERT_FALSE(answer.isError) << answer.text;
  const std::string keys[] = {"name", "sceneSize", "projectID", "entry", "settings", "files", "mechanics"};
  // The count has to match before the loop indexes the members, and it also catches a member that
  // the list of keys doesn't have.
  ASSERT_EQ(answer.json.members.size(), std::size(keys)) << answer.text;
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(answer.json.members[i].key, keys[i]);
  EXPECT_EQ(answer.str("name"), "Arena");
  EXPECT_EQ(answer.member("sceneSize"), R"({"width":256,"height":144})");
  EXPECT_EQ(answer.str("projectID"), "P-7");
  EXPECT_EQ(answer.str("entry"), "game.py");
  // The settings are put in another shape than the file has: the scene size becomes a pair, and an
  // effect's "enabled" and "intensity" become "on" and "amount". An effect the file leaves out is
  // off with an amount of 0.5.
  EXPECT_EQ(answer.member("settings"),
            R"({"title":"Arena","creator":"Kim","scene_size":[256,144],"palette":"pico8","entry":"main.py","render":true,)"
            R"("effects":{"bloom":{"on":true,"amount":0.25},"scanlines":{"on":false,"amount":0.5},)"
            R"("curvature":{"on":false,"amount":0.5},"vignette":{"on":false,"amount":0.5},)"
            R"("aberration":{"on":false,"amount":0.5}}})");
  const sound::Json* files = answer.json.get("files");
  ASSERT_NE(files, nullptr);
  std::string names;
  for (const sound::Json& file : files->elements) names += file.str("file", "?") + " ";
  // The names come sorted, each followed by a space, which is why the expected text ends in one.
  EXPECT_EQ(names, "cover.png main.py notes.txt readme.md settings.tavloproj ");
  EXPECT_EQ(sound::jsonWrite(files->elements[0]),
            R"({"file":"cover.png","kind":"sprite","bytes":10,"version":")" + versionOf(fileText("cover.png")) + "\"}");
  EXPECT_EQ(answer.member("mechanics"), R"(["score"])");
}

TEST_F(McpFileTools, ReadFileNumbersLinesAndShowsTextOnlyForTextFiles) {
  put("two.py", "a = 1\nb = 2\n");
  Answer answer = call("read_file", R"({"file":"two.py"})");
  // Line numbers are padded to five places. The text ends in a line feed, so an empty third line
  // is shown after it.
  EXPECT_EQ(answer.str("text"), "    1| a = 1\n    2| b = 2\n    3| \n");
  EXPECT_EQ(answer.str("kind"), "script");
  EXPECT_EQ(answer.member("check"), "[]");
  struct LinesCase {
    const char* lines;
    const char* shown;
  };
  const LinesCase cases[] = {
      {"2-2", "    2| b = 2\n"},
      {"2", "    2| b = 2\n    3| \n"},
      {"-5", "    1| a = 1\n    2| b = 2\n    3| \n"},
      {"1-1x", "    1| a = 1\n"},
      {"99999999999-2", ""},
      {"", "    1| a = 1\n    2| b = 2\n    3| \n"},
  };
  for (const LinesCase& c : cases) {
    answer = call("read_file", std::string(R"({"file":"two.py","lines":")") + c.lines + "\"}");
    EXPECT_EQ(answer.str("text"), c.shown) << c.lines;
  }

  answer = call("read_file", R"({"file":"cover.png"})");
  EXPECT_EQ(answer.text, R"({"file":"cover.png","kind":"sprite","version":")" + versionOf(fileText("cover.png")) +
                             R"(","bytes":10})");
  // A Latin-1 text would come back with U+FFFD in it: it answers as a binary file.
  answer = call("read_file", R"({"file":"notes.txt"})");
  EXPECT_FALSE(answer.has("text")) << answer.text;
  // str gives "(absent)" for a member that isn't text as well as for a missing one, so this shows
  // that "bytes" is a number. It counts the stored bytes, 5 with the line feed, not the longer
  // text that replacement characters would make.
  EXPECT_EQ(answer.str("bytes"), "(absent)");
  EXPECT_EQ(answer.json.num("bytes", 0), 5);

  // The first two exist and the third doesn't, yet all three get the same refusal.
  for (const char* name : {".credits.json", "pack/x.png", "nothing.py"}) {
    answer = call("read_file", std::string(R"({"file":")") + name + "\"}");
    EXPECT_TRUE(answer.isError);
    EXPECT_EQ(answer.text, std::string(R"({"refused":"no such file: )") + name + R"(","fix":"read_project lists them"})");
  }
}

TEST_F(McpFileTools, WritesNeedAVersionOnceTheFileExists) {
  Answer answer = call("write_file", R"({"file":"enemy.py","text":"speed = 2\n"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.text, R"({"file":"enemy.py","version":")" + versionOf("speed = 2\n") +
                             R"(","changed":true,"created":true,"merged":false,"check":[]})");
  EXPECT_EQ(fileText("enemy.py"), "speed = 2\n");

  answer = call("write_file", R"({"file":"enemy.py","text":"speed = 3\n"})");
  EXPECT_EQ(answer.text,
            R"({"refused":"writing over a file needs the version a read gave you","fix":"read_file first"})");
  // This version belongs to no text the file has had, so the write is refused outright, unlike the
  // older but real version in the merge test. The refusal names the current version.
  answer = call("write_file", R"({"file":"enemy.py","version":"0123456789abcdef","text":"speed = 3\n"})");
  EXPECT_EQ(answer.str("refused"), "the file changed since you read it (its version is " + versionOf("speed = 2\n") + ")");
  EXPECT_EQ(answer.str("fix"), "read_file again and make your change on what it has now");
  EXPECT_EQ(fileText("enemy.py"), "speed = 2\n");

  // The same text again changes nothing and records nothing.
  const size_t entries = server.changes.front().ops.size();
  answer = writeOver("enemy.py", "speed = 2\n");
  EXPECT_EQ(answer.text, R"({"file":"enemy.py","version":")" + versionOf("speed = 2\n") + R"(","changed":false,"check":[]})");
  EXPECT_EQ(server.changes.front().ops.size(), entries);
  // A change of 0 on the last step means that it belongs to no change.
  EXPECT_EQ(server.steps.back().change, 0u);
}

TEST_F(McpFileTools, AStaleWriteMergesWithThePersonsEditOrNamesTheirLines) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  put("main.py", text);
  // The version is taken before the person's edit is stored, so it is out of date for both tool
  // calls below.
  const std::string read = versionOfFile("main.py");
  std::string personal = text;
  personal.replace(personal.find("v3 = 3"), 6, "v3 = 30");
  put("main.py", personal);

  std::string mine = text;
  mine.replace(mine.find("v10 = 10"), 8, "v10 = 100");
  Answer answer = call("write_file", R"({"file":"main.py","version":")" + read + R"(","text":)" + sound::jsonQuote(mine) + "}");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_TRUE(answer.flag("merged"));
  EXPECT_NE(fileText("main.py").find("v3 = 30\n"), std::string::npos);
  EXPECT_NE(fileText("main.py").find("v10 = 100\n"), std::string::npos);

  const std::string before = fileText("main.py");
  std::string clash = text;
  clash.replace(clash.find("v3 = 3"), 6, "v3 = 4");
  answer = call("edit_file", R"({"file":"main.py","version":")" + read + R"(","edits":[{"old":"v3 = 3\n","new":"v3 = 4\n"}]})");
  EXPECT_TRUE(answer.isError);
  EXPECT_EQ(answer.str("refused"),
            "the person changed lines 3-3 of main.py since you read it, where your change goes (their edit wins)");
  EXPECT_EQ(fileText("main.py"), before);
}

TEST_F(McpFileTools, EditsApplyAllOrNone) {
  put("notes.md", "aaa\nbbb\n");
  const std::string version = versionOfFile("notes.md");
  struct EditCase {
    const char* edits;
    const char* refused;
    const char* fix;
  };
  // Edits are counted from 1 in the refusals. "aa" is found twice in "aaa" because overlapping
  // places count, at 0 and at 1. Where a good edit comes before a bad one, the good one must not
  // reach the file either. "(absent)" stands for a refusal without a fix.
  const EditCase cases[] = {
      {R"([{"old":"a","new":"x"}])", "edit 1: old is there more than once", "give a few more lines around it, so it is unique"},
      {R"([{"old":"aa","new":"x"}])", "edit 1: old is there more than once", "give a few more lines around it, so it is unique"},
      {R"([{"old":"bbb","new":"ccc"},{"old":"zzz","new":"y"}])", "edit 2: old is not in the file",
       "read_file again: copy old exactly, spaces and all"},
      {R"([{"old":"bbb","new":"ccc"},{"old":"","new":"y"}])", "each edit: {old, new}, old not empty", "(absent)"},
      {R"([{"old":"bbb","new":"c\u0000c"}])", "text: a file's text can't hold the NUL character", "(absent)"},
      {R"([])", "edits: a list of {old, new}", "(absent)"},
  };
  for (const EditCase& c : cases) {
    const Answer answer =
        call("edit_file", R"({"file":"notes.md","version":")" + version + R"(","edits":)" + std::string(c.edits) + "}");
    EXPECT_TRUE(answer.isError) << c.edits;
    EXPECT_EQ(answer.str("refused"), c.refused) << c.edits;
    EXPECT_EQ(answer.str("fix"), c.fix) << c.edits;
    EXPECT_EQ(fileText("notes.md"), "aaa\nbbb\n") << c.edits;
  }
  Answer answer = call("edit_file", R"({"file":"gone.md","edits":[{"old":"a","new":"b"}]})");
  EXPECT_EQ(answer.text, R"({"refused":"no such file: gone.md","fix":"write_file makes one"})");

  // Without a version an edit works on the text as it is now.
  answer = call("edit_file", R"({"file":"notes.md","edits":[{"old":"aaa","new":"a"},{"old":"a\n","new":"z\n"}]})");
  // The edits run in order, each on the result of the one before: "aaa" becomes "a", and then "a"
  // with its line feed becomes "z".
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(fileText("notes.md"), "z\nbbb\n");
  EXPECT_EQ(answer.member("check"), "[]");
}

TEST_F(McpFileTools, ScriptsAreCheckedBeforeAnythingChanges) {
  Answer answer = writeOver("main.py", "def start(:\n    pass\n");
  EXPECT_TRUE(answer.isError);
  EXPECT_EQ(answer.str("refused"), "the script doesn't check: nothing changed");
  const sound::Json* check = answer.json.get("check");
  ASSERT_TRUE(check && !check->elements.empty()) << answer.text;
  const sound::Json& first = check->elements[0];
  const std::string keys[] = {"file", "line", "column", "severity", "code", "message", "english"};
  // The number of members is checked first, since the loop below indexes them by the keys.
  ASSERT_EQ(first.members.size(), std::size(keys)) << answer.text;
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(first.members[i].key, keys[i]);
  EXPECT_EQ(first.str("file", ""), "main.py");
  EXPECT_EQ(first.num("line", 0), 1);
  EXPECT_EQ(first.str("severity", ""), "error");
  EXPECT_EQ(fileText("main.py"), kMainScript);
  // Nothing has been written in this test yet, so the list must still be empty: a refused script
  // leaves no change behind.
  EXPECT_TRUE(server.changes.empty());

  // A warning does not stop the write; it comes back with it.
  const std::string warned = std::string(kMainScript) + "s = \"\\q\"\n";
  answer = writeOver("main.py", warned);
  ASSERT_FALSE(answer.isError) << answer.text;
  ASSERT_EQ(answer.json.get("check")->elements.size(), 1u) << answer.text;
  EXPECT_EQ(answer.json.get("check")->elements[0].str("severity", ""), "warning");
  // The bad escape is on the line appended to the main script, which is the sixth.
  EXPECT_EQ(answer.json.get("check")->elements[0].num("line", 0), 6);
  EXPECT_EQ(fileText("main.py"), warned);
}

TEST_F(McpFileTools, NamesAndTextsAFileCannotHaveAreRefused) {
  const std::string tooLong = std::string(126, 'n') + ".py";
  // In turn: a colon, a dot at the end, a dot at the start, a name of 129 characters, a folder, a
  // tab and a NUL. The last two are sent as JSON escapes, so the name has to be checked after it
  // is decoded.
  for (const std::string& name : {std::string("a:b.py"), std::string("x."), std::string(".hidden.py"), tooLong,
                                  std::string("dir/a.py"), std::string("tab\\t.py"), std::string("a\\u0000.py")}) {
    const Answer answer = call("write_file", R"({"file":")" + name + R"(","text":"x = 1\n"})");
    EXPECT_TRUE(answer.isError) << name;
    EXPECT_EQ(answer.str("refused").rfind("not a name a project file can have: ", 0), 0u) << answer.text;
    EXPECT_EQ(answer.str("fix"), "a name like enemy.py, at the top of the project (no folders)");
  }
  // 124 + 3 = 127 characters are still accepted, and so is an empty text.
  EXPECT_FALSE(call("write_file", R"({"file":")" + std::string(124, 'n') + R"(.py","text":""})").isError);

  // An escaped NUL would have cut the text short and still answered "changed".
  const Answer answer = call("write_file", R"({"file":"notes.txt","version":")" + versionOf(fileText("notes.txt")) +
                                               R"(","text":"abc\u0000def"})");
  EXPECT_EQ(answer.text, R"({"refused":"text: a file's text can't hold the NUL character"})");
  EXPECT_EQ(fileText("notes.txt"), "caf\xE9\n");
}

TEST_F(McpFileTools, CheckAndInterfaceReadTheProjectsScripts) {
  put("broken.py", "def f(:\n");
  // Only the named files are checked, so the broken script doesn't count here. The next call names
  // none and takes in all the scripts.
  Answer answer = call("check", R"({"files":["main.py"]})");
  EXPECT_EQ(answer.text, R"({"errors":0,"warnings":0,"diagnostics":[]})");
  answer = call("check");
  // At least one, because a single bad line may give more than one error.
  EXPECT_GE(answer.json.num("errors", 0), 1) << answer.text;
  EXPECT_EQ(answer.json.get("diagnostics")->elements.at(0).str("file", ""), "broken.py");
  answer = call("check", R"({"files":["main.py","readme.md"]})");
  // One name that isn't a script refuses the whole call, although main.py could have been checked.
  EXPECT_EQ(answer.text, R"({"refused":"not a script of the project: readme.md","fix":"read_project lists them"})");

  answer = call("interface", R"({"module":"broken"})");
  // A module that exists but doesn't parse gets another refusal than a name with no script behind
  // it.
  EXPECT_EQ(answer.text, R"({"refused":"the module doesn't parse","fix":"check it first"})");
  answer = call("interface", R"({"module":"nope"})");
  EXPECT_EQ(answer.str("refused"), "no such module: nope");
  answer = call("interface", R"({"module":"main"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_NE(answer.member("functions").find("\"update\""), std::string::npos) << answer.text;
}

TEST_F(McpFileTools, ReadStorageGivesEachKeysValue) {
  EXPECT_EQ(call("read_storage").text, R"({"storage":{}})");
  put("storage.json", R"({"best":{"t":"n","v":12.5},"name":{"t":"s","v":"Kim"},"won":{"t":"b","v":true},)"
                      R"("list":{"t":"l","v":[1]},"odd":{"t":"n"}})");
  // A number, a text and a flag come back as plain JSON values without their tags. The list is
  // answered as null, which keeps its key visible, and "odd", which has no value, is left out.
  EXPECT_EQ(call("read_storage").text, R"({"storage":{"best":12.5,"name":"Kim","won":true,"list":null}})");
}

TEST_F(McpFileTools, SaveAnswersTheHostsHook) {
  // The hook's own message becomes the refusal. The next hook fails without setting one, and the
  // answer falls back to "not saved".
  server.saveHook = [](std::string* error) {
    *error = "disk full";
    return false;
  };
  EXPECT_EQ(call("save").text, R"({"refused":"disk full"})");
  server.saveHook = [](std::string*) { return false; };
  EXPECT_EQ(call("save").text, R"({"refused":"not saved"})");
  server.saveHook = [](std::string*) { return true; };
  EXPECT_EQ(call("save").text, R"({"saved":true})");
}

}  // namespace
}  // namespace tvu::mcp::test
