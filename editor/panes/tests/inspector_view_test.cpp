// The inspector's Entity and Mechanics tabs: the empty state and its tabs, the
// picked entity's fields with their changes, the note in the past, the tunes'
// drags, switches and accessibility steps, and the tab that falls away.
#include <gtest/gtest.h>

#include "editor/panes/inspector_words.h"
#include "editor/panes/tests/inspector_fixture.h"
#include "editor/project/game_session.h"

namespace tvu_panes_test {
namespace {

// Each update adds SPEED to x and leaves y alone, which gives the Entity tab one changed and one
// unchanged field. SPEED has a range and becomes a slider labelled by its trailing comment; GHOST
// is a bare tune() on a truth value and becomes a switch.
constexpr const char* kMover =
    "SPEED: tune(1, 6) = 2  # Run speed\n"
    "GHOST: tune() = False\n"
    "hero = None\n"
    "def start():\n"
    "    global hero\n"
    "    hero = world.spawn(name=\"hero\", x=40, y=30)\n"
    "def update():\n"
    "    hero.x += SPEED\n";

class Inspector : public ::testing::Test, public InspectorStage {
 protected:
  // The game is not started here, so a test can also look at the pane before any run; those that
  // need a running game call start() or pickHero().
  void SetUp() override {
    setText(session, "main.py", kMover);
    open(360, 600);
  }
  // Runs a few frames, pauses and picks the hero.
  void pickHero() {
    start();
    // Several frames are kept so that a test can go back two and still find the hero with a frame
    // before it.
    step(4);
    session.setPaused(true);
    const World* w = session.shownWorld();
    ASSERT_NE(w, nullptr);
    // The pick is held as a key and not as a pointer into the shown world, so it can be followed
    // when another frame is shown.
    session.pick(tvu::game::keyOf(w->getEntityNamed("hero")));
    build();
  }
  // Needs main.py in the session, which SetUp puts there; the result is not checked for null.
  std::string fileText() const {
    const std::vector<uint8_t>* b = session.file("main.py");
    return std::string(b->begin(), b->end());
  }
  // The field row of a name, or null.
  const tvu::Target* field(const char* fieldName) const {
    // The targets are numbered by position and not named after the field, so the name is searched
    // for in pane.fields first.
    for (size_t i = 0; i < pane.fields.size(); ++i) {
      if (pane.fields[i].name == fieldName) return named("inspector.field." + std::to_string(i));
    }
    return nullptr;
  }
};

TEST_F(Inspector, NothingPickedShowsTheHintAndNoTabStripWithoutValuesOrTunes) {
  setText(session, "main.py", "def update():\n    pass\n");
  build();
  EXPECT_EQ(label("inspector.empty"), "Nothing picked");
  EXPECT_EQ(value("inspector.empty"), "Pick an entity in the paused preview or the outliner.");
  EXPECT_EQ(named("inspector.tab.entity"), nullptr);
  // With no strip to make room for, the scrolling content begins right under the bar.
  EXPECT_EQ(pane.scrollTop, pane.barSize);
}

TEST_F(Inspector, FieldsReadTheirValueAndChangeAndAnUnchangedOneIsTertiary) {
  pickHero();
  EXPECT_EQ(label("inspector.name"), "hero");
  const tvu::Target* x = field("x");
  const tvu::Target* y = field("y");
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  const std::string xValue = pane.targets.text(x->value);
  EXPECT_NE(xValue.find(", changed by +2.0"), std::string::npos) << xValue;
  EXPECT_EQ(std::string(pane.targets.text(y->value)), "30.0") << "a change of 0 reads the value alone";
  // The change of 0 is still drawn, in the faint colour, although the value read out for y leaves
  // it away.
  EXPECT_EQ(colourOf("0"), pane.theme->textTertiary);
  EXPECT_EQ(colourOf("+2.0"), pane.theme->accentInk);
  // rfind from position 0 is a test for the prefix; the frame number after it is left open.
  EXPECT_EQ(label("inspector.caption").rfind("Follows the picked entity \u00B7 at frame ", 0), 0u);
  const std::string live = label("inspector.note");
  EXPECT_EQ(live, "Changes since the frame before beside each value.");

  session.showFrame(session.frame - 2);
  build();
  const std::string past = label("inspector.note");
  EXPECT_TRUE(past.ends_with("Read-only in the past.")) << past;
}

TEST(InspectorText, ALongValueIsShortenedInTheMiddleKeepingBothEnds) {
  const tvu::Theme& theme = tvu::storedLightTheme();
  tvu::CommandBuffer b;
  const tvu::kit::Painter p = tvu::kit::painter(b, theme, TVUPlatform{nullptr, nullptr}, tvu::kit::Density::Regular);
  const tvu::kit::Type mono = tvu::kit::type(tvu::kit::TypeRole::Mono, tvu::kit::Density::Regular);
  const std::string text = "start-\u00E9\u00E9\u00E9-" + std::string(200, 'm') + "-the-end";
  const float width = 120;
  const std::string shown = tvu::middleShortened(p, mono, text, width);
  EXPECT_LE(p.measure(mono, shown.c_str()).width, width);
  const size_t dots = shown.find("\u2026");
  ASSERT_NE(dots, std::string::npos);
  EXPECT_TRUE(text.starts_with(shown.substr(0, dots)));
  // The ellipsis takes three bytes in UTF-8, so the kept end starts at dots + 3. What stands on
  // either side must be an exact start and end of the text.
  EXPECT_TRUE(text.ends_with(shown.substr(dots + 3)));
  EXPECT_GT(dots, 3u);
  EXPECT_TRUE(shown.ends_with("end"));
  // A text that fits comes back whole, without an ellipsis.
  EXPECT_EQ(tvu::middleShortened(p, mono, "short", width), "short");
}

TEST_F(Inspector, ASliderDragIsLiveOnEveryMoveAndWritesOnceOnRelease) {
  start();
  build();
  pane.tab = tvu::InspectorView::kTabMechanics;
  // The tab is set directly instead of by a click, so the layout has to be marked or the next
  // build could keep the old tab's targets.
  pane.markLayout();
  build();
  const tvu::Target* slider = named("inspector.tune.main.SPEED");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(label("inspector.tune.main.SPEED"), "Run speed");
  const size_t steps = session.projectFiles().undoSteps.size();
  const float y = (slider->y0 + slider->y1) / 2 - pane.scrollY;
  // The track is inset by 9 points at each end: x0 stands for the lowest value 1 and x1 for the
  // highest 6.
  const float x0 = slider->x0 + 9, x1 = slider->x1 - 9;
  double live = 0;
  pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, x0, y));
  ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
  // The press alone already moves the running game, from 2 to the value under the pointer.
  EXPECT_EQ(live, 1);
  for (float t : {0.5f, 1.0f}) {
    TVUEvent move = pointerEvent(TVU_EVENT_DRAG, x0 + (x1 - x0) * t, y);
    move.time = t;  // moves further apart than the game's 0.05 s
    pane.handleEvent(move);
    build();
    ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
    EXPECT_EQ(live, t == 1.0f ? 6 : 4) << t;  // 1 + 5 × 0.5 rounds to the step
  }
  EXPECT_TRUE(fileText().starts_with("SPEED: tune(1, 6) = 2")) << "nothing written while dragging";
  pane.handleEvent(pointerEvent(TVU_EVENT_RELEASE, x1, y));
  build();
  EXPECT_TRUE(fileText().starts_with("SPEED: tune(1, 6) = 6  # Run speed\n"));
  // The press and both moves together make one undo step, since the file is written on release.
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps + 1);
  EXPECT_EQ(value("inspector.tune.main.SPEED"), "6");

  // A cancelled drag puts the running game back and writes nothing.
  slider = named("inspector.tune.main.SPEED");
  pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, slider->x0 + 9, y));
  ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
  EXPECT_EQ(live, 1);
  pane.handleEvent(pointerEvent(TVU_EVENT_DRAG_OUT, slider->x0 + 9, y));
  ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
  // The game goes back to 6, the value before this press, and not to the 2 the script began with.
  EXPECT_EQ(live, 6);
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps + 1);
}

TEST_F(Inspector, ASwitchTogglesWithOnePressAndStepsMoveByTheStepClamped) {
  start();
  pane.tab = tvu::InspectorView::kTabMechanics;
  pane.markLayout();
  build();
  ASSERT_NE(named("inspector.tune.main.GHOST"), nullptr);
  clickOn("inspector.tune.main.GHOST");
  EXPECT_NE(fileText().find("GHOST: tune() = True\n"), std::string::npos);
  EXPECT_TRUE(named("inspector.tune.main.GHOST")->flags & tvu::kTargetChecked);
  clickOn("inspector.tune.main.GHOST");
  EXPECT_NE(fileText().find("GHOST: tune() = False\n"), std::string::npos);

  pane.accessBuild();
  const uint32_t id = tvu::targetId("inspector.tune.main.SPEED");
  // From 2 the steps give 3, 4, 5 and 6; the fifth would pass the range's upper end and stays at
  // 6.
  const char* expected[] = {"3", "4", "5", "6", "6"};
  for (const char* want : expected) {
    pane.accessDo(id, tvu::kActionIncrement);
    build();
    EXPECT_EQ(value("inspector.tune.main.SPEED"), want);
  }
  pane.accessDo(id, tvu::kActionDecrement);
  build();
  // Shows that the clamped step was not stored as 7, from which a decrement would read 6.
  EXPECT_EQ(value("inspector.tune.main.SPEED"), "5");
  double live = 0;
  ASSERT_TRUE(session.globalNumber("main.SPEED", &live));
  EXPECT_EQ(live, 5);
}

TEST_F(Inspector, WithoutTunesTheMechanicsTabGoesAndFallsBackToEntity) {
  // The game has not been started: the tab appears from the tunes in the script's text alone.
  build();
  ASSERT_NE(named("inspector.tab.mechanics"), nullptr);
  clickOn("inspector.tab.mechanics");
  EXPECT_EQ(pane.tab, tvu::InspectorView::kTabMechanics);
  EXPECT_NE(named("inspector.mechanic.main"), nullptr);
  setText(session, "main.py", "def update():\n    pass\n");
  build();
  // The open tab lost its content with the edit, so the pane moves to Entity by itself, and with
  // nothing picked that tab shows its empty state.
  EXPECT_EQ(pane.tab, tvu::InspectorView::kTabEntity);
  EXPECT_EQ(named("inspector.tab.mechanics"), nullptr);
  EXPECT_NE(named("inspector.empty"), nullptr);
}

}  // namespace
}  // namespace tvu_panes_test
