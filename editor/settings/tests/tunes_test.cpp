// The tunes read from a project's scripts, their script text, the write-back as
// one undo step and the live drag on a running game.
#include "editor/settings/tunes.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/project/game_session.h"
#include "editor/settings/render_effect_names.h"
#include "script/bridge/mechanics.h"

namespace {

using tvu::mechanics::Tune;

void setText(tvu::game::Session& s, std::string_view name, std::string_view text) {
  s.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string textOf(const tvu::game::Session& s, std::string_view name) {
  const std::vector<uint8_t>* b = s.file(name);
  return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

constexpr const char* kSettings =
    "{\"mechanics\": [{\"id\": \"jump\", \"module\": \"double_jump\"}]}";
constexpr const char* kMain =
    "SPEED: tune(1, 6) = 2  # Run speed\n"
    "SIZE: tune(0.5, 6, step=0.5) = 1.5\n"
    "DEBUG: tune() = False\n"
    "def update():\n"
    "    pass\n";

struct Project : ::testing::Test {
  void SetUp() override {
    setText(session, "settings.tavloproj", kSettings);
    setText(session, "main.py", kMain);
    setText(session, "double_jump.py", "HEIGHT: tune(1, 9) = 4\n");
    setText(session, "aaa.py", "X: tune(0, 3) = 1\n");
    setText(session, "plain.py", "Y = 3\n");
  }
  tvu::game::Session session;
};

TEST_F(Project, GroupsMechanicsFirstThenMainThenOtherScriptsWithTunes) {
  const auto groups = tvu::mechanics::tuneGroups(&session, true);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].module, "double_jump");
  EXPECT_EQ(groups[0].title, "Double jump");
  EXPECT_TRUE(groups[0].mechanic);
  EXPECT_EQ(groups[1].file, "main.py");
  EXPECT_EQ(groups[2].file, "aaa.py");
  const auto& main = groups[1].tunes;
  ASSERT_EQ(main.size(), 3u);
  EXPECT_EQ(main[0].label, "Run speed");
  EXPECT_EQ(main[0].value, 2);
  EXPECT_EQ(main[1].step, 0.5);
  EXPECT_FALSE(main[1].whole);
  EXPECT_EQ(main[2].kind, 1);
  EXPECT_EQ(tvu::mechanics::tuneGroups(&session, false).size(), 1u);
  EXPECT_TRUE(tvu::mechanics::tuneGroups(nullptr, true).empty());
}

TEST(TuneText, LiteralAndClamp) {
  Tune whole{"A", "", 0, 1, 6, 1, 2, true};
  Tune half{"B", "", 0, 0.5, 6, 0.5, 1, false};
  Tune tenth{"C", "", 0, 0, 1, 0.1, 0, false};
  Tune sw{"D", "", 1, 0, 1, 1, 0, true};
  struct Case {
    const Tune* tune;
    double in;
    double clamped;
    const char* text;
  } cases[] = {
      {&whole, 3.4, 3, "3"},   {&whole, 99, 6, "6"},    {&whole, -5, 1, "1"},
      {&half, 1.3, 1.5, "1.5"}, {&half, 2.0, 2.0, "2.0"}, {&tenth, 0.3000001, 0.3, "0.3"},
      {&sw, 0.7, 1, "True"},    {&sw, 0, 0, "False"},
  };
  for (const Case& c : cases) {
    const double v = tvu::mechanics::clampValue(*c.tune, c.in);
    EXPECT_DOUBLE_EQ(v, c.clamped) << c.tune->name << " " << c.in;
    EXPECT_EQ(tvu::mechanics::literal(*c.tune, v), c.text) << c.tune->name << " " << c.in;
  }
}

TEST_F(Project, SetTuneRewritesOnlyTheDefaultAsOneUndoStep) {
  const auto groups = tvu::mechanics::tuneGroups(&session, true);
  const Tune& speed = groups[1].tunes[0];
  ASSERT_TRUE(tvu::mechanics::setTune(&session, "main.py", speed, 5));
  EXPECT_EQ(textOf(session, "main.py").substr(0, 36), "SPEED: tune(1, 6) = 5  # Run speed\nS");
  const Tune& size = groups[1].tunes[1];
  ASSERT_TRUE(tvu::mechanics::setTune(&session, "main.py", size, 3.5));
  EXPECT_NE(textOf(session, "main.py").find("SIZE: tune(0.5, 6, step=0.5) = 3.5\n"), std::string::npos);
  ASSERT_TRUE(session.projectFiles().undo());
  ASSERT_TRUE(session.projectFiles().undo());
  EXPECT_EQ(textOf(session, "main.py"), kMain);
  EXPECT_FALSE(tvu::mechanics::setTune(&session, "missing.py", speed, 3));
  Tune unknown = speed;
  unknown.name = "NOPE";
  EXPECT_FALSE(tvu::mechanics::setTune(&session, "main.py", unknown, 3));
}

TEST_F(Project, DragSetsTheGameLiveAndWritesOnceOrRestores) {
  setText(session, "main.py", "SPEED: tune(1, 6) = 2\ndef update():\n    pass\n");
  session.run(0);
  session.tick(0);
  ASSERT_EQ(session.state, tvu::game::kRunning);
  const auto groups = tvu::mechanics::tuneGroups(&session, true);
  ASSERT_EQ(groups[1].module, "main");
  const size_t undoBefore = session.projectFiles().undoSteps.size();
  tvu::mechanics::TuneDrag drag;
  drag.begin(groups[1], groups[1].tunes[0]);
  EXPECT_TRUE(drag.active());
  double live = 0;
  for (double v : {3.0, 4.0, 5.0}) {
    drag.move(&session, v);
    ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
    EXPECT_EQ(live, v);
  }
  EXPECT_EQ(textOf(session, "main.py").substr(0, 21), "SPEED: tune(1, 6) = 2") << "no write while dragging";
  drag.end(&session, true);
  EXPECT_FALSE(drag.active());
  EXPECT_EQ(textOf(session, "main.py").substr(0, 21), "SPEED: tune(1, 6) = 5");
  EXPECT_EQ(session.projectFiles().undoSteps.size(), undoBefore + 1);

  const auto again = tvu::mechanics::tuneGroups(&session, true);
  drag.begin(again[1], again[1].tunes[0]);
  drag.move(&session, 1);
  drag.end(&session, false);
  ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
  EXPECT_EQ(live, 5) << "a cancelled drag restores the value";
  EXPECT_EQ(session.projectFiles().undoSteps.size(), undoBefore + 1);
  session.stop();
}

TEST(MechanicHash, LineEndsAndTrailingBlanksDoNotCount) {
  tavlo_script::ProjectMechanic hop;
  hop.id = "hop";
  hop.module = "double_hop";
  const std::string a = tvu::mechanics::normalisedHash(hop, "X = 1\nY = 2\n");
  EXPECT_EQ(a.size(), 16u);
  EXPECT_EQ(tvu::mechanics::normalisedHash(hop, "X = 1  \r\nY = 2\r\n"), a);
  EXPECT_NE(tvu::mechanics::normalisedHash(hop, "X = 1\nY = 3\n"), a);
  EXPECT_EQ(tvu::mechanics::title(hop), "Double hop");
}

TEST(EffectNames, KeysAndTitlesInEffectOrder) {
  EXPECT_STREQ(tvu::settings::effectKey(0), "bloom");
  EXPECT_STREQ(tvu::settings::effectKey(4), "aberration");
  EXPECT_STREQ(tvu::settings::effectName(1), "Scanlines");
  EXPECT_STREQ(tvu::settings::effectKey(5), "");
  EXPECT_STREQ(tvu::settings::effectName(5), "");
}

}  // namespace
