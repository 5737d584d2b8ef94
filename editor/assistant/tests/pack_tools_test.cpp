// The pack and credit tools over a small library: finding and reading packs,
// linking one once, copying a file with its credit record, and the credits
// the game owes as the copied files change or go.
#include <string>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/tests/pack_library_fixture.h"
#include "editor/settings/credits.h"

namespace tvu::mcp::test {
namespace {

class McpPacks : public PackLibraryTools {};

// The expected text for an unlinked forest pack, compared character by character, so the order and
// spacing of the members count. Once the pack is linked its row differs and this constant no
// longer fits.
constexpr const char* kForestJson =
    R"({"id":"forest","title":"Forest Tiles","version":"1.2","author":"Ana","licence":"CC-BY-4.0",)"
    R"("credit":"Forest by Ana","credit_required":true,"holds":"1 image · 1 sound · 1 font","here":true,"linked":false})";

// `Platformer` is found only through forest's category, as neither its title nor its description
// has the word. The mechanic titled Platformer is in the same library, so the exact answer also
// shows that mechanics are not listed here.
TEST_F(McpPacks, ListingMatchesAnyFieldWithoutCase) {
  EXPECT_EQ(call("list_packs", R"({"query":"Platformer"})").text, std::string(R"({"packs":[)") + kForestJson + "]}");
  // Matches `Night skies`, the description of the stars pack, despite the capitals.
  const Answer stars = call("list_packs", R"({"query":"NIGHT"})");
  ASSERT_EQ(stars.json.get("packs")->elements.size(), 1u) << stars.text;
  // No author: the provider; no licence text: the identifier; no credit asked: none shown.
  EXPECT_EQ(stars.member("packs"),
            R"([{"id":"stars","title":"Star Field","version":"1.0","author":"North Tiles","licence":"CC0",)"
            R"("credit_required":false,"holds":"1 image","here":true,"linked":false}])");
  // With no query both packs are listed, and the two mechanics are still left out.
  EXPECT_EQ(call("list_packs").json.get("packs")->elements.size(), 2u);
  // A search without a match is an empty list, not a refusal.
  EXPECT_EQ(call("list_packs", R"({"query":"lava"})").text, R"({"packs":[]})");
}

// The rows are expected as big.font.json, step.wav, tiles.png, although the archive was built with
// tiles.png first, so the archive's order is not what read_pack shows.
TEST_F(McpPacks, ReadingListsFilesButNotTheirCompanions) {
  const Answer answer = call("read_pack", R"({"id":"forest"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.member("pack"), kForestJson);
  // The 14 bytes are the length of `{"name":"big"}`. The image's size is worked out from the same
  // solidPng call the fixture makes, so the expectation doesn't depend on how the PNG is encoded.
  // Only the image row has a width and height.
  EXPECT_EQ(answer.member("files"),
            R"([{"file":"big.font.json","kind":"font","bytes":14},{"file":"step.wav","kind":"sound","bytes":4},)"
            R"({"file":"tiles.png","kind":"image","bytes":)" +
                std::to_string(tavlo_test::solidPng(32, 16).size()) + R"(,"width":32,"height":16}])");
  EXPECT_EQ(call("read_pack", R"({"id":"x"})").text,
            R"({"refused":"no such pack: x","fix":"list_packs says which there are"})");
}

TEST_F(McpPacks, LinkingAPackTwiceChangesNothingTheSecondTime) {
  // The first link answers with `changed` true and the folder; the repeat below answers `changed`
  // false and leaves the folder out.
  const Answer first = call("add_pack", R"({"id":"forest"})");
  ASSERT_FALSE(first.isError) << first.text;
  EXPECT_EQ(first.text, R"({"pack":"forest","linked":true,"changed":true,"folder":"forest"})");
  // The link is recorded in the project's settings file, which is why that file is compared before
  // and after the second call.
  EXPECT_NE(fileText("settings.tavloproj").find("\"forest\""), std::string::npos);
  // Its files appear under its folder for scripts to use.
  EXPECT_NE(session.file("forest/tiles.png"), nullptr);
  // Linking makes one change entry, and the count must still be one after the repeat.
  ASSERT_EQ(server.changes.size(), 1u);
  EXPECT_NE(call("read_pack", R"({"id":"forest"})").member("pack").find(R"("linked":true,"folder":"forest")"),
            std::string::npos);

  // Kept to compare the whole text: a repeat that rewrote the settings, even to reorder or
  // reformat them, would fail.
  const std::string settings = fileText("settings.tavloproj");
  EXPECT_EQ(call("add_pack", R"({"id":"forest"})").text, R"({"pack":"forest","linked":true,"changed":false})");
  EXPECT_EQ(fileText("settings.tavloproj"), settings);
  EXPECT_EQ(server.changes.size(), 1u);
  EXPECT_TRUE(call("add_pack", R"({"id":"nope"})").isError);
}

TEST_F(McpPacks, ACopyCarriesItsCreditAndTakesOnlyAFreeName) {
  const Answer copied = call("copy_from_pack", R"({"pack":"forest","file":"tiles.png"})");
  ASSERT_FALSE(copied.isError) << copied.text;
  const std::vector<uint8_t> png = tavlo_test::solidPng(32, 16);
  // The version is computed from the same bytes the pack holds, so this also checks that the
  // copy's version is that of the original content.
  EXPECT_EQ(copied.text, R"({"file":"tiles.png","version":")" + versionOf(textOf(png)) +
                             R"(","from":"forest/tiles.png","credit":"Forest by Ana"})");
  ASSERT_NE(session.file("tiles.png"), nullptr);
  EXPECT_EQ(*session.file("tiles.png"), png);
  ASSERT_EQ(server.changes.size(), 1u);
  // The copied file and its credit record land in one change entry, in this order, rather than as
  // two separate changes.
  EXPECT_EQ(server.changes[0].title, "tiles.png, .credits.json");
  const credits::Credits written = credits::read(session);
  ASSERT_EQ(written.files.size(), 1u);
  EXPECT_EQ(written.files[0].from.id, "forest");
  // Comes from `"revision":3` in the manifest, a number apart from the version text `1.2`.
  EXPECT_EQ(written.files[0].from.revision, 3);
  EXPECT_EQ(written.files[0].author, "Ana");
  // The hash of the bytes as they were copied. Being stored in the record, it gives a later edit
  // of the file something to be compared with.
  EXPECT_EQ(written.files[0].arrived, credits::hashOf(png));

  struct Case {
    const char* arguments;
    const char* answer;
  };
  // The first case depends on the copy made above, which now holds the name tiles.png. The next
  // two give a name that is not taken but is still refused: one ends in a dot, the other has a
  // colon. The last two fail on the pack's side, for a missing file and a missing pack, and each
  // refusal points to the tool that lists what exists.
  const Case cases[] = {
      {R"({"pack":"forest","file":"tiles.png"})",
       R"({"refused":"the project can't take the name tiles.png","fix":"give another with name"})"},
      {R"({"pack":"forest","file":"tiles.png","name":"a."})",
       R"({"refused":"the project can't take the name a.","fix":"give another with name"})"},
      {R"({"pack":"forest","file":"tiles.png","name":"c:d.png"})",
       R"({"refused":"the project can't take the name c:d.png","fix":"give another with name"})"},
      {R"({"pack":"forest","file":"rock.png"})",
       R"({"refused":"the pack has no rock.png","fix":"read_pack lists its files"})"},
      {R"({"pack":"x","file":"tiles.png"})",
       R"({"refused":"no such pack: x","fix":"list_packs says which there are"})"},
  };
  for (const Case& c : cases) {
    const Answer answer = call("copy_from_pack", c.arguments);
    EXPECT_TRUE(answer.isError) << c.arguments;
    EXPECT_EQ(answer.text, c.answer) << c.arguments;
  }
  // Still the one entry from the first copy: none of the five refusals recorded a change.
  EXPECT_EQ(server.changes.size(), 1u);
  // Another name is taken, a case apart from the first copy's included.
  EXPECT_FALSE(call("copy_from_pack", R"({"pack":"forest","file":"tiles.png","name":"Tiles.png"})").isError);
}

TEST_F(McpPacks, CreditsFollowLinksAndTheCopiedFilesState) {
  ASSERT_FALSE(call("add_pack", R"({"id":"stars"})").isError);
  ASSERT_FALSE(call("copy_from_pack", R"({"pack":"forest","file":"tiles.png","name":"ground.png"})").isError);
  ASSERT_FALSE(call("copy_from_pack", R"({"pack":"forest","file":"step.wav"})").isError);
  // Linked packs come before copied files. The stars pack has a row though it asks for no credit,
  // with an empty `credit` and `credit_required` false. Copied files carry `changed` and
  // `in_project` instead, and ground.png appears under the name it was given, not its name in the
  // pack.
  EXPECT_EQ(call("read_credits").text,
            R"({"credits":[{"kind":"linked_pack","pack":"stars","author":"North Tiles","licence":"CC0","credit":"",)"
            R"("credit_required":false},)"
            R"({"kind":"copied_file","file":"ground.png","pack":"forest","author":"Ana","licence":"CC-BY-4.0",)"
            R"("credit":"Forest by Ana","changed":false,"in_project":true},)"
            R"({"kind":"copied_file","file":"step.wav","pack":"forest","author":"Ana","licence":"CC-BY-4.0",)"
            R"("credit":"Forest by Ana","changed":false,"in_project":true}]})");

  // The new bytes no longer hash to what the record kept on arrival, so the row turns to `changed`
  // true while the file stays in the project.
  put("ground.png", "edited");
  // A null pointer with length zero takes the file out of the session, which the `in_project`
  // check below relies on.
  session.setFile("step.wav", nullptr, 0);
  const Answer after = call("read_credits");
  const sound::Json* rows = after.json.get("credits");
  // The removed file keeps its row, so there are still three.
  ASSERT_EQ(rows->elements.size(), 3u) << after.text;
  EXPECT_TRUE(rows->elements[1].get("changed")->boolean) << after.text;
  EXPECT_TRUE(rows->elements[1].get("in_project")->boolean) << after.text;
  EXPECT_EQ(rows->elements[2].str("file", ""), "step.wav");
  EXPECT_FALSE(rows->elements[2].get("in_project")->boolean) << after.text;
  // A missing file is reported as not in the project, and not as changed as well.
  EXPECT_FALSE(rows->elements[2].get("changed")->boolean) << after.text;
}

// A project folder keeps no ".credits.json": the copy and the credits say the
// copied file's credit will not outlast the project, while its starter art's does.
TEST_F(McpPacks, AFolderSaysACopysCreditIsNotKept) {
  // Set before the copy, because the copy's own reply already has to say that the credit is not
  // kept.
  session.keepsSideFiles = 0;
  // Hashes the letters of `art`, the same bytes hero.png gets on the next line, so the hash
  // written into the settings agrees with the file.
  const std::string hash = credits::hashOf(std::vector<uint8_t>{'a', 'r', 't'});
  put("hero.png", "art");
  put("settings.tavloproj", R"({"art": {"style": "pixel", "files": {"hero.png": ")" + hash + R"("}}})");
  const Answer copied = call("copy_from_pack", R"({"pack":"forest","file":"tiles.png"})");
  ASSERT_FALSE(copied.isError) << copied.text;
  const sound::Json* creditKept = copied.json.get("credit_kept");
  // A member that is absent comes back as a null pointer, so this has to stop the test before the
  // value is read.
  ASSERT_NE(creditKept, nullptr) << copied.text;
  EXPECT_FALSE(creditKept->boolean);
  EXPECT_NE(copied.json.str("note", "").find("keeps no .credits.json"), std::string::npos) << copied.text;

  const Answer listed = call("read_credits");
  const sound::Json* rows = listed.json.get("credits");
  ASSERT_NE(rows, nullptr) << listed.text;
  ASSERT_EQ(rows->elements.size(), 2u) << listed.text;
  EXPECT_EQ(rows->elements[0].str("file", ""), "tiles.png");
  const sound::Json* rowKept = rows->elements[0].get("kept");
  ASSERT_NE(rowKept, nullptr) << listed.text;
  EXPECT_FALSE(rowKept->boolean);
  EXPECT_EQ(rows->elements[1].str("file", ""), "hero.png");
  EXPECT_EQ(rows->elements[1].str("author", ""), "Brennock");
  // The starter art's row has no `kept` member at all, rather than one set to true. Its record is
  // in settings.tavloproj, not in .credits.json.
  EXPECT_EQ(rows->elements[1].get("kept"), nullptr) << listed.text;
  EXPECT_NE(listed.json.str("note", "").find("keeps no .credits.json"), std::string::npos) << listed.text;

  // An archive keeps it, and says nothing more.
  session.keepsSideFiles = 1;
  // The same session and copy are asked again, so read_credits must go by the flag as it stands at
  // the time of the call, not as it stood when the file was copied.
  EXPECT_EQ(call("read_credits").json.get("note"), nullptr);
}

TEST_F(McpPacks, CreditsFollowARenamedCopy) {
  ASSERT_FALSE(call("copy_from_pack", R"({"pack":"forest","file":"tiles.png"})").isError);
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const ProjectFiles::Entry* entry = files.byName("tiles.png");
  ASSERT_NE(entry, nullptr);
  // The operation gives the entry's id together with the old and the new name. It goes straight to
  // the project files, not through a tool, and the credit has to follow it all the same.
  ASSERT_TRUE(files.commit({FileOp{kFileRename, entry->id, "tiles.png", "floor.png", {}, {}}}, ""));
  const Answer credits = call("read_credits");
  // `at` throws if no credit is left, so a lost record fails the test instead of reading past the
  // end.
  EXPECT_EQ(credits.json.get("credits")->elements.at(0).str("file", ""), "floor.png") << credits.text;
}

}  // namespace
}  // namespace tvu::mcp::test
