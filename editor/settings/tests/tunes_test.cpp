// The tunes read from a project's scripts, their script text, the writes as one
// undo step each, a mechanic's automatic hooks and the live drag on a running game.
#include "editor/settings/tunes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "editor/project/game_session.h"
#include "editor/project/project_services.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::mechanics {
namespace {

// Covers tunes from script text to the running game: reading them, turning values into text,
// writing them to files and dragging them live. The first tests need no project. TuneProject adds
// a pack library, a settings file and scripts, and TuneDragTest also starts the game on a main
// script of its own. The tests compare whole file texts and count undo steps, so a write that
// touches more than the value, or splits into two steps, shows up.
void setText(game::Session& s, std::string_view name, std::string_view text) {
  s.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string textOf(const game::Session& s, std::string_view name) {
  const std::vector<uint8_t>* b = s.file(name);
  return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

TEST(Tunes, OnlyTopLevelSingleNameSettingsAreTunes) {
  const std::vector<Tune> one = tunes("SPEED: tune(1, 6) = 2");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, "SPEED");
  EXPECT_EQ(one[0].kind, kTuneNumber);
  EXPECT_EQ(one[0].min, 1);
  EXPECT_EQ(one[0].max, 6);
  // No step is named in the source, so it is 1.
  EXPECT_EQ(one[0].step, 1);
  EXPECT_EQ(one[0].value, 2);
  // "SPEED: tune(1, 6) = " is 20 characters long, so the value starts at offset 20.
  EXPECT_EQ(one[0].start, 20u);
  EXPECT_EQ(one[0].length, 1u);

  const std::string source = "ON: tune() = True  # Sound on\nSIZE: tune(-2, 6, step=0.5) = -1.5\n";
  const std::vector<Tune> labelled = tunes(source);
  ASSERT_EQ(labelled.size(), 2u);
  EXPECT_EQ(labelled[0].kind, kTuneSwitch);
  EXPECT_EQ(labelled[0].value, 1);
  EXPECT_EQ(labelled[0].label, "Sound on");
  // The span takes in the minus sign, so replacing it cannot leave a stray "-" in front of a new
  // value.
  EXPECT_EQ(source.substr(labelled[1].start, labelled[1].length), "-1.5");

  // No tunes come from a setting inside a function, one behind another assignment, a script with a
  // syntax error further down, or a range with its ends swapped.
  for (const char* none : {"def f():\n    SPEED: tune(1, 6) = 2\n", "A = SPEED: tune(1, 6) = 2\n",
                           "SPEED: tune(1, 6) = 2\ndef (\n", "SPEED: tune(6, 1) = 2\n"}) {
    EXPECT_TRUE(tunes(none).empty()) << none;
  }
}

TEST(Tunes, ValuesAreClampedSteppedAndWritten) {
  const Tune whole{"A", "", kTuneNumber, 1, 6, 1, 2, 0, 0};
  const Tune half{"B", "", kTuneNumber, 0.5, 6, 0.5, 2, 0, 0};
  const Tune tenth{"C", "", kTuneNumber, 0, 1, 0.1, 0.5, 0, 0};
  const Tune sw{"D", "", kTuneSwitch, 0, 1, 1, 1, 0, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const Tune* tune;
    double in;
    double clamped;
    const char* text;
  } cases[] = {
      {&whole, 7, 6, "6"},        {&whole, -5, 1, "1"},       {&whole, 3.4, 3, "3"},
      {&half, 2.26, 2.5, "2.5"},  {&half, 2, 2, "2.0"},       {&tenth, 0.1 + 0.2, 0.3, "0.3"},
      {&sw, 0.3, 1, "True"},      {&sw, 0, 0, "False"},       {&whole, nan, 2, "2"},
      {&half, INFINITY, 2, "2.0"},
  };
  for (const Case& c : cases) {
    // Steps are counted from the lower end. For 2.26 with a range from 0.5 in steps of 0.5, 1.76 /
    // 0.5 is 3.52, which rounds to 4 steps and gives 2.5. NaN and infinity fall back to the tune's
    // own value, 2.
    const double v = clampValue(*c.tune, c.in);
    EXPECT_DOUBLE_EQ(v, c.clamped) << c.tune->name << " " << c.in;
    // The step decides the form of a whole value: 2 is written "2" with step 1 and "2.0" with step
    // 0.5.
    EXPECT_EQ(literal(*c.tune, v), c.text) << c.tune->name << " " << c.in;
  }
  EXPECT_EQ(literal(whole, 2), "2");
  EXPECT_EQ(literal(tenth, 0.1 + 0.2), "0.3");
  // A range whose width is no number never gives a NaN to write.
  const Tune endless{"E", "", kTuneNumber, -INFINITY, INFINITY, 1, 3, 0, 0};
  // Here minus infinity plus infinity steps gives NaN, so the tune's own value 3 comes back.
  EXPECT_EQ(clampValue(endless, 5), 3);
}

// Three cases: "jump" with a late hook and no "auto", "dash" with "auto" off, and "gone", whose
// script the fixture does not store.
constexpr const char* kSettings =
    R"({"mechanics": [{"id": "jump", "module": "double_jump", "hooks": {"update": "late"}},
                      {"id": "dash", "module": "dash", "auto": false},
                      {"id": "gone", "module": "gone"}]})";
constexpr const char* kMain =
    "SPEED: tune(1, 6) = 2  # Run speed\n"
    "SIZE: tune(0.5, 6, step=0.5) = 1.5\n"
    "def update():\n"
    "    pass\n";

class TuneProject : public packs::testing::PackLibrary {
 protected:
  void SetUp() override {
    PackLibrary::SetUp();
    saved_ = projectServices();
    settings::registerSettingsEdits();
    // The defaults 4 and 0.5 differ from the 7 and 1 in the project's script, so a reset has
    // something to change.
    ASSERT_TRUE(packs::testing::addPack(
        R"({"kind": "mechanic", "id": "jump", "title": "Double jump", "module": "double_jump",
            "interface": {"settings": [{"name": "HEIGHT", "default": 4}, {"name": "FLOAT", "default": 0.5}]}})"));
    setText(session, "settings.tavloproj", kSettings);
    setText(session, "main.py", kMain);
    setText(session, "double_jump.py", "HEIGHT: tune(1, 9) = 7\nFLOAT: tune(0, 1, step=0.25) = 1\n");
    setText(session, "dash.py", "def update():\n    pass\n");
    // This name sorts before "main.py", which shows that the main script is put first on purpose
    // and not by the alphabet.
    setText(session, "aaa.py", "X: tune(0, 3) = 1\n");
    setText(session, "plain.py", "Y = 3\n");
  }
  // Undone in the reverse order of SetUp(): the services first, then the library.
  void TearDown() override {
    setProjectServices(saved_);
    PackLibrary::TearDown();
  }

  ProjectServices saved_{};
  game::Session session;
};

TEST_F(TuneProject, GroupsMechanicsThenTheOwnScriptsWithTunesMainFirst) {
  const std::vector<TuneGroup> groups = tuneGroups(session, true);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].id, "jump");
  EXPECT_EQ(groups[0].title, "Double jump");
  EXPECT_EQ(groups[0].file, "double_jump.py");
  EXPECT_EQ(groups[0].update, "late");
  EXPECT_TRUE(groups[0].automatic);
  EXPECT_EQ(groups[0].tunes.size(), 2u);
  EXPECT_EQ(groups[1].id, "dash");
  EXPECT_EQ(groups[1].title, "dash");  // not in the library
  EXPECT_FALSE(groups[1].automatic);
  EXPECT_TRUE(groups[1].tunes.empty());  // a mechanic is listed without tunes
  EXPECT_EQ(groups[2].file, "main.py");
  EXPECT_TRUE(groups[2].automatic);
  EXPECT_EQ(groups[2].tunes.size(), 2u);
  EXPECT_EQ(groups[3].file, "aaa.py");  // "plain.py" has no tunes; "gone.py" is missing
  // Without the own scripts, "jump" and "dash" remain; "gone" is left out in both lists.
  EXPECT_EQ(tuneGroups(session, false).size(), 2u);
  EXPECT_EQ(callLine(groups[1]), "dash.update()");
}

TEST_F(TuneProject, WritesChangeOnlyValuesAsOneStepEach) {
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  ASSERT_TRUE(setTune(session, "main.py", "SPEED", 5));
  // 3.26 lies 5.52 steps of 0.5 above 0.5, so it rounds to 6 steps and is written as 3.5.
  ASSERT_TRUE(setTune(session, "main.py", "SIZE", 3.26));
  EXPECT_EQ(textOf(session, "main.py"),
            "SPEED: tune(1, 6) = 5  # Run speed\nSIZE: tune(0.5, 6, step=0.5) = 3.5\ndef update():\n    pass\n");
  const size_t steps = files.undoSteps.size();
  EXPECT_FALSE(setTune(session, "main.py", "SPEED", 5)) << "the value it holds";
  EXPECT_FALSE(setTune(session, "main.py", "NOPE", 3));
  EXPECT_FALSE(setTune(session, "missing.py", "SPEED", 3));
  // A NaN is skipped before any clamping, so it does not even write the old value again.
  EXPECT_FALSE(setTunes(session, "main.py", {{"SPEED", std::nan("")}}));
  EXPECT_EQ(files.undoSteps.size(), steps);
  // Two writes need two undos, after which the text is the same to the last character, the comment
  // after the value included.
  ASSERT_TRUE(files.undo());
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(textOf(session, "main.py"), kMain);

  // Both settings change in one commit, so the single undo below restores both.
  ASSERT_TRUE(resetAll(session, "jump"));
  EXPECT_EQ(textOf(session, "double_jump.py"), "HEIGHT: tune(1, 9) = 4\nFLOAT: tune(0, 1, step=0.25) = 0.5\n");
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(textOf(session, "double_jump.py"), "HEIGHT: tune(1, 9) = 7\nFLOAT: tune(0, 1, step=0.25) = 1\n");
  EXPECT_FALSE(resetAll(session, "dash")) << "not in the library";
}

TEST_F(TuneProject, ATuneWriteAloneIsNoChangeOfTheCode) {
  session.run(0);
  // The game must have reached the running state before the scripts can be compared with those it
  // started with.
  session.tick(0);
  ASSERT_EQ(session.state, game::kRunning);
  ASSERT_FALSE(session.codeChanged());
  ASSERT_TRUE(setTune(session, "main.py", "SPEED", 4));
  // The write moves the session's script hash along, so a new tune value does not ask for a
  // restart.
  EXPECT_FALSE(session.codeChanged());
  setText(session, "aaa.py", "X: tune(0, 3) = 1\nZ = 2\n");
  ASSERT_TRUE(session.codeChanged());
  ASSERT_TRUE(setTune(session, "main.py", "SPEED", 3));
  // "Z = 2" was a real change. A later tune write must not move the hash over it and hide it.
  EXPECT_TRUE(session.codeChanged());
  session.stop();
}

TEST_F(TuneProject, AutomaticHooksSwitchInPlace) {
  EXPECT_FALSE(setAutomatic(session, "jump", true)) << "already automatic";
  EXPECT_FALSE(setAutomatic(session, "nope", false));
  ASSERT_TRUE(setAutomatic(session, "jump", false));
  settings::ProjectSettingsDoc doc = projectSettings(session);
  ASSERT_EQ(doc.mechanics.size(), 3u);
  EXPECT_EQ(doc.mechanics[0].id, "jump");
  const sound::Json* automatic = doc.mechanics[0].json.get("auto");
  ASSERT_NE(automatic, nullptr);
  EXPECT_EQ(automatic->type, JsonType::Boolean);
  EXPECT_EQ(automatic->boolean, 0);
  // Only "auto" is touched; the other keys of the entry, here "hooks", come through.
  EXPECT_NE(doc.mechanics[0].json.get("hooks"), nullptr);
  EXPECT_FALSE(tuneGroups(session, false)[0].automatic);
  // The step takes the entry out and puts its copy, "auto" last, back in its place.
  const FileStep& step = session.projectFiles().undoSteps.back();
  ASSERT_EQ(step.size(), 2u);
  settings::Op insertion;
  ASSERT_TRUE(settings::decodeOp(std::string(step[1].bytes.begin(), step[1].bytes.end()), &insertion));
  EXPECT_EQ(insertion.kind, settings::OpKind::insertMechanic);
  EXPECT_EQ(insertion.index, 0);
  EXPECT_TRUE(insertion.after.ends_with(R"(,"auto":false})")) << insertion.after;

  ASSERT_TRUE(setAutomatic(session, "dash", true));
  doc = projectSettings(session);
  EXPECT_EQ(doc.mechanics[1].id, "dash");
  // Switching on removes the key and does not write true, since a missing "auto" already means on.
  EXPECT_EQ(doc.mechanics[1].json.get("auto"), nullptr);
  ASSERT_TRUE(session.projectFiles().undo());
  // One undo reverts both the removal and the insertion; undoing half would leave the project
  // without "dash".
  EXPECT_EQ(projectSettings(session).mechanics[1].json.get("auto")->boolean, 0) << "one step";
}

class TuneDragTest : public TuneProject {
 protected:
  void SetUp() override {
    TuneProject::SetUp();
    // Stored before the run, so the game starts with these values. The range reaches 9, which
    // leaves room for the values the drags send.
    setText(session, "main.py", "SPEED: tune(1, 9) = 2\nON: tune() = True\ndef update():\n    pass\n");
    session.run(0);
    session.tick(0);
    ASSERT_EQ(session.state, game::kRunning);
    groups = tuneGroups(session, true);
    // The two mechanics come first, so index 2 is the main script the drags use.
    ASSERT_EQ(groups[2].module, "main");
  }
  void TearDown() override {
    session.stop();
    TuneProject::TearDown();
  }
  double live(const char* name = "main.SPEED") {
    // Neither setting can hold -1, so a failed read does not pass for a real value.
    double v = -1;
    EXPECT_TRUE(session.globalNumber(name, &v));
    return v;
  }
  std::vector<TuneGroup> groups;
};

TEST_F(TuneDragTest, MovesReachTheGameAtMostEveryTwentiethSecond) {
  const size_t steps = session.projectFiles().undoSteps.size();
  TuneDrag drag;
  drag.begin(groups[2], groups[2].tunes[0]);
  const double times[] = {1.0, 1.01, 1.02, 1.03, 1.04};
  // The value 3 goes out at 1.0. The next four moves come within 0.04 seconds of it and are held
  // back.
  for (int i = 0; i < 5; ++i) drag.move(&session, 3 + i, times[i]);
  EXPECT_EQ(live(), 3) << "one value sent";
  // 0.06 seconds have passed since the last value sent, more than the 0.05 needed.
  drag.move(&session, 8, 1.06);
  EXPECT_EQ(live(), 8);
  EXPECT_EQ(textOf(session, "main.py").substr(0, 21), "SPEED: tune(1, 9) = 2") << "no write while dragging";
  drag.move(&session, 6, 1.07);
  // The 6 came 0.01 seconds after the 8 and was held back, so it is end() that sends it and writes
  // it.
  EXPECT_TRUE(drag.end(&session, true));
  EXPECT_FALSE(drag.active());
  EXPECT_EQ(live(), 6) << "the final value is sent";
  EXPECT_EQ(textOf(session, "main.py").substr(0, 21), "SPEED: tune(1, 9) = 6");
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps + 1);
  EXPECT_FALSE(drag.end(&session, true)) << "no drag";
}

TEST_F(TuneDragTest, ACancelledDragSendsTheStartBackAndWritesNothing) {
  const std::string before = textOf(session, "main.py");
  TuneDrag drag;
  drag.begin(groups[2], groups[2].tunes[1]);
  drag.move(&session, 0, 1);
  EXPECT_EQ(live("main.ON"), 0);
  // The result tells whether the file was written, so false is right for a cancelled drag.
  EXPECT_FALSE(drag.end(&session, false));
  EXPECT_EQ(live("main.ON"), 1);
  EXPECT_EQ(textOf(session, "main.py"), before);
}

TEST_F(TuneDragTest, WhilePausedOnlyTheFileChanges) {
  session.setPaused(true);
  TuneDrag drag;
  drag.begin(groups[2], groups[2].tunes[0]);
  drag.move(&session, 5, 1);
  drag.move(&session, 7, 2);
  EXPECT_TRUE(drag.end(&session, true));
  // A paused game gets neither the moves nor the final value, and the file still takes the last
  // one.
  EXPECT_EQ(live(), 2);
  EXPECT_EQ(textOf(session, "main.py").substr(0, 21), "SPEED: tune(1, 9) = 7");
}

}  // namespace
}  // namespace tvu::mechanics
