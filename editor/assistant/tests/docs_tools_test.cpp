// The docs tools over a small help tree and the host's snippets: the rules
// page, search with its snippet scores, one page read without its front
// matter, one snippet or the list, the help locale's read-me, and snippets
// replaced in place.
#include <string>

#include "editor/assistant/server_handle.h"
#include "editor/assistant/tests/docs_fixture.h"
#include "editor/capi/tvu_assistant.h"
#include "test-support/test_paths.h"

#ifndef TAVLO_MCP_GOLDEN
#define TAVLO_MCP_GOLDEN ""
#endif

namespace tvu::mcp::test {
namespace {

class McpDocs : public DocsSession {};

// The ids of a search's or list's rows, in order.
std::string idsOf(const Answer& answer, const char* list) {
  std::string ids;
  const sound::Json* rows = answer.json.get(list);
  // An answer without the list gives a text that equals no list of ids, so the caller's comparison
  // fails and names the missing member instead of reading through a null pointer.
  if (!rows) return "(no " + std::string(list) + ")";
  for (const sound::Json& row : rows->elements) {
    if (!ids.empty()) ids += ' ';
    // A row with an id shows it, otherwise its slug, so one helper serves snippet rows and page
    // rows alike. A row with neither shows as "?".
    ids += row.str("id", row.str("slug", "?"));
  }
  return ids;
}

TEST_F(McpDocs, TheRulesAreTheFixedPage) {
  const std::vector<uint8_t> golden = readBytes(std::filesystem::path(TAVLO_MCP_GOLDEN) / "rules.txt");
  // A golden file that can't be opened reads as no bytes. The check has to stop the test here,
  // because stepping back from the end of an empty vector below is undefined.
  ASSERT_FALSE(golden.empty());
  std::string rules(golden.begin(), golden.end() - 1);  // without the file's final line feed
  const Answer answer = call("rules");
  EXPECT_FALSE(answer.isError);
  EXPECT_EQ(answer.text, R"({"rules":)" + sound::jsonQuote(rules) + "}");
}

// The descriptions tools/list gives the search and snippet tools, joined.
std::string snippetToolTexts(Server& server) {
  sound::Json reply;
  // tools/list is a method of the protocol and not a tool, so the request goes straight to the
  // server as a whole JSON-RPC message.
  const std::string text = server.handle(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
  if (!sound::parseJson(text.data(), text.size(), reply) || !reply.get("result")) return "(no list)";
  std::string texts;
  for (const sound::Json& tool : reply.get("result")->get("tools")->elements) {
    if (tool.str("name", "") == "search" || tool.str("name", "") == "snippet") texts += tool.str("description", "");
  }
  return texts;
}

TEST_F(McpDocs, TheToolTextsNameTheSnippetsTheServerHolds) {
  // Read before a snippet is added, so the text has no count and the example call has no id. The
  // second reading, after two additions, shows both, so the descriptions follow what the server
  // holds when the list is asked for.
  const std::string none = snippetToolTexts(server);
  EXPECT_NE(none.find("the manual and the snippets (small working examples)"), std::string::npos) << none;
  EXPECT_NE(none.find("Example: snippet {}."), std::string::npos) << none;
  ASSERT_TRUE(addMade("spin", "Spin", "Turns", {{"main.py", "x = 1\n"}}));
  ASSERT_TRUE(addMade("dash", "Dash", "Runs", {{"main.py", "x = 2\n"}}));
  const std::string two = snippetToolTexts(server);
  EXPECT_NE(two.find("the manual and the 2 snippets (small working examples)"), std::string::npos) << two;
  // The example names "spin", the first snippet added, and not "dash".
  EXPECT_NE(two.find(R"(Example: snippet {"id":"spin"}.)"), std::string::npos) << two;
}

// Each query word scores 3 when the title or description has it and 1 when only a file does,
// whatever its case. For "keyboard pressed", "both" gets 3 + 3 = 6 from its title. "half" gets 3
// from its title and 1 from its script, and "readme" gets 3 from its description and 1 from its
// read-me, so both have 4.
TEST_F(McpDocs, SnippetsScoreThreeForTheHeadAndOneForTheBody) {
  ASSERT_TRUE(addMade("both", "Keyboard pressed", "Moves", {{"main.py", "x = 1\n"}}));
  ASSERT_TRUE(addMade("half", "Keyboard", "Moves", {{"main.py", "if keyboard.pressed('a'):\n    pass\n"}}));
  ASSERT_TRUE(addMade("one", "Keyboard", "Moves", {{"main.py", "x = 1\n"}}));
  ASSERT_TRUE(addMade("readme", "Arrows", "Uses the keyboard", {{"README.md", "When a key is Pressed"}}));
  const Answer answer = call("search", R"({"query":"keyboard pressed","kind":"snippet"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  // 6, then the two 4s in the order they were added; "one" lacks a word.
  EXPECT_EQ(idsOf(answer, "results"), "both half readme");
  EXPECT_EQ(answer.json.get("results")->elements[0].str("kind", ""), "snippet");
  // A repeated word counts twice, so the body-only match can outscore a head match.
  EXPECT_EQ(idsOf(call("search", R"({"query":"moves  x x x","kind":"snippet"})"), "results"), "both one");
}

TEST_F(McpDocs, SearchKeepsToTheKindAndSubjectAsked) {
  addFixtureSnippets();
  const Answer all = call("search", R"({"query":"keyboard"})");
  ASSERT_FALSE(all.isError) << all.text;
  const std::string ids = idsOf(all, "results");
  EXPECT_NE(ids.find("reference/tavlo/input/keyboard"), std::string::npos) << all.text;
  EXPECT_NE(ids.find("docs/start"), std::string::npos) << all.text;
  EXPECT_EQ(ids.find("net"), std::string::npos) << all.text;
  // Docs hits come first, then the snippets: keys has the word in its title, hello only in its read-me.
  EXPECT_EQ(ids.substr(ids.size() - 10), "keys hello") << ids;
  const sound::Json& first = all.json.get("results")->elements[0];
  EXPECT_FALSE(first.str("title", "").empty());

  const Answer manual = call("search", R"({"query":"keyboard","kind":"manual"})");
  // The loops here pass without checking a row when there are none, so an empty result has to stop
  // the test first.
  ASSERT_FALSE(manual.json.get("results")->elements.empty()) << manual.text;
  for (const sound::Json& row : manual.json.get("results")->elements) {
    EXPECT_EQ(row.str("kind", ""), "manual");
    // rfind from position 0 can match only at the start, so this is a prefix test. The tests below
    // use it the same way.
    EXPECT_EQ(row.str("slug", "").rfind("docs/", 0), 0u);
  }
  const Answer reference = call("search", R"({"query":"keyboard","kind":"reference"})");
  ASSERT_FALSE(reference.json.get("results")->elements.empty()) << reference.text;
  for (const sound::Json& row : reference.json.get("results")->elements) EXPECT_EQ(row.str("kind", ""), "reference");

  // A kind the search doesn't know finds nothing. It is not refused as an empty query is.
  EXPECT_EQ(call("search", R"({"query":"keyboard","kind":"tutorial"})").text, R"({"results":[]})");
  // The subject is matched case and all: "Input" finds the snippet and "input" in the next call
  // finds none, although the query words ignore case.
  EXPECT_EQ(idsOf(call("search", R"({"query":"pressed","kind":"snippet","subject":"Input"})"), "results"), "keys");
  EXPECT_EQ(call("search", R"({"query":"pressed","kind":"snippet","subject":"input"})").text, R"({"results":[]})");
  const Answer shown = call("search", R"({"query":"dot","kind":"snippet"})");
  EXPECT_EQ(shown.member("results"),
            R"([{"kind":"snippet","id":"keys","title":"Keyboard","line":"Moves a dot while a key is pressed",)"
            R"("subject":"Input","shows":["reference/tavlo/input/keyboard"]}])");

  const Answer empty = call("search", R"({"query":""})");
  EXPECT_TRUE(empty.isError);
  EXPECT_EQ(empty.text,
            R"({"refused":"query: the words to look for","fix":"search {\"query\":\"tilemap collision\"}"})");
  // A query that isn't text is an error too; the number is not turned into a word.
  EXPECT_TRUE(call("search", R"({"query":7})").isError);
}

TEST_F(McpDocs, ReadingAPageGivesItsMarkdownWithoutFrontMatter) {
  addFixtureSnippets();
  // The slug is written the way a read-me links to a page. The leading slash and the "#pressed"
  // part are dropped before the lookup, and the answer gives the bare slug. The fragment doesn't
  // narrow the text: the whole page comes back. Its "snippets" are the ones whose read-me links to
  // the page, the reverse of a snippet's "shows".
  const Answer answer = call("read_doc", R"({"slug":"/reference/tavlo/input/keyboard#pressed"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.text,
            R"({"slug":"reference/tavlo/input/keyboard","title":"keyboard","language":"en",)"
            R"("text":"# keyboard\n\n## pressed\n\n`keyboard.pressed(key)` is true on the frame the key goes down.\n",)"
            R"("snippets":["hello","keys"]})");
  EXPECT_EQ(call("read_doc", R"({"slug":"docs/input"})").str("text"), "Body");
  // A folder's page is its index.
  EXPECT_EQ(call("read_doc", R"({"slug":"reference/tavlo/world"})").str("text"),
            "# world\n\nEvery entity of the game.\n");
  // The front matter is opened but never closed, so nothing is cut and the page comes back whole.
  // The size is passed by hand and must match the text: 4 + 9 + 4 = 17 bytes.
  help::library().setFile("en/docs/open.md", "---\ntitle: x\nBody", 17);
  EXPECT_EQ(call("read_doc", R"({"slug":"docs/open"})").str("text"), "---\ntitle: x\nBody");

  // The text itself contains a closing parenthesis followed by a quote, which would end a plain
  // raw string early, so this one has the delimiter j.
  const char* fix = R"j("fix":"search gives the slugs (\"reference/tavlo/world/spawn\")"})j";
  EXPECT_EQ(call("read_doc", R"({"slug":"reference/tavlo/net/http"})").text,
            std::string(R"({"refused":"no page reference/tavlo/net/http",)") + fix);
  const Answer missing = call("read_doc", R"({"slug":"docs/nowhere"})");
  EXPECT_TRUE(missing.isError);
  EXPECT_EQ(missing.text, std::string(R"({"refused":"no page docs/nowhere",)") + fix);
}

TEST_F(McpDocs, OneSnippetOrTheList) {
  addFixtureSnippets();
  const Answer list = call("snippet");
  EXPECT_EQ(list.member("count"), "3");
  EXPECT_EQ(idsOf(list, "snippets"), "hello keys enemies");
  EXPECT_EQ(list.json.get("snippets")->elements[1].str("subject", ""), "Input");
  EXPECT_EQ(call("snippet", R"({"subject":"Input"})").text,
            R"({"count":1,"snippets":[{"id":"keys","title":"Keyboard","line":"Moves a dot while a key is pressed",)"
            R"("subject":"Input"}]})");
  // A subject that no snippet has gives a count of 0 and an empty list, while an unknown id, at
  // the end of this test, is refused.
  EXPECT_EQ(call("snippet", R"({"subject":"Sound"})").text, R"({"count":0,"snippets":[]})");

  const Answer two = call("snippet", R"({"id":"enemies"})");
  ASSERT_FALSE(two.isError) << two.text;
  // The scripts are joined into one source: main.py comes first without a heading, and the other
  // follows a comment line with its file name.
  EXPECT_EQ(two.str("source"),
            "def start():\n    enemy.make()\n\n# ---- enemy.py\ndef make():\n    world.spawn(name=\"enemy\")\n");
  EXPECT_EQ(two.member("assets"), "[]");
  const Answer keys = call("snippet", R"({"id":"keys"})");
  EXPECT_EQ(keys.member("assets"), R"(["dot.png"])");
  EXPECT_EQ(keys.str("explanation"), "Moves a dot. See [pressed](/reference/tavlo/input/keyboard#pressed).\n");
  EXPECT_EQ(call("snippet", R"({"id":"gone"})").text, R"({"refused":"no snippet gone","fix":"snippet {} lists them"})");
}

TEST_F(McpDocs, TheHelpLocaleChoosesTheReadMeAndThePagesItShows) {
  addFixtureSnippets();
  EXPECT_EQ(call("snippet", R"({"id":"hello"})").member("shows"), R"(["reference/tavlo/input/keyboard"])");
  // The snippets are not added again after the change. The read-me and its links are picked for
  // the locale at the time of the call, so one stored snippet answers in either language.
  help::library().setLocale("fr");
  const Answer french = call("snippet", R"({"id":"hello"})");
  EXPECT_EQ(french.str("explanation").rfind("Affiche bonjour", 0), 0u) << french.text;
  // Two links to one page count once; an outside address and a relative link are not pages.
  EXPECT_EQ(french.member("shows"), R"(["reference/tavlo/world/spawn","docs/start"])");
  const Answer start = call("read_doc", R"({"slug":"docs/start"})");
  EXPECT_EQ(start.str("language"), "fr");
  EXPECT_EQ(start.str("title"), "Premiers pas");
  // The page's list of snippets follows the locale as well: only the French read-me of "hello"
  // links to docs/start, the English one links to the keyboard page.
  EXPECT_EQ(start.member("snippets"), R"(["hello"])");
  // A page the locale lacks comes from the English tree.
  EXPECT_EQ(call("read_doc", R"({"slug":"docs/sprites"})").str("language"), "en");
}

TEST_F(McpDocs, ASnippetAddedAgainIsReplacedInItsPlace) {
  ASSERT_TRUE(addMade("a", "A", "first", {{"main.py", "a = 1\n"}}));
  ASSERT_TRUE(addMade("b", "B", "second", {{"main.py", "b = 1\n"}}));
  ASSERT_TRUE(addMade("a", "A2", "again", {{"main.py", "a = 2\n"}}));
  // The third addition has the id of the first, so it takes over that row. Were it dropped and
  // appended, the order would be "b a".
  EXPECT_EQ(idsOf(call("snippet"), "snippets"), "a b");
  const Answer a = call("snippet", R"({"id":"a"})");
  EXPECT_EQ(a.str("title"), "A2");
  EXPECT_EQ(a.str("source"), "a = 2\n");

  const std::string junk = "not a zip";
  EXPECT_FALSE(server.addSnippet(Server::Snippet{"c", "", "", "", {}},
                                 reinterpret_cast<const uint8_t*>(junk.data()), junk.size()));
  EXPECT_FALSE(server.addSnippet(Server::Snippet{"c", "", "", "", {}}, nullptr, 0));
  // Bytes that aren't an archive and a null archive are both turned down, and neither leaves a
  // half-made "c" behind.
  EXPECT_EQ(server.snippets.size(), 2u);
}

TEST(McpSnippetCall, TheHostHandsSnippetsInThroughTheHandle) {
  game::Session session;
  // The handle is given the session's address, so the session is declared first and is destroyed
  // last.
  TVUMcp mcp(&session, "Docs");
  const std::vector<uint8_t> archive = zipOf({{"main.py", "x = 1\n"}});
  const uint32_t size = static_cast<uint32_t>(archive.size());
  // The call answers 1 when the snippet is taken and 0 when it isn't. A null handle and an empty
  // or null id give 0; the other texts may be null and are then kept as empty.
  EXPECT_EQ(tvu_mcp_add_snippet(nullptr, "a", "", "", "", archive.data(), size), 0);
  EXPECT_EQ(tvu_mcp_add_snippet(&mcp, "", "", "", "", archive.data(), size), 0);
  EXPECT_EQ(tvu_mcp_add_snippet(&mcp, nullptr, "", "", "", archive.data(), size), 0);
  EXPECT_EQ(tvu_mcp_add_snippet(&mcp, "a", nullptr, nullptr, nullptr, archive.data(), size), 1);
  // Exactly one snippet also shows that the refused calls stored nothing.
  ASSERT_EQ(mcp.server.snippets.size(), 1u);
  EXPECT_EQ(mcp.server.snippets[0].title, "");
  EXPECT_EQ(mcp.server.snippets[0].files.size(), 1u);
}

}  // namespace
}  // namespace tvu::mcp::test
