// The time-travel tools over the client's runs and the person's game: sources,
// frames and steps, entities and their changes, a field over the frames,
// comparisons and the console, and the person's game never moved.
#include <string>

#include "editor/assistant/game_json.h"
#include "editor/assistant/tests/run_fixture.h"
#include "engine/world.h"

namespace tvu::mcp::test {
namespace {

using McpTimeTravel = RunSession;

// The key is down for frames 5 to 8, so the hero walks from x 10 to 14 and stands there from frame
// 8 on. The expected values below rest on this.
constexpr std::string_view kWalkRight =
    R"({"frames":60,"inputs":[{"frame":5,"keys":{"right":true}},{"frame":9,"keys":{"right":false}}]})";

// With no game and no run to read, each tool has to say which call comes first. Without a source,
// read_world falls to the runs here, as the person's game has never started.
TEST_F(McpTimeTravel, BeforeAnyRunThereIsNothingToRead) {
  EXPECT_EQ(call("game_state").text,
            R"({"game":{"state":"not run","note":"the game hasn't run in Tavlo since it opened"},"run":null,)"
            R"("previous_run":null,"note":"read_world, capture_frame and world_history read these frames; nothing moves the person's game"})");
  EXPECT_EQ(call("read_world").text, R"({"refused":"no run yet: call run first"})");
  EXPECT_EQ(call("read_world", R"({"source":"game"})").str("refused"),
            "the game hasn't run in Tavlo: run it headless (run), then read source \"run\"");
  EXPECT_EQ(call("read_world", R"({"source":"later"})").text,
            R"({"refused":"source: \"game\", \"run\" or \"previous_run\""})");
  EXPECT_EQ(call("read_console").text, R"({"refused":"no run yet","fix":"call run first"})");
}

TEST_F(McpTimeTravel, FramesAndStepsCountFromTheFrameReadLastInThatSource) {
  ASSERT_FALSE(call("run", kWalkRight).isError);
  // By default compare sets the last run against the one before it, and there is only one so far.
  EXPECT_EQ(call("compare").text, R"({"refused":"a: no run before the last one: run again after your change"})");
  Answer answer = call("read_world");
  EXPECT_EQ(answer.str("source"), "run");
  EXPECT_EQ(answer.json.num("frame", 0), 60);
  EXPECT_FALSE(answer.has("person_sees"));

  EXPECT_EQ(call("read_world", R"({"source":"run","frame":40})").json.num("frame", 0), 40);
  // A failed read must not move the base for steps. The base stays at 40, so the step of -1 that
  // follows lands on 39, not on 11.
  EXPECT_TRUE(call("read_entity", R"({"source":"run","entity":"ghost","frame":12})").isError);
  answer = call("read_world", R"({"source":"run","step":-1})");
  EXPECT_EQ(answer.json.num("frame", 0), 39) << answer.text;
  // 39 minus 100 is -61, and the refusal names the frame worked out, not the step.
  EXPECT_EQ(call("read_world", R"({"source":"run","step":-100})").text,
            R"({"refused":"frame -61 isn't kept: frames 0 to 60 are"})");
  // A negative frame is taken as it is, not counted from the end.
  EXPECT_EQ(call("read_world", R"({"frame":-1})").text, R"({"refused":"frame -1 isn't kept: frames 0 to 60 are"})");
  // A number too large for 64 bits stops at the largest value instead of overflowing into a frame
  // that might be kept.
  EXPECT_EQ(call("read_world", R"({"frame":1e300})").str("refused"),
            "frame 9223372036854775807 isn't kept: frames 0 to 60 are");

  // A second run: the first becomes the previous one, and the step base goes with it.
  ASSERT_FALSE(call("run", R"({"frames":20})").isError);
  // The base was 39 in this run while it was the latest, and the refused reads left it there. It
  // moves along with the run, so one step back is 38.
  answer = call("read_world", R"({"source":"previous_run","step":-1})");
  EXPECT_EQ(answer.json.num("frame", 0), 38) << answer.text;
  EXPECT_EQ(call("read_world", R"({"source":"run"})").json.num("frame", 0), 20);
  EXPECT_EQ(call("game_state").member("run"), R"({"frames":20,"kept":{"first":0,"last":20}})");
  EXPECT_EQ(call("game_state").member("previous_run"), R"({"frames":60,"kept":{"first":0,"last":60}})");
}

TEST_F(McpTimeTravel, ReadEntityTellsWhatChangedSinceTheFrameBefore) {
  // Here the hero moves on every update without a key, so any frame after 0 has a change to show,
  // and a coin is spawned partway through the run.
  put("main.py",
      "hero = [None]\nticks = [0]\n"
      "def start():\n    hero[0] = world.spawn(name=\"hero\", x=10, y=5)\n"
      "def update():\n    ticks[0] += 1\n    hero[0].x += 1\n"
      "    if ticks[0] == 6:\n        world.spawn(name=\"coin\", x=1, y=1)\n");
  ASSERT_FALSE(call("run", R"({"frames":10})").isError);
  // Frame 0 has nothing before it, so "changed" is a sentence here instead of a list.
  Answer answer = call("read_entity", R"({"source":"run","entity":"hero","frame":0})");
  EXPECT_EQ(answer.str("changed"), "the frame before isn't kept") << answer.text;
  answer = call("read_entity", R"({"entity":"hero","frame":4})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.json.get("entity")->str("name", ""), "hero");
  const sound::Json* changed = answer.json.get("changed");
  ASSERT_TRUE(changed && !changed->elements.empty()) << answer.text;
  // A find result of 0 means the text starts with this, which checks the field and the presence of
  // an old value without fixing what that value is.
  EXPECT_EQ(sound::jsonWrite(changed->elements[0]).find(R"({"field":"Entity.x","was":")"), 0u) << answer.text;

  std::string coinFrame;
  // Looks for the first frame where the coin can be read instead of naming one. The loop ends
  // there, so answer still holds that first sighting, the one that must say "appeared".
  for (int frame = 1; frame <= 10 && coinFrame.empty(); ++frame) {
    answer = call("read_entity", R"({"entity":"coin","frame":)" + std::to_string(frame) + "}");
    if (!answer.isError) coinFrame = std::to_string(frame);
  }
  ASSERT_FALSE(coinFrame.empty());
  EXPECT_TRUE(answer.flag("appeared")) << answer.text;
  answer = call("read_entity", R"({"entity":"nobody","frame":3})");
  EXPECT_EQ(answer.text, R"({"refused":"no entity nobody is alive at frame 3","fix":"read_world {\"frame\":3} lists those that are"})");
}

TEST_F(McpTimeTravel, WorldHistoryFoldsEqualValuesOverTheFrames) {
  ASSERT_FALSE(call("run", kWalkRight).isError);
  // Frames 3 to 10 hold 10, 10, 11, 12, 13, 14, 14 and 14. Equal neighbours fold into one range,
  // which leaves five entries, and both ends of the asked range are included.
  Answer answer = call("world_history", R"({"entity":"hero","field":"x","from":3,"to":10})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.member("values"),
            R"([{"from":3,"to":4,"value":"10.0"},{"from":5,"to":5,"value":"11.0"},{"from":6,"to":6,"value":"12.0"},)"
            R"({"from":7,"to":7,"value":"13.0"},{"from":8,"to":10,"value":"14.0"}])");
  // The field matches whatever its case and may carry its component's name. Without "to", the
  // range runs to the last kept frame, and the answer repeats the field as it was asked.
  answer = call("world_history", R"({"entity":"hero","field":"Entity.Y","from":58})");
  EXPECT_EQ(answer.member("values"), R"([{"from":58,"to":60,"value":"5.0"}])");
  EXPECT_EQ(answer.str("field"), "Entity.Y");

  EXPECT_EQ(call("world_history", R"({"value":"main.speed"})").text,
            R"({"refused":"module values aren't read in this build of Tavlo",)"
            R"("fix":"an entity and its field: {\"entity\":\"hero\",\"field\":\"Entity.y\"}"})");
  EXPECT_EQ(call("world_history", R"({"entity":"hero"})").str("refused"), "an entity and its field");
  // The field is looked for over the asked frames, so the refusal names that range and points to
  // the call that shows the real names.
  EXPECT_EQ(call("world_history", R"({"entity":"hero","field":"speed","from":3,"to":4})").text,
            R"({"refused":"no field speed on hero in frames 3 to 4",)"
            R"("fix":"read_world {\"entities\":[\"hero\"]} shows its fields as \"Component.field\""})");
}

TEST_F(McpTimeTravel, RunsWithTheSameInputsCompareTheSame) {
  server.rendererHook = flatHook();
  ASSERT_FALSE(call("run", kWalkRight).isError);
  ASSERT_FALSE(call("run", kWalkRight).isError);
  Answer answer = call("compare", R"({"frame":60})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_TRUE(answer.flag("same_world"));
  // 57600 is 320 by 180: pictures are compared at the scene's own size, not at the doubled size
  // they are shown in.
  EXPECT_EQ(answer.member("pixels"), R"({"different":0,"of":57600})");

  // This run has no inputs, so the hero is at 10 in the newest run, side b, and at 14 in the run
  // before it, side a.
  ASSERT_FALSE(call("run", R"({"frames":60})").isError);
  answer = call("compare", R"({"frame":60})");
  EXPECT_FALSE(answer.flag("same_world"));
  EXPECT_EQ(answer.member("fields"), R"([{"entity":"hero","field":"Entity.x","a":"14.0","b":"10.0"}])");
  // The flat renderer paints the whole picture in a shade taken from the first quad's position, so
  // one moved sprite changes all the pixels. The box includes its last column and row, 319 and
  // 179.
  EXPECT_EQ(answer.member("pixels"), R"({"different":57600,"of":57600,"box":[0,0,319,179]})");
  answer = call("compare", R"({"a":{"source":"run","frame":70}})");
  EXPECT_EQ(answer.text, R"({"refused":"a: frame 70 isn't kept in run: frames 0 to 60 are"})");
}

// Plays the person's game to frame 400 and steps back to 120, then checks that reading follows the
// shown frame and leaves the session as it was.
TEST_F(McpTimeTravel, ThePersonsGameIsReadWhereTheyStandAndNeverMoved) {
  session.run(0);
  for (int i = 0; i < 400; ++i) session.advance();
  session.showFrame(120);
  session.pickedEntity = game::keyOf(TvEntityId{1, 1});
  const uint32_t state = session.state;
  ASSERT_EQ(session.shownFrame, 120);
  Answer answer = call("game_state");
  EXPECT_EQ(answer.json.get("game")->num("shown", 0), 120);
  EXPECT_EQ(answer.json.get("game")->num("frame", 0), 400);
  EXPECT_EQ(answer.json.get("game")->str("picked", ""), "1:1");
  EXPECT_EQ(answer.member("game").find(R"("rewound":true)") != std::string::npos, true) << answer.text;
  answer = call("read_world");
  // Once the person's game has run, it is the source when none is named, and reading starts at the
  // frame on show.
  EXPECT_EQ(answer.str("source"), "game");
  EXPECT_EQ(answer.json.num("frame", 0), 120);
  EXPECT_EQ(answer.json.num("person_sees", 0), 120);
  // The answers don't matter here, only that steps taken by the tools leave the person's shown
  // frame, pick and state alone. One set of arguments goes to all four tools.
  for (const char* tool : {"read_entity", "world_history", "read_console", "capture_frame"}) {
    call(tool, R"({"entity":"hero","field":"x","step":-3})");
  }
  EXPECT_EQ(session.shownFrame, 120);
  EXPECT_EQ(session.pickedEntity, game::keyOf(TvEntityId{1, 1}));
  EXPECT_EQ(session.state, state);
  EXPECT_EQ(session.frame, 400u);
}

TEST_F(McpTimeTravel, ReadConsoleFiltersAndCountsTheLines) {
  put("main.py", "ticks = [0]\ndef update():\n    ticks[0] += 1\n    print(ticks[0])\n");
  ASSERT_FALSE(call("run", R"({"frames":600})").isError);
  // An unknown level is no error and filters nothing. All 600 printed lines match, and the answer
  // carries 500 of them.
  Answer answer = call("read_console", R"({"level":"loud"})");
  ASSERT_FALSE(answer.isError) << answer.text.substr(0, 300);
  EXPECT_EQ(answer.json.num("shown", 0), 500);
  EXPECT_EQ(answer.json.num("matched", 0), 600);
  EXPECT_EQ(answer.str("state"), "stopped");
  EXPECT_FALSE(answer.has("runs"));
  answer = call("read_console", R"({"since_frame":590})");
  // The start is included, so frames 590 to 600 give 11 lines. Nothing was cut off, so the answer
  // has no "shown" count.
  EXPECT_EQ(answer.json.get("lines")->elements.size(), 11u) << answer.text.substr(0, 300);
  EXPECT_FALSE(answer.has("shown"));
  EXPECT_EQ(call("read_console", R"({"level":"problem"})").member("lines"), "[]");
  EXPECT_EQ(call("read_console", R"({"run":4})").text, R"({"refused":"run 4 isn't kept: runs 1 to 1 are"})");
}

TEST_F(McpTimeTravel, PicturesAreScaledToTheirBudget) {
  struct SizeCase {
    int width;
    int height;
    int scale;
    const char* drawn;
  };
  // Scale 0 lets the server choose: it doubles up to 960x720, so a scene one pixel wider than 480
  // stays at its own size. An asked scale is lowered to a whole multiple that fits: 640x480 at 3
  // would be 1920x1440 and is drawn at 2, 1024x768 at 4 is drawn at 1, while 320x180 gets its full
  // 4.
  const SizeCase cases[] = {
      {320, 180, 0, "640x360"},  {480, 360, 0, "960x720"},  {481, 360, 0, "481x360"},
      {640, 480, 3, "1280x960"}, {1024, 768, 4, "1024x768"}, {320, 180, 4, "1280x720"},
  };
  server.rendererHook = flatHook();
  for (const SizeCase& c : cases) {
    // The scene size has to be in the settings before the run, as the picture is drawn from that
    // run's frames.
    put("settings.tavloproj", R"({"sceneSize":{"width":)" + std::to_string(c.width) + R"(,"height":)" +
                                  std::to_string(c.height) + "}}");
    ASSERT_FALSE(call("run", R"({"frames":2})").isError);
    const Answer answer = call("capture_frame", R"({"scale":)" + std::to_string(c.scale) + "}");
    const sound::Json* picture = answer.json.get("picture");
    ASSERT_NE(picture, nullptr) << answer.text;
    EXPECT_EQ(std::to_string(int(picture->num("width", 0))) + "x" + std::to_string(int(picture->num("height", 0))),
              c.drawn)
        << c.width << "x" << c.height << " at " << c.scale;
  }
  std::vector<uint32_t> pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  std::string why;
  // Asks the server directly, past the tools' own frame checks; the reason comes back in why.
  EXPECT_FALSE(server.picture(*server.lastRun, 12000, 0, pixels, width, height, why));
  EXPECT_EQ(why, "frame 12000 isn't kept");
  server.rendererHook = failingHook();
  // For capture_frame the picture is the whole answer, so its failure is a refusal. read_world
  // still has a world to give and puts the reason where the picture would be.
  EXPECT_EQ(call("capture_frame").text, R"({"refused":"the picture couldn't be drawn"})");
  EXPECT_EQ(call("read_world", R"({"image":true})").str("picture"), "the picture couldn't be drawn");
  server.rendererHook = nullptr;
  EXPECT_EQ(call("capture_frame").str("refused"), "this Tavlo draws no pictures here: read the world instead");
}

TEST_F(McpTimeTravel, TheSecondPictureOfAResultIsItsSecondImageItem) {
  server.rendererHook = flatHook();
  ASSERT_FALSE(call("run", R"({"frames":3})").isError);
  ASSERT_FALSE(call("run", R"({"frames":3})").isError);
  // Goes through the full request, because the test is about the items of the finished reply, not
  // just the tool's answer.
  const std::string reply = server.handle(
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"compare","arguments":{"image":true}}})");
  sound::Json parsed;
  ASSERT_TRUE(sound::parseJson(reply.data(), reply.size(), parsed));
  const sound::Json& result = *parsed.get("result");
  const sound::Json* content = result.get("content");
  ASSERT_EQ(content->elements.size(), 3u);
  EXPECT_EQ(content->elements[2].str("type", ""), "image");
  EXPECT_EQ(content->elements[2].str("mimeType", ""), "image/png");
  const sound::Json* pictures = result.get("structuredContent")->get("pictures");
  ASSERT_EQ(pictures->elements.size(), 2u);
  // Image 2 is the second image item, yet it stands at index 2 of three content items counted from
  // zero. The number counts images only, so a client can't use it as a plain index.
  EXPECT_EQ(sound::jsonWrite(pictures->elements[1]),
            R"({"frame":3,"source":"run","width":640,"height":360,"image":2})");
  // The reply takes the images with it; any left behind would shift the numbers of the next
  // answer.
  EXPECT_TRUE(server.images.empty());
}

TEST(McpGameJson, EntitiesAreFoundByNameBeforeIdAndLowestIndexFirst) {
  World world;
  const TvEntityId first = world.spawn(0);
  const TvEntityId second = world.spawn(0);
  const TvEntityId third = world.spawn(0);
  world.names[second] = "enemy";
  world.names[third] = "enemy";
  TvEntityId found{};
  // Two entities share the name, and the one spawned earlier has to win so that repeated reads
  // find the same one.
  ASSERT_TRUE(findEntity(world, "enemy", found));
  EXPECT_EQ(found, second);
  // No entity bears this text as a name, so it is read as an id, which is the way to reach the
  // second "enemy".
  ASSERT_TRUE(findEntity(world, entityId(third), found));
  EXPECT_EQ(found, third);
  EXPECT_EQ(entityId(TvEntityId{7, 2}), "7:2");
  EXPECT_FALSE(findEntity(world, "0:0", found));
  EXPECT_EQ(aliveIn(world), (std::vector<TvEntityId>{first, second, third}));
  // Only ASCII letters are lowered. The last two bytes are one UTF-8 capital letter outside ASCII
  // and must come through unchanged.
  EXPECT_EQ(lowerCase("Body.X\xC3\x89"), "body.x\xC3\x89");
}

}  // namespace
}  // namespace tvu::mcp::test
