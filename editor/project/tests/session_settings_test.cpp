// What a run reads from the settings (by the exported player's rules), which
// mechanics count as unchanged, and live tuning of a running game.
#include <gtest/gtest.h>

#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::game::Session;
using tvu_project_test::setText;

// The first two sizes are accepted and the last three are refused. A refusal replaces both numbers
// together: in the 63 by 100 case the height alone would pass, yet the result is 320 by 180. The
// width of twenty nines is larger than a 64-bit integer can hold, so an overflowing number has to
// count as refused rather than wrap into the range.
TEST(SessionSettings, TheSceneSizeIsTakenOnlyInsideItsLimits) {
  const struct {
    const char* size;
    uint32_t width, height;
  } cases[] = {
      {R"({"width": 64, "height": 64})", 64, 64},
      {R"({"width": 1920, "height": 1080})", 1920, 1080},
      {R"({"width": 63, "height": 100})", 320, 180},
      {R"({"width": 640, "height": 1081})", 320, 180},
      {R"({"width": 99999999999999999999, "height": 100})", 320, 180},
  };
  for (const auto& c : cases) {
    Session session;
    setText(session, "settings.tavloproj", std::string(R"({"sceneSize": )") + c.size + "}");
    session.readSettings();
    EXPECT_EQ(session.sceneWidth, c.width) << c.size;
    EXPECT_EQ(session.sceneHeight, c.height) << c.size;
  }
}

TEST(SessionSettings, RenderEffectsFollowThePlayersSearch) {
  Session session;
  // The "0,5" also makes the whole text invalid JSON, and the bloom values are still expected. The
  // effects therefore cannot depend on a strict parse of the file.
  setText(session, "settings.tavloproj",
          R"({"render": {"bloom": {"enabled": true, "intensity": 0.8}, "vignette": {"intensity": 0,5}}})");
  session.readSettings();
  const TvRenderFX& fx = session.renderEffects;
  EXPECT_EQ(fx.enabled, 1);
  EXPECT_EQ(fx.bloom.enabled, 1);
  EXPECT_FLOAT_EQ(fx.bloom.intensity, 0.8f);
  EXPECT_EQ(fx.vignette.enabled, 0);
  EXPECT_FLOAT_EQ(fx.vignette.intensity, 0.0f);  // "0,5" reads as 0 in every locale
  // Effects the text never names keep their defaults, which are off with an intensity of 0.5.
  for (const TvRenderEffect* other : {&fx.scanlines, &fx.curvature, &fx.aberration}) {
    EXPECT_EQ(other->enabled, 0);
    EXPECT_FLOAT_EQ(other->intensity, 0.5f);
  }

  // The bloom block's own "enabled" stands before the outer one, so taking the first match in the
  // text would give 1 here. Switching off the whole render block leaves the bloom flag as it was
  // written.
  setText(session, "settings.tavloproj", R"({"render": {"bloom": {"enabled": true}, "enabled": false}})");
  session.readSettings();
  EXPECT_EQ(session.renderEffects.enabled, 0);
  EXPECT_EQ(session.renderEffects.bloom.enabled, 1);

  // A number on the line after its colon keeps the default.
  setText(session, "settings.tavloproj", "{\"render\": {\"bloom\": {\"intensity\":\n 0.9}}}");
  session.readSettings();
  EXPECT_FLOAT_EQ(session.renderEffects.bloom.intensity, 0.5f);

  // The same session is read again, so values from the earlier texts must fall back to the
  // defaults.
  setText(session, "settings.tavloproj", "{}");
  session.readSettings();
  EXPECT_EQ(session.renderEffects, TvRenderFX{});
  EXPECT_EQ(session.settingsText, "{}");
}

TEST(SessionSettings, EveryListedMechanicWithAModuleCountsAsUnchangedUntilTheLibraryCanCompare) {
  Session session;
  // Only an entry with a non-empty module counts. "dash" is listed although its base is empty and
  // no dash.py was set, and "jumper" although its base is too short to be a real SHA-256 digest.
  setText(session, "settings.tavloproj",
          R"({"mechanics": [{"module": "jumper", "id": "jump", "base": "sha256:ab"},)"
          R"( {"module": "", "id": "x"}, {"id": "y"}, {"module": "dash", "base": ""}]})");
  setText(session, "jumper.py", "def hop():\n  pass\n");
  EXPECT_EQ(session.unchangedMechanics(), (std::set<std::string, std::less<>>{"dash", "jumper"}));
  setText(session, "settings.tavloproj", "not json");
  EXPECT_TRUE(session.unchangedMechanics().empty());
}

class SessionTuning : public ::testing::Test {
 protected:
  // The script is only stored here and not run, so each test decides when the game starts.
  void SetUp() override {
    setText(session, "main.py", "SPEED: tune(1, 6) = 2\ndef update():\n  pass\n");
  }
  Session session;
};

TEST_F(SessionTuning, StoppedNothingIsReadOrWrittenAndTheErrorIsLeftAlone) {
  // Both out values start with marks that no call would produce, which shows at the end that a
  // refused call wrote to neither.
  std::string errorOut = "untouched";
  double value = -1;
  EXPECT_FALSE(session.setGlobal("main.SPEED", 3, false, &errorOut));
  EXPECT_FALSE(session.globalNumber("main.SPEED", &value));
  session.run(0);
  session.stop();
  EXPECT_FALSE(session.setGlobal("main.SPEED", 3, false, &errorOut));
  EXPECT_EQ(errorOut, "untouched");
  EXPECT_EQ(value, -1);
}

TEST_F(SessionTuning, NumbersChangeASettingInsideItsLimitsAndARefusalSaysWhy) {
  session.run(0);
  double value = 0;
  ASSERT_TRUE(session.globalNumber("main.SPEED", &value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(session.setGlobal("main.SPEED", 5, false, nullptr));
  ASSERT_TRUE(session.globalNumber("main.SPEED", &value));
  EXPECT_EQ(value, 5);
  // The setting began as the whole number 2, and it still takes a fraction.
  EXPECT_TRUE(session.setGlobal("main.SPEED", 2.5, false, nullptr));
  ASSERT_TRUE(session.globalNumber("main.SPEED", &value));
  EXPECT_EQ(value, 2.5);

  std::string errorOut;
  EXPECT_FALSE(session.setGlobal("main.SPEED", 9, false, &errorOut));
  EXPECT_EQ(errorOut, "this value is outside the setting's tune() limits");
  // Emptied so that the next message cannot be left over from the refusal of 9, which is above the
  // upper limit of 6.
  errorOut.clear();
  // main.update exists but is a function, so the refusal is about the kind of global and not about
  // a missing name.
  EXPECT_FALSE(session.setGlobal("main.update", 1, false, &errorOut));
  EXPECT_EQ(errorOut, "only a tune() setting can be changed while the game runs");
  EXPECT_FALSE(session.globalNumber("main.nothing", &value));
}

}  // namespace
