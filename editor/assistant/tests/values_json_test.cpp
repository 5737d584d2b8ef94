// Recorded script values as JSON, over the value history of a running game.
#include <gtest/gtest.h>

#include <string>

#include "editor/assistant/values_json.h"
#include "editor/project/game_session.h"
#include "script/binding/script_program.h"

namespace tvu::mcp {
namespace {

// Runs a small script in a real game session, records its globals once, then checks the JSON
// written for them. The script holds one global for each case: plain values, an infinite float,
// nested and shared lists, a list inside itself, an entity. One test looks values up by path and
// compares their text, the other writes out all the globals together. Both read the frame that
// SetUp recorded, so they depend on that recording having succeeded.
constexpr std::string_view kGlobals = R"(hero = None
count = 3
ratio = 2.0
far = float("inf")
where = (1.5, -2.0)
name = "Kim"
many = []
same = None
loop = []
table = {"a": 1, "b": [2]}
numbered = {1: "one"}
tags = set()
inner = [1]
twice = [inner, inner]

def start():
    global hero, same
    hero = world.spawn(name="hero")
    for i in range(250):
        many.append(i)
    same = many
    loop.append(loop)
    tags.add("x")

def update():
    pass
)";

class McpValues : public ::testing::Test {
 protected:
  // Stops at the assertion if the script failed to run, with its error message, since a recording
  // of a failed game would only blur the cause.
  void SetUp() override {
    session.setFile("main.py", reinterpret_cast<const uint8_t*>(kGlobals.data()), kGlobals.size());
    session.run(0);
    ASSERT_EQ(session.state, game::kRunning) << session.error.message;
    // The values are recorded by hand under the same frame number that value() and both tests ask
    // for.
    session.valueHistory.record(*session.program->vm(), session.frame);
  }
  // Each call starts with an empty SeenNodes, so a same_as can point only inside the path being
  // written, never to a container written by an earlier case.
  std::string value(const char* path) {
    game::VSlot slot;
    EXPECT_TRUE(valueAtPath(session, path, session.frame, slot)) << path;
    SeenNodes seen;
    return valueJson(session.valueHistory, session.worldAt(session.frame), slot, path, seen, 0);
  }
  game::Session session;
};

TEST_F(McpValues, EachKindOfValueHasItsJson) {
  struct Case {
    const char* path;
    const char* json;
  };
  const Case cases[] = {
      {"main.count", "3"},
      {"main.ratio", "2.0"},
      {"main.far", R"("inf")"},
      {"main.where", "[1.5, -2.0]"},
      {"main.name", R"("Kim")"},
      {"main.table", R"({"a":1,"b":[2]})"},
      {"main.table[\"b\"][0]", "2"},
      {"main.table['b'][-1]", "2"},
      {"main.numbered", R"({"dict":[[1,"one"]]})"},
      {"main.numbered[1]", R"("one")"},
      {"main.tags", R"({"set":["x"]})"},
      // The recorder marks a list inside itself as a cycle; a list held twice is written once.
      {"main.loop", R"([{"cycle":true}])"},
      {"main.twice", R"([[1],{"same_as":"main.twice[0]"}])"},
      {"main.hero", R"({"entity":"hero","id":"1:1"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(value(c.path), c.json) << c.path;
  const std::string many = value("main.many");
  // start() appends 0 to 249, and the text stops after 200 items: it ends at 199, with count 250
  // and the 50 left over as more.
  EXPECT_EQ(many.rfind(R"({"list":[0,1,2,)", 0), 0u) << many.substr(0, 40);
  EXPECT_NE(many.find(R"(,199],"count":250,"more":50})"), std::string::npos) << many.substr(many.size() - 60);

  game::VSlot slot;
  // Index 250 is one past the last item, 249; the others are an unknown name, an absent key, an
  // index into a number and an index that is no number.
  for (const char* missing : {"main.nothing", "main.many[250]", "main.table[\"c\"]", "main.count[0]", "main.many[x]"}) {
    EXPECT_FALSE(valueAtPath(session, missing, session.frame, slot)) << missing;
  }
}

TEST_F(McpValues, AContainerTwoGlobalsShareIsWrittenOnce) {
  const std::string all = valuesJson(session, session.frame, valuesQuery(nullptr), nullptr);
  EXPECT_EQ(all.rfind(R"({"main":{)", 0), 0u) << all.substr(0, 80);
  EXPECT_NE(all.find(R"("same":{"same_as":"main.many"})"), std::string::npos) << all.substr(0, 2000);
  // Functions are globals of the module too, but start must not show up among the values.
  EXPECT_EQ(all.find(R"("start")"), std::string::npos);
  EXPECT_EQ(valuesJson(session, session.frame + 50, valuesQuery(nullptr), nullptr), "");
}

}  // namespace
}  // namespace tvu::mcp
