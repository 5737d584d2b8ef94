// The done conditions over a small project: what the person does in the
// editor (runs, pauses, edits, selects, draws) and what the running game shows
// (globals, entity positions, component counts), each observed by the watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/home/guide/tests/guide_fixture.h"
#include "engine/component_store.h"
#include "engine/world.h"

namespace {

using tvu_guide_test::GuideTest;
using tvu_guide_test::removeFile;
using tvu_guide_test::setText;

// The hero moves 40 a tick from x 50; the coin goes at frame 3.
constexpr const char* kGame = R"(SPEED = 2
SCORE = 20


def start():
    world.spawn(name="hero", x=50, y=10)
    world.spawn(name="coin", x=0, y=0)


coin_gone = False


def update():
    global coin_gone
    hero = world.get("hero")
    hero.x = hero.x + 40
    if time.frame >= 3 and not coin_gone:
        world.destroy(world.get("coin"))
        coin_gone = True
)";

class Conditions : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    setText(session, "main.py", kGame);
    setText(session, "hero.png", "picture one");
    attach();
  }
  // A guide of one step a condition, watched from the next frame on.
  void watchFor(const std::vector<std::string>& conditions) {
    std::string json = R"({"title":"Test","steps":[)";
    for (size_t i = 0; i < conditions.size(); ++i) {
      json += std::string(i ? "," : "") + R"({"title":"S)" + std::to_string(i) + R"(","done":")" + conditions[i] +
              "\"}";
    }
    json += "]}";
    ASSERT_TRUE(view.setGuide(json.c_str(), static_cast<uint32_t>(json.size())));
    view.hostGuide = true;  // the project has no "guide.json" to bring the built-in guide back
    frame();
  }
  bool isDone(size_t step) const { return step < view.doneSteps.size() && view.doneSteps[step]; }
  void setMain(const std::string& speed) {
    std::string text = kGame;
    text.replace(text.find("SPEED = 2"), 9, speed);
    setText(session, "main.py", text);
  }
};

TEST_F(Conditions, TheFirstObservationTicksOnlyTheRunsAlreadyMade) {
  run();
  tick();
  tick();
  ASSERT_GT(session.shownWorld()->transforms[session.shownWorld()->getEntityNamed("hero").index].x, 100);
  watchFor({"value:hero.x>100", "edit-run", "run"});
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{false, false, true})) << "the run before the guide counts";
  EXPECT_EQ(view.current, 0u) << "the current step is still open";
  tick();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, false, true}));
  run();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, false, true}));
}

// A value is compared with the one the project was made with (the template's
// copy of the script), so a change made before the guide was opened counts.
TEST_F(Conditions, SetStepsCompareWithTheScriptAsTheProjectWasMade) {
  const struct {
    bool ranBefore;
    bool doneAtOnce;
  } cases[] = {{false, false}, {true, true}};  // in this order: the window's runs only add up
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ranBefore ? "ran before" : "not run yet");
    setText(session, ".origin/main.py.txt", kGame);
    setMain("SPEED = 4");
    if (c.ranBefore) run();
    watchFor({"run", "set:SPEED=4", "pause"});
    EXPECT_EQ(view.doneSteps, (std::vector<bool>{c.doneAtOnce, c.doneAtOnce, false}));
    EXPECT_EQ(view.current, c.doneAtOnce ? 2u : 0u) << "the guide moves on to the first open step";
    run();
    EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, true, false}));
  }
}

TEST_F(Conditions, EditRunWantsAnEditOfThePersonsFilesSinceTheLastRun) {
  watchFor({"edit-run"});
  run();
  EXPECT_FALSE(isDone(0));  // nothing changed since watching began
  setText(session, "storage.json", R"({"best":3})");
  frame();
  run();
  EXPECT_FALSE(isDone(0));  // what the game stores is no edit
  setMain("SPEED = 5");
  frame();
  EXPECT_FALSE(isDone(0));  // an edit waits for the run
  run();
  EXPECT_TRUE(isDone(0));
}

TEST_F(Conditions, SetComparesTheAssignedTextAtTheNextRun) {
  const struct {
    const char* condition;
    const char* file;
    const char* edit;
    bool done;
  } cases[] = {
      {"set:SPEED=4", "main.py", "SPEED = 3", false},
      {"set:SPEED=4", "main.py", "SPEED = 4", true},
      {"set:SPEED=4", "main.py", "SPEED=4", true},
      {"set:SPEED>=4", "main.py", "SPEED = 4.5", true},
      {"set:SPEED!=2", "main.py", "SPEED = 2.0", false},
      {"set:SPEED = 4", "main.py", "SPEED = 4", false},  // the name has a space at its end
      {"set:SPEED", "main.py", "SPEED = 2 * 2", true},   // any change without an operator
      {"set:SPEED", "main.py", "SPEED = 2  # two", false},
      {"set:player.SPEED", "player.py", "SPEED = 2.5", true},
      {"set:player.SPEED", "main.py", "SPEED = 7", false},
      {"set:SPEED=4", "main.py", "SPEED = 4 +", false},  // a script that does not parse
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.condition) + " after " + c.edit + " in " + c.file);
    setMain("SPEED = 2");
    setText(session, "player.py", "SPEED = 2\n");
    watchFor({c.condition});
    if (std::string(c.file) == "main.py") {
      setMain(c.edit);
    } else {
      setText(session, c.file, std::string(c.edit) + "\n");
    }
    frame();
    EXPECT_FALSE(isDone(0));  // only a run tests it
    session.stop();
    project.setRunState(tvu::kRunStopped);
    project.setRunState(tvu::kRunRunning);
    frame();
    EXPECT_EQ(isDone(0), c.done);
  }
}

TEST_F(Conditions, ValueReadsTheRunningGameAndNeverThePausedOne) {
  setText(session, "player.py", "lives = 3\n");
  run();
  // The coin carries a script component Coin, as a declared component would give it.
  World& live = session.engine->world;
  TvComponentRecord& coin = live.components[tvComponentKey("Coin")];
  coin.schema.name = "Coin";
  coin.storage.set_marker(live.getEntityNamed("coin"), true);
  watchFor({"value:count(Coin)<1", "value:hero.x>100", "value:SCORE>10", "value:main.SCORE>=20",
            "value:player.lives=3", "value:hero.z>0", "value:ghost.x>0", "value:count(Ghost)<1"});
  EXPECT_EQ(view.doneSteps, std::vector<bool>(8, false));
  tick();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{false, false, false, true, true, false, false, true}));
  // The coin goes at frame 3; the game is paused before the guide looks.
  for (int i = 0; i < 3; ++i) session.advance();
  ASSERT_EQ(session.shownWorld()->getEntityNamed("coin").index, 0u);
  pause();
  EXPECT_FALSE(isDone(0));
  EXPECT_FALSE(isDone(1));
  session.setPaused(false);
  project.setRunState(tvu::kRunRunning);
  tick();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, true, false, true, true, false, false, true}));
}

TEST_F(Conditions, AModuleOfTheNameIsReadBeforeAnEntityOfIt) {
  setText(session, "hero.py", "x = 5\n");
  watchFor({"value:hero.x>100"});
  run();
  tick();
  tick();
  EXPECT_FALSE(isDone(0));
}

TEST_F(Conditions, OpenTicksWhenTheFileIsSelectedAndNotWhenItStaysSelected) {
  watchFor({"open:main", "open:hero.png", "open:main.py"});
  select("hero.png");
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{false, true, false}));
  select("main.py");
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, true, true}));
  watchFor({"open:main"});
  select("main.py");
  frame();
  EXPECT_FALSE(isDone(0));
}

TEST_F(Conditions, DrewTicksOnAChangeOfAPictureThatWasThereWhenWatchingBegan) {
  watchFor({"drew:hero.png", "drew:new.png"});
  setText(session, "new.png", "picture two");
  frame();
  setText(session, "new.png", "picture three");
  frame();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{false, false}));
  setText(session, "hero.png", "picture One");
  frame();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, false}));
  removeFile(session, "hero.png");
  frame();
  EXPECT_TRUE(isDone(0));
}

TEST_F(Conditions, PauseTicksOnlyWhenARunningGameIsPausedAndUnknownConditionsNever) {
  watchFor({"pause", "Run", "run:", ""});
  pause();  // a stopped game
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{false, false, false, false}));
  run();
  pause();
  EXPECT_EQ(view.doneSteps, (std::vector<bool>{true, false, false, false}));
}

TEST_F(Conditions, FramesAreWantedOnlyWhileSomethingWatchedMoves) {
  watchFor({"value:hero.x>1000", "run"});
  EXPECT_FALSE(view.wantsFrame());
  project.setRunState(tvu::kRunRunning);
  EXPECT_TRUE(view.wantsFrame());
  run();
  EXPECT_FALSE(view.wantsFrame());
  session.advance();
  EXPECT_TRUE(view.wantsFrame());  // a "value:" step is open and the frame moved
  frame();
  EXPECT_FALSE(view.wantsFrame());
  setText(session, "notes.txt", "x");
  EXPECT_TRUE(view.wantsFrame());
}

}  // namespace
