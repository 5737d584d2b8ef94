// tavlo-mcp-serve over string streams: a line in, an answer line out, the
// archive written with --save, and the exit statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/capi/tvu_help.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-mcp-serve/mcp_serve.h"

namespace {

namespace fs = std::filesystem;

// What one run leaves behind. The status starts at -1, which is none of the server's exit
// constants, so a value that was never assigned cannot pass for a finished run.
struct Served {
  int status = -1;
  std::vector<std::string> lines;
  std::string err;
};

// Runs a whole session in this process. The end of the string is the end of the input, which is
// what sets off the accepting of a waiting proposal and the final save. The output is split at its
// newlines, so `lines.size()` counts the answers, and a stray blank line would count as one too.
Served serve(const std::vector<std::string>& arguments, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Served served;
  served.status = tavlo_mcp_serve::runMcpServe(arguments, in, out, err);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) served.lines.push_back(line);
  served.err = err.str();
  return served;
}

// Only builds a path; the callers create and remove what stands there. The process id keeps test
// processes that run side by side apart, and the name keeps the tests of one process apart: in
// process 41, without TEST_TMPDIR, "saved.tavlo" becomes /tmp/mcp-serve-41-saved.tavlo.
fs::path scratch(const std::string& name) {
  const char* base = std::getenv("TEST_TMPDIR");
  return fs::path(base ? base : "/tmp") / ("mcp-serve-" + std::to_string(::getpid()) + "-" + name);
}

// Four messages, three of them with an id. The framing varies on purpose of the checks below: a
// line ending in "\r\n", an empty line to skip, and a last line without a newline, which getline
// still returns.
const std::string kSession =
    "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2024-11-05\","
    "\"clientInfo\":{\"name\":\"test\"}}}\r\n"
    "\n"
    "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n"
    "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/list\"}\n"
    "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"ping\"}";

TEST(McpServe, EachMessageWithAnIdGetsOneAnswerLine) {
  const Served served = serve({"--stdio", TAVLO_DEMO_GAME}, kSession);
  EXPECT_EQ(served.status, 0) << served.err;
  // The notification has no id and gets a reply of length 0, for which the relay writes nothing,
  // not even a newline.
  ASSERT_EQ(served.lines.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix and
  // leaves the rest of the result open.
  EXPECT_EQ(served.lines[0].rfind(R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2024-11-05",)", 0), 0u);
  EXPECT_NE(served.lines[1].find(R"({"name":"read_project")"), std::string::npos);
  // Without --save no save hook is set, and the tool list must not offer a save.
  EXPECT_EQ(served.lines[1].find(R"({"name":"save")"), std::string::npos);
  EXPECT_EQ(served.lines[2], R"({"jsonrpc":"2.0","id":3,"result":{}})");
  // The server works on the opened game: a tool answers, not the refusal for want of a project.
  const Served called =
      serve({"--stdio", TAVLO_DEMO_GAME},
            R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"snippet"}})");
  ASSERT_EQ(called.lines.size(), 1u);
  // No --snippets was given, so an empty list is the right answer here.
  EXPECT_NE(called.lines[0].find(R"("structuredContent":{"count":0,"snippets":[]})"), std::string::npos)
      << called.lines[0];
}

TEST(McpServe, WithSaveTheSaveToolIsListedAndTheArchiveWrittenAtTheEnd) {
  const fs::path out = scratch("saved.tavlo");
  // A file left by an earlier process with the same id would otherwise satisfy the signature check
  // even if nothing was written.
  fs::remove(out);
  const Served served = serve({"--stdio", TAVLO_DEMO_GAME, "--save", out.string()}, kSession);
  EXPECT_EQ(served.status, 0) << served.err;
  ASSERT_EQ(served.lines.size(), 3u);
  EXPECT_NE(served.lines[1].find(R"({"name":"save")"), std::string::npos);
  std::ifstream archive(out, std::ios::binary);
  // If the archive is missing, the read leaves these zeros in place and the comparison below
  // fails.
  char signature[4] = {};
  archive.read(signature, 4);
  EXPECT_EQ(std::string(signature, 4), std::string("PK\x03\x04", 4));
  // The written archive opens as a project again.
  const Served reopened = serve({"--stdio", out.string()}, R"({"jsonrpc":"2.0","id":9,"method":"ping"})");
  EXPECT_EQ(reopened.status, 0) << reopened.err;
  fs::remove(out);
}

TEST(McpServe, WithAskFirstAWriteWaitsAndTheEndOfInputAcceptsIt) {
  const fs::path out = scratch("asked.tavlo");
  fs::remove(out);
  const std::string write =
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"write_file","arguments":{"file":"note.py","text":"n = 7\n"}}})";
  const Served served = serve({"--stdio", TAVLO_DEMO_GAME, "--ask-first", "--save", out.string()}, write);
  EXPECT_EQ(served.status, 0) << served.err;
  ASSERT_EQ(served.lines.size(), 1u);
  EXPECT_NE(served.lines[0].find(R"("waiting":true,"proposal":1,)"), std::string::npos) << served.lines[0];
  // The note is read from the saved file by a second server. It can be there only if the proposal
  // was accepted before the final archive was written; with the two steps swapped, the archive
  // would lack it.
  const Served reopened = serve(
      {"--stdio", out.string()},
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_file","arguments":{"file":"note.py"}}})");
  ASSERT_EQ(reopened.lines.size(), 1u);
  // The tool numbers the lines it returns, hence the "1| " before the text.
  EXPECT_NE(reopened.lines[0].find("1| n = 7"), std::string::npos) << reopened.lines[0];
  fs::remove(out);
}

TEST(McpServe, BadArgumentsAreNamedBeforeTheUsageAndAnUnreadableProjectIsOneLine) {
  // Each case fails while the options are read, before a project is opened, so the paths "a" and
  // "b" are never touched. With --save as the last argument, i is 2 and i + 1 equals the size of
  // 3, which gives "needs a value"; --verbose is refused before its "x" is looked at.
  const struct {
    std::vector<std::string> arguments;
    std::string first;
  } bad[] = {
      {{}, "no --stdio or --live given"},
      {{"--stdio"}, "--stdio needs a PROJECT"},
      {{"PROJECT"}, "unknown option 'PROJECT' (--stdio or --live first)"},
      {{"--stdio", TAVLO_DEMO_GAME, "--save"}, "--save needs a value"},
      {{"--stdio", TAVLO_DEMO_GAME, "--verbose", "x"}, "unknown option '--verbose'"},
      {{"--stdio", TAVLO_DEMO_GAME, "--save", "a", "--save", "b"}, "--save is given twice"},
      {{"--stdio", TAVLO_DEMO_GAME, "--ask-first", "--ask-first"}, "--ask-first is given twice"},
      {{"--stdio", TAVLO_DEMO_GAME, "--snippets"}, "--snippets needs a value"},
      {{"--stdio", TAVLO_DEMO_GAME, "--help", "a", "--help", "b"}, "--help is given twice"},
  };
  for (const auto& c : bad) {
    const Served served = serve(c.arguments, "");
    EXPECT_EQ(served.status, 2);
    // The whole text is compared, so a refused command line must print the --stdio usage alone,
    // without the live server's.
    EXPECT_EQ(served.err, "tavlo-mcp-serve: " + c.first +
                              "\nusage: tavlo-mcp-serve --stdio PROJECT [--save OUT.tavlo] [--ask-first] "
                              "[--snippets LIST.json] [--help DIR]\n");
    EXPECT_TRUE(served.lines.empty());
  }
  const std::string missing = scratch("missing.tavlo").string();
  const Served served = serve({"--stdio", missing}, R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
  EXPECT_EQ(served.status, 1);
  // A project that does not open is no usage error: status 1, one line, and no usage after it.
  EXPECT_EQ(served.err, "tavlo-mcp-serve: cannot read " + missing + ": no such file\n");
  EXPECT_TRUE(served.lines.empty());
}

// Builds one request line. `arguments` is pasted in as it is and must already be a JSON object,
// and `tool` is not escaped. The closing newline lets calls be joined into one session with +.
std::string toolCall(int id, const std::string& tool, const std::string& arguments) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" + tool +
         R"(","arguments":)" + arguments + "}}\n";
}

TEST(McpServe, SnippetsAndHelpFilesReachTheDocsTools) {
  const std::string docs = TAVLO_MCP_DOCS;
  const Served served = serve(
      {"--stdio", TAVLO_DEMO_GAME, "--snippets", docs + "/snippets.json", "--help", docs + "/help"},
      toolCall(1, "snippet", "{}") + toolCall(2, "snippet", R"({"id":"hello"})") +
          toolCall(3, "search", R"({"query":"keyboard","kind":"reference"})"));
  // The help files are not held by the server that serve() destroyed, so they are cleared here for
  // the tests that follow. This comes before the checks because a failing ASSERT leaves the test
  // at once.
  tvu_help_clear();
  EXPECT_EQ(served.status, 0) << served.err;
  ASSERT_EQ(served.lines.size(), 3u);
  // The listed snippet without an archive is skipped.
  EXPECT_NE(served.lines[0].find(R"("structuredContent":{"count":3,)"), std::string::npos) << served.lines[0];
  // In the raw string, \n and \" are the JSON escapes as they stand in the answer line, not a line
  // break and a bare quote.
  EXPECT_NE(served.lines[1].find(R"("source":"def start():\n    print(\"hello\")\n")"), std::string::npos)
      << served.lines[1];
  EXPECT_NE(served.lines[2].find(R"("slug":"reference/tavlo/input/keyboard")"), std::string::npos) << served.lines[2];
}

TEST(McpServe, AnUnreadableSnippetListOrAnEmptyHelpFolderFailsTheRun) {
  const std::string missing = scratch("snippets.json").string();
  const Served list = serve({"--stdio", TAVLO_DEMO_GAME, "--snippets", missing}, "");
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.err, "tavlo-mcp-serve: cannot read " + missing + ": no such file\n");
  const fs::path empty = scratch("no-help");
  // The folder has to exist, so that the run fails for want of help files in it.
  fs::create_directories(empty);
  const Served help = serve({"--stdio", TAVLO_DEMO_GAME, "--help", empty.string()}, "");
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(help.err, "tavlo-mcp-serve: no help files in " + empty.string() + "\n");
  fs::remove_all(empty);
}

TEST(McpServe, ASaveThatCannotBeWrittenFailsTheRun) {
  // A folder under the target's name refuses the write whatever rights the test runs with. The
  // input is empty, so the failure comes from the save at the end of the run and must still reach
  // the exit status.
  const fs::path folder = scratch("not-a-file");
  fs::create_directories(folder);
  const Served served = serve({"--stdio", TAVLO_DEMO_GAME, "--save", folder.string()}, "");
  EXPECT_EQ(served.status, 1);
  EXPECT_EQ(served.err, "tavlo-mcp-serve: cannot write " + folder.string() + ": is a directory\n");
  fs::remove_all(folder);
}

}  // namespace
