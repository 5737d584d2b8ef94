// The headless run tool: its arguments, what a run answers, its pictures and
// that it never touches the person's game.
#include <cstring>
#include <string>

#include "editor/assistant/tests/run_fixture.h"
#include "editor/prefs/prefs.h"
#include "editor/project/project_services.h"

namespace tvu::mcp::test {
namespace {

using McpRun = RunSession;

// Every bad argument must be refused before a run is made, which the null lastRun after the loop
// confirms.
TEST_F(McpRun, ArgumentsAreReadBeforeAnythingRuns) {
  struct Case {
    const char* arguments;
    const char* refused;
  };
  // The first case gives no frames: the length then follows from the inputs, and a key at frame
  // 1771 brings it over 1800. The same input passes at the end of this test, where frames is given
  // as 1800. The other cases cover both ends of the range, a number too large for an integer,
  // frames missing or below 1, unknown keys and lists of the wrong kind or length.
  const Case cases[] = {
      {R"({"inputs":[{"frame":1771,"keys":{"right":true}}]})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"frames":1801})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"frames":0})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"frames":1e300})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"inputs":[{"frame":0}]})", R"({"refused":"each input needs a frame from 1"})"},
      {R"({"inputs":[{"keys":{"right":true}}]})", R"({"refused":"each input needs a frame from 1"})"},
      {R"({"inputs":[{"frame":3,"keys":{"jump":true}}]})",
       R"({"refused":"not a key name: jump","fix":"the names input.down() takes: \"left\", \"space\", \"a\"\u2026"})"},
      {R"({"inputs":5})", R"({"refused":"inputs: a list of {frame, keys?, mouse?}"})"},
      {R"({"capture":7})", R"({"refused":"capture: a list of frames, as [30, 90]"})"},
      {R"({"capture":[1,2,3,4,5,6,7]})", R"({"refused":"capture: at most 6 frames a run","fix":"run again for more"})"},
  };
  for (const Case& c : cases) {
    const Answer answer = call("run", c.arguments);
    EXPECT_TRUE(answer.isError) << c.arguments;
    sound::Json expected;
    ASSERT_TRUE(sound::parseJson(c.refused, std::strlen(c.refused), expected));
    EXPECT_EQ(answer.text, sound::jsonWrite(expected)) << c.arguments;
  }
  EXPECT_EQ(server.lastRun, nullptr);
  // Exactly 1800 frames is still allowed.
  const Answer long_ = call("run", R"({"frames":1800,"inputs":[{"frame":1771,"keys":{"right":true}}]})");
  EXPECT_FALSE(long_.isError) << long_.text.substr(0, 200);
  EXPECT_EQ(long_.json.num("frames", 0), 1800);
}

TEST_F(McpRun, ARunAnswersItsFramesWorldsAndKeptRange) {
  const Answer plain = call("run");
  ASSERT_FALSE(plain.isError) << plain.text;
  EXPECT_TRUE(plain.flag("ok"));
  EXPECT_EQ(plain.json.num("frames", 0), 60);
  EXPECT_FALSE(plain.has("captures"));
  EXPECT_EQ(plain.member("worlds"), "[]");
  // A run of 60 frames keeps 61, because frame 0 is kept as well.
  EXPECT_EQ(plain.member("kept"), R"({"first":0,"last":60})");

  // The key goes down at frame 5 and stays down until it is set up at 9.
  const Answer walked = call("run", R"({"frames":12,"world_at":[4,8,12],"entities":["hero"],)"
                                    R"("inputs":[{"frame":5,"keys":{"right":true}},{"frame":9,"keys":{"right":0}}]})");
  ASSERT_FALSE(walked.isError) << walked.text;
  const sound::Json* worlds = walked.json.get("worlds");
  ASSERT_EQ(worlds->elements.size(), 3u) << walked.text;
  // The entities filter names only the hero, so the first element of each world is the hero.
  auto heroX = [&](size_t i) {
    const sound::Json& entity = worlds->elements[i].get("entities")->elements.at(0);
    return entity.get("components")->get("Entity")->str("x", "?");
  };
  EXPECT_EQ(worlds->elements[0].num("frame", 0), 4);
  EXPECT_EQ(worlds->elements[0].num("matched", 0), 1);
  // Frame 4 comes before the key, so x is still 10. Frames 5, 6, 7 and 8 each add 1, which makes
  // 14, and the release at frame 9 holds it there through frame 12. The release is sent as 0, so a
  // number must do as well as false.
  EXPECT_EQ(heroX(0), "10.0");
  EXPECT_EQ(heroX(1), "14.0");
  EXPECT_EQ(heroX(2), "14.0");
  // The second run pushes the first one into previousRun.
  EXPECT_NE(server.previousRun, nullptr);
}

TEST_F(McpRun, ErrorsAndLoopsThatNeverEndStopTheRun) {
  put("main.py", "def update(:\n");
  Answer answer = call("run");
  // A script that doesn't compile is a result, not a failed call: the client gets ok false, no
  // frames played and the file at fault.
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_FALSE(answer.flag("ok"));
  EXPECT_EQ(answer.json.num("frames", -1), 0);
  EXPECT_EQ(answer.json.get("error")->str("file", ""), "main.py") << answer.text;

  put("main.py", "def update():\n    while True:\n        pass\n");
  // Every look at the clock moves it on a second: the budget is spent at once.
  double ticking = 0;
  // The hook refers to a local variable, so no call may use this clock after the test body ends.
  server.clockHook = [&ticking] { return ticking += 1; };
  answer = call("run");
  EXPECT_FALSE(answer.flag("ok")) << answer.text;
  EXPECT_EQ(answer.str("stopped"), "after 10 seconds of wall time, at the frame said");
  // Running out of time is told by "stopped" alone; the script itself raised no error.
  EXPECT_FALSE(answer.has("error"));
}

TEST_F(McpRun, ARunThatPlayedEveryFrameIsNeverSaidToBeStopped) {
  // A first run counts how often a run of two frames looks at the clock; then the
  // budget runs out at each of those looks in turn. Wherever it runs out, a run
  // either played both frames and is whole, or says it stopped short of them.
  int looks = 0;
  // A clock fixed at 0 never uses up the budget, so this run counts the looks of a complete run.
  server.clockHook = [&looks] {
    ++looks;
    return 0.0;
  };
  ASSERT_TRUE(call("run", R"({"frames":2})").flag("ok"));
  const int allLooks = looks;
  for (int spent = 1; spent <= allLooks; ++spent) {
    looks = 0;
    // With spent at 3, looks 1 and 2 read 0 and each look from the third on reads 100, far past
    // the budget of 10 seconds.
    server.clockHook = [&looks, spent] { return ++looks >= spent ? 100.0 : 0.0; };
    const Answer answer = call("run", R"({"frames":2})");
    ASSERT_FALSE(answer.isError) << answer.text;
    // The frame count is the measure: "ok" and "stopped" must both agree with it, so a budget that
    // runs out after the last frame can't turn a whole run into a stopped one.
    const bool played = answer.json.num("frames", 0) == 2;
    EXPECT_EQ(answer.flag("ok"), played) << "spent at look " << spent << ": " << answer.text;
    EXPECT_EQ(answer.has("stopped"), !played) << "spent at look " << spent << ": " << answer.text;
  }
}

TEST_F(McpRun, ARunIsHeadlessAndNeverHeld) {
  const ProjectServices saved = projectServices();
  // Static, so the lambda below can count without capturing anything.
  static int counted = 0;
  ProjectServices counting = saved;
  counting.recordRun = [] { ++counted; };
  setProjectServices(counting);
  // Tavlo in the background with its games held: the person's AI app is in front.
  ASSERT_TRUE(prefs::set(prefs::kRowPauseInBackground, 1));
  prefs::setAppActive(false);
  ASSERT_TRUE(prefs::holdGame());
  const Answer answer = call("run", R"({"frames":30})");
  // The app state, the preference and the services go back before the checks, so a failed check
  // doesn't leave them changed.
  prefs::setAppActive(true);
  prefs::set(prefs::kRowPauseInBackground, 0);
  setProjectServices(saved);
  EXPECT_EQ(answer.json.num("frames", 0), 30) << answer.text;
  // The run leaves no trace on the person's side: it isn't counted through the services, makes no
  // cover in the project or among its own files, and adds nothing to the session's console.
  EXPECT_EQ(counted, 0);
  EXPECT_EQ(fileText("cover.png"), "(absent)");
  EXPECT_EQ(server.lastRun->file("cover.png"), nullptr);
  EXPECT_EQ(session.consoleRuns.size(), 0u);
}

TEST_F(McpRun, CapturesArePicturesOfTheFramesAsked) {
  // Frame 30 is asked for twice and answered once, and 90 lies past the end of a 40-frame run, so
  // it becomes the last frame, 40.
  Answer answer = call("run", R"({"frames":40,"capture":[30,30,90]})");
  ASSERT_FALSE(answer.isError);
  EXPECT_EQ(answer.member("captures"),
            R"([{"frame":30,"none":"this Tavlo draws no pictures here: read the world instead"},)"
            R"({"frame":40,"none":"this Tavlo draws no pictures here: read the world instead"}])");

  server.rendererHook = flatHook();
  // 90 and 120 both become 40 and give one picture, and 0 gives none. The image numbers count from
  // 1, and the size is the 320 by 180 scene drawn at twice its size.
  answer = call("run", R"({"frames":40,"capture":[30,90,120,0]})");
  EXPECT_EQ(answer.member("captures"), R"([{"frame":30,"source":"run","width":640,"height":360,"image":1},)"
                                       R"({"frame":40,"source":"run","width":640,"height":360,"image":2}])");
  server.rendererHook = failingHook();
  // A picture that fails is told in its own entry, in place of the size and image number.
  answer = call("run", R"({"frames":5,"capture":[5]})");
  EXPECT_EQ(answer.member("captures"), R"([{"frame":5,"none":"the picture couldn't be drawn"}])");
}

}  // namespace
}  // namespace tvu::mcp::test
