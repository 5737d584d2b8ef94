// The mechanics tools over a small library: listing and reading (never the
// source), adding with what a mechanic needs as one entry, and setting a
// tune() value in place on its line.
#include <string>

#include "editor/assistant/tests/pack_library_fixture.h"

namespace tvu::mcp::test {
namespace {

// Runs the mechanics tools by name with JSON arguments and checks three things: the reply, the
// project's files and the number of recorded changes. The library and the project are kept apart:
// listing, reading and adding look in the library, while setting a value needs the mechanic in the
// project's settings file. A setting test therefore calls withPlatformer first, which writes both
// that entry and the module text to be edited. Refusals are ordinary replies with the error flag,
// and they must leave no change entry.
class McpMechanics : public PackLibraryTools {
 protected:
  // A project that lists the platformer mechanic, with its module's text.
  void withPlatformer(std::string_view module) {
    // The entry is what makes the mechanic part of the project; a module file without it would be
    // refused by set_mechanic_setting.
    put("settings.tavloproj", R"({"mechanics":[{"id":"platformer","module":"platformer"}]})");
    put("platformer.py", module);
  }
};

TEST_F(McpMechanics, ListingFindsAWordInAnyOfFourFieldsWithoutCase) {
  // A query matches part of a word, so JUMP finds "jumps" in the line field.
  EXPECT_EQ(call("list_mechanics", R"({"query":"JUMP"})").text,
            R"({"mechanics":[{"id":"platformer","title":"Platformer","version":"2.1",)"
            R"("line":"Runs, and jumps from ledge to ledge","category":"movement","here":false}]})");
  const Answer combat = call("list_mechanics", R"({"query":"Combat"})");
  // The size is asserted before element 0 is read, so a failed search ends the test instead of
  // reading past the end.
  ASSERT_EQ(combat.json.get("mechanics")->elements.size(), 1u) << combat.text;
  EXPECT_EQ(combat.json.get("mechanics")->elements[0].str("id", ""), "health");
  EXPECT_EQ(call("list_mechanics", R"({"query":"nothing like it"})").text, R"({"mechanics":[]})");
  // Without a query the whole library comes back, which is two mechanics here.
  const Answer all = call("list_mechanics");
  ASSERT_EQ(all.json.get("mechanics")->elements.size(), 2u) << all.text;
  // Replaces the settings file with one that lists health. The flag here is read from that list:
  // this test writes no health.py, and the mechanic counts as present all the same.
  put("settings.tavloproj", R"({"mechanics":[{"id":"health"}]})");
  EXPECT_NE(call("list_mechanics", R"({"query":"lives"})").text.find(R"("here":true)"), std::string::npos);
}

TEST_F(McpMechanics, ReadingGivesTheInterfaceNeedsAndWiringButNoSource) {
  const Answer answer = call("read_mechanic", R"({"id":"platformer"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  // Compared as one whole text, so a field added, dropped or moved shows up here. The need for
  // health is given by id, without that mechanic's own details.
  EXPECT_EQ(answer.text,
            R"({"id":"platformer","title":"Platformer","version":"2.1","line":"Runs, and jumps from ledge to ledge",)"
            R"("module":"platformer","files":["platformer.py"],"needs":["health"],"needs_packs":[],)"
            R"("needs_game":["on_hit_tile"],"hooks":{"update":"early","pauses":true},"interface":{"functions":[]},)"
            R"j("wire":{"start":["platformer.start()"]},"example":"hero.body = GridBody()","here":false})j");
  // Guards against module text slipping into the reply, where a tune() line would be the sign of
  // it.
  EXPECT_EQ(answer.text.find("tune("), std::string::npos);

  const Answer unknown = call("read_mechanic", R"({"id":"x"})");
  EXPECT_TRUE(unknown.isError);
  EXPECT_EQ(unknown.text, R"({"refused":"no mechanic x","fix":"list_mechanics lists them"})");
  // A missing id is treated as an empty one, which is why the sentence ends in a space.
  EXPECT_EQ(call("add_mechanic", "{}").text, R"({"refused":"no mechanic ","fix":"list_mechanics lists them"})");
}

// The manifest keeps these members as JSON text that becomes part of the reply, so a cut-off or
// empty text would spoil the whole answer if it went in as it is. Each of the two is replaced by
// {} on its own and the call still succeeds.
TEST_F(McpMechanics, AMalformedManifestTextReadsAsAnEmptyObject) {
  // The record is edited in place through the returned pointer, and the call below reads that same
  // record.
  packs::findMechanic("platformer")->hooks = "{\"update\":";
  packs::findMechanic("platformer")->interface = "";
  const Answer answer = call("read_mechanic", R"({"id":"platformer"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.member("hooks"), "{}");
  EXPECT_EQ(answer.member("interface"), "{}");
}

TEST_F(McpMechanics, AddingBringsWhatItNeedsInOneEntry) {
  const Answer answer = call("add_mechanic", R"({"id":"platformer"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  // What is needed comes before what needs it, so health is listed ahead of the platformer that
  // was asked for.
  EXPECT_EQ(answer.member("added"), R"(["health","platformer"])");
  EXPECT_EQ(answer.member("files"), R"(["health.py","platformer.py"])");
  EXPECT_EQ(answer.member("wire"), R"j({"start":["platformer.start()"]})j");
  EXPECT_EQ(answer.str("example"), "hero.body = GridBody()");
  EXPECT_EQ(fileText("platformer.py"), kPlatformerModule);
  EXPECT_EQ(fileText("health.py"), kHealthModule);
  // Two mechanics and their files make a single entry, so they are recorded as one step.
  ASSERT_EQ(server.changes.size(), 1u);
  EXPECT_TRUE(call("read_mechanic", R"({"id":"health"})").flag("here"));

  // Already there: the plan's own sentence, and nothing more is written.
  now += 500;
  const Answer again = call("add_mechanic", R"({"id":"platformer"})");
  EXPECT_TRUE(again.isError);
  // The sentence belongs to the plan, so its wording is left open here; it just has to be there,
  // and without a fix.
  EXPECT_FALSE(again.str("refused").empty());
  EXPECT_FALSE(again.has("fix"));
  EXPECT_EQ(server.changes.size(), 1u);
}

TEST_F(McpMechanics, ASettingChangesOnlyTheValueOnItsLine) {
  withPlatformer("JUMP: tune(4, 20) = 12  # high\n");
  struct Case {
    const char* value;
    const char* written;
    const char* line;
  };
  // The cases build on each other. The first takes 12 to 14, so 12.0 is a real change when its
  // turn comes, and it is written without the fraction. That leaves 12 on the line, which the call
  // after the loop relies on. The trailing comment must survive each time.
  const Case cases[] = {
      {"14", "14", "JUMP: tune(4, 20) = 14  # high\n"},
      {"12.0", "12", "JUMP: tune(4, 20) = 12  # high\n"},
  };
  for (const Case& c : cases) {
    now += 500;
    const Answer answer =
        call("set_mechanic_setting", std::string(R"({"id":"platformer","name":"JUMP","value":)") + c.value + "}");
    ASSERT_FALSE(answer.isError) << c.value << " " << answer.text;
    EXPECT_EQ(answer.text, std::string(R"({"id":"platformer","name":"JUMP","value":")") + c.written +
                               R"(","changed":true})");
    EXPECT_EQ(fileText("platformer.py"), c.line);
  }
  EXPECT_EQ(server.changes.size(), 2u);
  // The value the line has already: nothing is written.
  EXPECT_EQ(call("set_mechanic_setting", R"({"id":"platformer","name":"JUMP","value":12})").text,
            R"({"id":"platformer","name":"JUMP","changed":false})");
  EXPECT_EQ(server.changes.size(), 2u);
}

// JSON's true has to become True with a capital, as the module is Python source. A tune() without
// limits is what takes a switch here.
TEST_F(McpMechanics, ASwitchIsWrittenAsPythonsTruth) {
  withPlatformer("WALLS: tune() = False\n");
  const Answer answer = call("set_mechanic_setting", R"({"id":"platformer","name":"WALLS","value":true})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(fileText("platformer.py"), "WALLS: tune() = True\n");
}

// The tool goes by lines, so the one inside the docstring matches too. Taking the last match
// leaves the 5 in the docstring alone and turns the 6 into 7.
TEST_F(McpMechanics, TheLastOfTwoLinesIsTheSetting) {
  // The first "JUMP:" line sits in the module's docstring, at the start of a line all the same.
  withPlatformer("\"\"\"\nJUMP: tune(4, 20) = 5\n\"\"\"\nJUMP: tune(4, 20) = 6\n");
  const Answer answer = call("set_mechanic_setting", R"({"id":"platformer","name":"JUMP","value":7})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(fileText("platformer.py"), "\"\"\"\nJUMP: tune(4, 20) = 5\n\"\"\"\nJUMP: tune(4, 20) = 7\n");
}

TEST_F(McpMechanics, SettingRefusalsLeaveTheModuleAsItWas) {
  // SPEED is indented inside a function, so it doesn't count as a setting although its line has
  // the right form.
  const std::string module = "JUMP: tune(4, 20) = 12  # high\nJUMPS = 3\ndef f():\n    SPEED: tune(1, 5) = 2\n";
  withPlatformer(module);
  const char* noJump = R"({"refused":"no tune() setting named SPEED in platformer.py",)"
                       R"("fix":"interface {\"module\":\"platformer\"} lists its settings"})";
  struct Case {
    const char* arguments;
    const char* answer;
  };
  // The project is checked by the id given, and a missing id reads as an empty one. The text "14"
  // is refused even though it spells a number within the limits, with the same sentence as a value
  // left out.
  const Case cases[] = {
      {R"({"id":"platformer","name":"SPEED","value":3})", noJump},
      {R"({"id":"x","name":"JUMP","value":3})",
       R"({"refused":"not a mechanic of the project: x","fix":"read_project lists its mechanics"})"},
      {R"({"name":"JUMP","value":3})",
       R"({"refused":"not a mechanic of the project: ","fix":"read_project lists its mechanics"})"},
      // Not a library mechanic the project lists: the library's health is not here.
      {R"({"id":"health","name":"LIVES","value":3})",
       R"({"refused":"not a mechanic of the project: health","fix":"read_project lists its mechanics"})"},
      {R"({"id":"platformer","name":"JUMP","value":"14"})",
       R"({"refused":"value: a number, or true/false for a switch"})"},
      {R"({"id":"platformer","name":"JUMP"})", R"({"refused":"value: a number, or true/false for a switch"})"},
  };
  for (const Case& c : cases) {
    const Answer answer = call("set_mechanic_setting", c.arguments);
    EXPECT_TRUE(answer.isError) << c.arguments;
    EXPECT_EQ(answer.text, c.answer) << c.arguments;
  }
  withPlatformer("JUMP: tune(4, 20) = 12  # high\n");
  // 99 is a number, so it gets past the test of kind and fails on the limits 4 to 20. This refusal
  // also carries a check list whose first finding is an error.
  const Answer limits = call("set_mechanic_setting", R"({"id":"platformer","name":"JUMP","value":99})");
  EXPECT_TRUE(limits.isError);
  EXPECT_EQ(limits.str("refused"), "that value is outside the setting's tune() limits, or not its kind");
  const sound::Json* check = limits.json.get("check");
  ASSERT_NE(check, nullptr) << limits.text;
  ASSERT_FALSE(check->elements.empty()) << limits.text;
  EXPECT_EQ(check->elements[0].str("severity", ""), "error");
  EXPECT_EQ(fileText("platformer.py"), "JUMP: tune(4, 20) = 12  # high\n");

  // The line has limits but no "= value" part, so there is nothing to replace, and the tool
  // refuses instead of adding one.
  withPlatformer("JUMP: tune(4, 20)\n");
  EXPECT_EQ(call("set_mechanic_setting", R"({"id":"platformer","name":"JUMP","value":5})").text,
            R"({"refused":"that line has no value to set"})");
  EXPECT_EQ(fileText("platformer.py"), "JUMP: tune(4, 20)\n");
  // Checked once at the end, which covers the refusals of the whole test.
  EXPECT_TRUE(server.changes.empty());
}

}  // namespace
}  // namespace tvu::mcp::test
