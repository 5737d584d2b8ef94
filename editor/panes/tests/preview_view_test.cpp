// The preview pane on a real session: its bar and the hosted form, where the
// game picture goes and what the frame tells the host about it, the run
// controls and the window's commands, the error card and the stats line.
#include <gtest/gtest.h>

#include <string>

#include "editor/panes/preview_words.h"
#include "editor/panes/tests/preview_fixture.h"
#include "editor/project/game_session.h"

namespace {

using tvu::PreviewView;
using tvu::Target;
using tvu_panes_test::keyEvent;
using tvu_panes_test::PreviewFixture;
using tvu_panes_test::setText;
namespace prefs = tvu::prefs;

// Drives a preview pane through a real game session and checks what it lays out, draws and tells
// its host. A test changes the session, a preference or the pane, calls build() for a fresh
// layout, then reads named targets, menu rows, card text or frame fields. Clicks land on the
// targets of the last layout, so a build has to follow a change before the next lookup. Scale and
// frame counter live in the preferences, not in the pane, and the menu tests read them back there.
const std::string kThin = "\xE2\x80\x89";
// The middle dot as UTF-8 bytes. Joining it from a constant keeps a hex digit that follows from
// being read into the \x escape.
const std::string kDot = "\xC2\xB7";

class PreviewTest : public PreviewFixture {};

// The ASSERT leaves only this helper: a missing target fails the test without a null read here,
// but the calling test carries on with its next line.
void expectSpan(const Target* t, float x0, float x1, const char* name) {
  ASSERT_NE(t, nullptr) << name;
  EXPECT_FLOAT_EQ(t->x0, x0) << name;
  EXPECT_FLOAT_EQ(t->x1, x1) << name;
}

// Spans are in points from the pane's left edge. The kind button ends at 105 and restart begins 6
// further on at 111; restart and pause are 28 wide with a gap of 2, and 28 high, from 2 to 30 in
// the 32-point bar.
TEST_F(PreviewTest, AStandAlonePaneLaysOutItsBarAfterTheKindButton) {
  expectSpan(named("pane.kind"), 6, 105, "pane.kind");
  expectSpan(named("pane.more"), 668, 696, "pane.more");
  expectSpan(named("preview.restart"), 111, 139, "preview.restart");
  expectSpan(named("preview.pause"), 141, 169, "preview.pause");
  for (const char* name : {"preview.restart", "preview.pause"}) {
    EXPECT_FLOAT_EQ(named(name)->y0, 2) << name;
    EXPECT_FLOAT_EQ(named(name)->y1, 30) << name;
    EXPECT_NE(named(name)->flags & tvu::kTargetDisabled, 0u) << name << " before a run";
  }
  EXPECT_STREQ(pane.accessName(), "Preview");

  // The more menu ends with the pane rows, all disabled.
  clickOn("pane.more");
  // The click only opens the menu; its rows are read from the frame built afterwards.
  const TVUFrame& f = build();
  ASSERT_EQ(f.menu_count, 12u);
  const uint32_t ids[] = {100, 101, 102, 0, 103};
  for (uint32_t i = 0; i < 5; ++i) {
    // Seven rows of the preview come first, so the pane rows take indexes 7 to 11. Id 0 at i == 3
    // is the separator, and index 9 is the row with id 102.
    const TVUMenuItem& row = f.menu_items[7 + i];
    EXPECT_EQ(row.id, ids[i]);
    EXPECT_EQ(row.flags & TVU_MENU_ENABLED, 0);
    EXPECT_EQ((row.flags & TVU_MENU_SEPARATOR) != 0, i == 3);
  }
  EXPECT_STREQ(f.menu_items[9].title, "Change View");
}

TEST_F(PreviewTest, AHostedPaneHasNoBarAndItsTopActivatesNothing) {
  tvu::PreviewView hosted;
  open(hosted, 700, 500, true);
  const TVUFrame* f = hosted.buildFrame(0);
  EXPECT_FLOAT_EQ(hosted.barSize, 0);
  for (uint32_t i = 0; i < hosted.targets.count; ++i) {
    EXPECT_NE(tvu::GamePane::groupOf(hosted.targets.targets[i]), tvu::GamePane::kGroupBar);
  }
  // The generation is compared as well as the state, so that a run started and stopped again by
  // one of the clicks would still show.
  const uint32_t generation = session.generation;
  // These points lie inside the kind, restart, pause and more buttons of a stand-alone bar, at
  // half its height. In a hosted pane they must neither open a menu nor start a run.
  for (float x : {20.0f, 125.0f, 155.0f, 680.0f}) tvu_panes_test::click(hosted, x, 16);
  f = hosted.buildFrame(0);
  EXPECT_EQ(f->menu_serial, 0u);
  EXPECT_EQ(session.state, tvu::game::kStopped);
  EXPECT_EQ(session.generation, generation);
}

TEST_F(PreviewTest, TheGameIsPlacedWholeOrFilledUnderTheBar) {
  ASSERT_TRUE(pane.integerScale());
  // The scene is 320 by 180. Width allows (700 - 16) / 320 = 2.1375 and height (500 - 32 - 18 -
  // 16) / 180 = 2.41; the smaller rounds down to 2, giving 640 by 360, centred at x = 30.
  EXPECT_FLOAT_EQ(pane.gameScale, 2);
  EXPECT_FLOAT_EQ(pane.gameRect[0], 30);
  EXPECT_FLOAT_EQ(pane.gameRect[1], 77);
  EXPECT_FLOAT_EQ(pane.gameRect[2], 670);
  EXPECT_FLOAT_EQ(pane.gameRect[3], 437);

  prefs::set(prefs::kRowPreviewScale, 1);  // fill
  build();
  // Fill keeps the fraction but still takes the smaller of the two ratios, so the picture spans
  // the full 684 points of width and is not cropped in height.
  EXPECT_FLOAT_EQ(pane.gameScale, 2.1375f);
  EXPECT_FLOAT_EQ(pane.gameRect[2] - pane.gameRect[0], 684);
  EXPECT_FLOAT_EQ(pane.gameRect[3] - pane.gameRect[1], 384.75f);
  EXPECT_FLOAT_EQ(pane.gameRect[0], 8);
  // Exact centring would give 257 - 384.75 / 2 = 64.625; the origin is on a whole point while the
  // size stays fractional.
  EXPECT_FLOAT_EQ(pane.gameRect[1], 64);

  // A pane smaller than the scene shrinks it smoothly in both modes.
  for (int32_t scale : {0, 1}) {
    prefs::set(prefs::kRowPreviewScale, scale);
    pane.setSize(200, 100);
    build();
    EXPECT_GT(pane.gameScale, 0);
    EXPECT_LT(pane.gameScale, 1);
    // Bar, stats line and margins leave 34 points of height, so the scale is 34 / 180, about 0.19.
    // Whole scale cannot round down here, since that would give 0.
    EXPECT_FLOAT_EQ(pane.gameScale, (100.0f - 32 - 18 - 16) / 180) << scale;
  }
  // No room at all still leaves a scale to divide by.
  pane.setSize(10, 40);
  build();
  // The height left is 40 - 32 - 18 - 16 = -26, so the lower bound of 0.01 applies instead of a
  // negative scale.
  EXPECT_FLOAT_EQ(pane.gameScale, 0.01f);
}

TEST_F(PreviewTest, TheFrameNamesTheGamePictureOnlyWhileAnEngineShowsItHere) {
  // Builds a new frame on each call, so it checks the state at the moment of the call; `when`
  // tells the calls apart in a failure message.
  auto expectNone = [&](const char* when) {
    const TVUFrame& f = build();
    EXPECT_EQ(f.game_handle, 0u) << when;
    EXPECT_EQ(f.game_generation, 0u) << when;
    EXPECT_EQ(f.game_w, 0) << when;
    EXPECT_EQ(f.game_layer, 0u) << when;
  };
  expectNone("state 0");

  start();
  step(3);
  const TVUFrame& f = build();
  EXPECT_EQ(f.game_handle, session.id);
  EXPECT_EQ(f.game_generation, session.generation);
  EXPECT_FLOAT_EQ(f.game_x, 30);
  EXPECT_FLOAT_EQ(f.game_y, 77);
  EXPECT_FLOAT_EQ(f.game_w, 640);
  EXPECT_FLOAT_EQ(f.game_h, 360);
  // This is an index into the layers: the picture is drawn before layer 2, the overlay, and after
  // layers 0 and 1.
  EXPECT_EQ(f.game_layer, 2u);
  EXPECT_EQ(f.game_flags, 0u);
  // The picture goes between the game area and bar layers and the overlay.
  ASSERT_EQ(f.layer_count, 3u);
  EXPECT_EQ(f.layers[0].id, PreviewView::kLayerGameArea);
  EXPECT_EQ(f.layers[2].id, PreviewView::kLayerOverlay);
  EXPECT_NE(f.layers[2].flags & TVU_LAYER_VOLATILE, 0u);

  // The engine keeps running, but its picture belongs to the other window, so this pane must stop
  // naming it until "Show here" brings it back.
  session.setWindowed(true);
  expectNone("in its own window");
  ASSERT_NE(named("preview.show-here"), nullptr);
  clickOn("preview.show-here");
  EXPECT_EQ(session.windowed, 0);
  EXPECT_EQ(build().game_handle, session.id);

  // Stopped, the engine is kept for its last picture, but none is shown.
  session.stop();
  ASSERT_NE(session.engine, nullptr);
  expectNone("stopped");
}

TEST_F(PreviewTest, RunControlsFollowTheRunState) {
  const char* reason = nullptr;
  // commandState answers 0 for a known command that is disabled now, with the reason in the out
  // parameter, 1 for an enabled one, and 0xFFFFFFFF for a command that is not the pane's. perform
  // returns false for that last kind.
  EXPECT_EQ(pane.commandState("preview.screenshot", &reason), 0u);
  EXPECT_STREQ(reason, "The game isn't running");
  EXPECT_EQ(pane.commandState("preview.view-settings", &reason), 0u);
  EXPECT_EQ(pane.commandState("file.save", &reason), 0xFFFFFFFFu);
  EXPECT_FALSE(pane.perform("file.save"));

  // The state-0 Run button starts the game; Command-R restarts it from any state.
  ASSERT_NE(named("preview.run"), nullptr);
  clickOn("preview.run");
  EXPECT_EQ(session.state, tvu::game::kRunning);
  session.stop();
  build();
  EXPECT_TRUE(pane.handleEvent(keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'r', TVU_MOD_COMMAND)));
  EXPECT_EQ(session.state, tvu::game::kRunning);
  build();
  EXPECT_EQ(named("preview.run"), nullptr);
  EXPECT_EQ(pane.commandState("preview.screenshot", &reason), 1u);
  // One mask tests both flags: during a run the button is neither disabled nor checked.
  EXPECT_EQ(named("preview.pause")->flags & (tvu::kTargetDisabled | tvu::kTargetChecked), 0u);
  EXPECT_STREQ(pane.targets.text(named("preview.pause")->label), "Pause");

  // Paused: Resume, checked, and Debug asks for the debug workspace.
  clickOn("preview.pause");
  EXPECT_EQ(session.state, tvu::game::kPaused);
  build();
  const Target* pause = named("preview.pause");
  EXPECT_STREQ(pane.targets.text(pause->label), "Resume");
  EXPECT_NE(pause->flags & tvu::kTargetChecked, 0u);
  ASSERT_NE(named("preview.debug"), nullptr);
  clickOn("preview.debug");
  const TVUFrame& f = build();
  EXPECT_EQ(f.open_kind, 3u);
  EXPECT_STREQ(f.open_name, "workspace:debug");
  clickOn("preview.pause");
  EXPECT_EQ(session.state, tvu::game::kRunning);

  // The reload pill appears once the scripts changed under the run.
  build();
  EXPECT_EQ(named("preview.reload"), nullptr);
  setText(session, "main.py", tvu_panes_test::gameScript(0) + "# changed\n");
  // Bit 0 of the session flags says that the scripts differ from the ones running. The pill
  // follows this bit, and reloading clears it.
  ASSERT_NE(session.flags() & 1u, 0u);
  build();
  const Target* reload = named("preview.reload");
  ASSERT_NE(reload, nullptr);
  EXPECT_GE(reload->x0, named("preview.pause")->x1 + 8);
  clickOn("preview.reload");
  build();
  EXPECT_EQ(session.flags() & 1u, 0u);
  EXPECT_EQ(named("preview.reload"), nullptr);

  // The screenshot command asks the session for the next picture.
  EXPECT_TRUE(pane.perform("preview.screenshot"));
  // Only the returned request is checked; the scale is an out parameter the call needs.
  uint32_t scale = 0;
  EXPECT_NE(session.captureWanted(&scale), 0u);
  EXPECT_TRUE(pane.shotPending);
  EXPECT_TRUE(pane.perform("preview.view-settings"));
  EXPECT_TRUE(pane.settingsOpen);

  // Command-period stops the game from any state.
  clickOn("preview.pause");
  EXPECT_TRUE(pane.handleEvent(keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, '.', TVU_MOD_COMMAND)));
  EXPECT_EQ(session.state, tvu::game::kStopped);
  build();
  EXPECT_FALSE(pane.settingsOpen);  // nothing left to set
}

TEST_F(PreviewTest, TheMoreMenuFlipsScaleAndCounterAndLaysOutAgain) {
  start();
  build();
  clickOn("pane.more");
  const TVUFrame& f = build();
  ASSERT_EQ(f.menu_count, 12u);
  EXPECT_EQ(f.menu_items[0].flags & TVU_MENU_ENABLED, TVU_MENU_ENABLED);  // View Settings…
  EXPECT_EQ(f.menu_items[4].id, 4u);
  EXPECT_EQ(f.menu_items[4].flags, TVU_MENU_ENABLED | TVU_MENU_CHECKED);  // whole scale
  EXPECT_EQ(f.menu_items[5].flags, TVU_MENU_ENABLED | TVU_MENU_CHECKED);  // counter on

  const float wholeScale = pane.gameScale;
  // The serial ties the choice to the menu that was just built. Choosing the row flips the
  // preference from 0, whole scale, to 1, fill.
  pane.menuSelect(f.menu_serial, PreviewView::kMenuIntegerScale);
  EXPECT_EQ(prefs::value(prefs::kRowPreviewScale), 1);
  build();
  EXPECT_NE(pane.gameScale, wholeScale);
  ASSERT_NE(named("preview.stats"), nullptr);

  clickOn("pane.more");
  // The menu was opened anew, so its serial is taken from a fresh build and not from the earlier
  // frame.
  pane.menuSelect(build().menu_serial, PreviewView::kMenuFrameCounter);
  EXPECT_FALSE(prefs::on(prefs::kRowFrameCounter));
  build();
  EXPECT_EQ(named("preview.stats"), nullptr);
  // With the counter off the stats line gives up its height as well as its target, leaving that
  // room to the picture.
  EXPECT_FLOAT_EQ(pane.statsHeight(), 0);

  clickOn("pane.more");
  pane.menuSelect(build().menu_serial, PreviewView::kMenuIntegerScale);
  EXPECT_EQ(prefs::value(prefs::kRowPreviewScale), 0);

  // "Open in Window" asks the host for the game's window where the platform has one.
  clickOn("pane.more");
  const TVUFrame& menu = build();
  EXPECT_EQ(menu.menu_items[2].flags, TVU_MENU_ENABLED);
  pane.menuSelect(menu.menu_serial, PreviewView::kMenuOpenWindow);
  const TVUFrame& opened = build();
  EXPECT_EQ(opened.open_kind, 11u);
  EXPECT_STREQ(opened.open_name, "game");
  pane.setHostPlatform(2);  // the iPad plays the game in its pane only
  clickOn("pane.more");
  EXPECT_EQ(build().menu_items[2].flags & TVU_MENU_ENABLED, 0);
}

TEST_F(PreviewTest, TheErrorCardNamesTheFrameAndLineAndStaysClosedForThatFrame) {
  failAt(90);
  ASSERT_EQ(session.error.frame, 90u);
  build();
  ASSERT_TRUE(pane.cardShown());
  ASSERT_NE(named("preview.error"), nullptr);
  EXPECT_EQ(pane.card.headline, "The game stopped at frame 90");
  const std::string line = std::to_string(session.error.line);
  // The line number comes from the session, so the test does not depend on where the failing
  // statement stands in the fixture's script.
  EXPECT_EQ(pane.card.location, "main " + kDot + " line " + line + " " + kDot + " in update()");
  EXPECT_GT(session.error.line, 0u);
  const Target* card = named("preview.error");
  const Target* close = named("preview.error.close");
  // The card is 360 points wide; its close button sits 8 points in from the top right corner, and
  // the goto button ends 16 above the bottom edge.
  EXPECT_FLOAT_EQ(card->x1 - card->x0, 360);
  EXPECT_FLOAT_EQ(close->x1, card->x1 - 8);
  EXPECT_FLOAT_EQ(close->y0, card->y0 + 8);
  EXPECT_FLOAT_EQ(named("preview.error.goto")->y1, card->y1 - 16);

  clickOn("preview.error.goto");
  const TVUFrame& f = build();
  EXPECT_NE(f.goto_serial, 0u);
  EXPECT_STREQ(f.goto_module, "main");
  // The session counts lines from 1 and the goto request from 0. The check above that the line is
  // greater than 0 keeps this subtraction from wrapping.
  EXPECT_EQ(f.goto_line, session.error.line - 1);

  clickOn("preview.error.close");
  build();
  EXPECT_FALSE(pane.cardShown());
  EXPECT_EQ(named("preview.error"), nullptr);

  failAt(90);  // the same failure again: the card stays closed
  build();
  EXPECT_FALSE(pane.cardShown());
  // Closing is remembered for the failing frame, so a failure on another frame opens the card
  // again.
  failAt(91);
  build();
  EXPECT_TRUE(pane.cardShown());
  EXPECT_EQ(pane.card.headline, "The game stopped at frame 91");
}

TEST(PreviewWords, TheLocationLeavesOutAFunctionThatIsNoneOrTheModuleBody) {
  const struct {
    const char* function;
    std::string location;
  } cases[] = {
      {"update", "main " + kDot + " line 7 " + kDot + " in update()"},
      {"", "main " + kDot + " line 7"},
      {"<module>", "main " + kDot + " line 7"},
  };
  // The function name is streamed so that a failure tells which of the cases broke.
  for (const auto& c : cases) EXPECT_EQ(tvu::preview::location("main", 7, c.function), c.location) << c.function;
  EXPECT_EQ(tvu::preview::outerLocation("platformer", 12), "in platformer.py, line 12");
}

TEST_F(PreviewTest, ACompileFailureShowsItsLineWithoutAFunction) {
  setText(session, "main.py", "x = 1\ny = (\n\ndef update():\n    pass\n");
  // No advance is needed: compiling fails within run itself, before any tick.
  session.run(0);
  ASSERT_EQ(session.state, tvu::game::kFailed);
  build();
  ASSERT_TRUE(pane.cardShown());
  EXPECT_EQ(pane.card.location, "main " + kDot + " line " + std::to_string(session.error.line));
  EXPECT_TRUE(pane.card.outer.empty());
}

// Top-level code fails at its line with no function named; a function names itself.
class RuntimeFailureCard : public PreviewFixture, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(RuntimeFailureCard, NamesItsFunctionButNotTheModulesTopLevel) {
  const auto& [source, location] = GetParam();
  setText(session, "main.py", source);
  session.run(0);
  // A failure inside update() needs a tick to happen, so both cases advance once before the state
  // is read.
  session.advance();
  ASSERT_EQ(session.state, tvu::game::kFailed);
  build();
  ASSERT_TRUE(pane.cardShown());
  EXPECT_EQ(pane.card.location, location);
  // The module body must not appear as a function called "main()" in the console's detail either.
  EXPECT_EQ(session.consoleRuns.back().lines.back().detail.find("main()"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(PreviewTest, RuntimeFailureCard,
                         ::testing::Values(std::pair{"x = 1\ny = x / 0\ndef update():\n    pass\n",
                                                     "main \u00B7 line 2"},
                                           std::pair{"def update():\n    y = 1 / 0\n",
                                                     "main \u00B7 line 2 \u00B7 in update()"}));

TEST_F(PreviewTest, TheStateZeroHintUsesTheRunKeysOfTheHostPlatform) {
  const Target* run = named("preview.run");
  ASSERT_NE(run, nullptr);
  // Returns all the text of the game area layer as one string, so the checks search for a part of
  // it and do not depend on how it is split into draw commands.
  auto hint = [&]() {
    const TVUFrame& f = build();
    std::string texts;
    for (uint32_t i = 0; i < f.layer_count; ++i) {
      if (f.layers[i].id == PreviewView::kLayerGameArea) texts.assign(f.layers[i].text, f.layers[i].text_length);
    }
    return texts;
  };
  pane.setHostPlatform(1);  // the desktop that is not the Mac, as on Linux
  EXPECT_NE(hint().find("Ctrl+R " + kDot + " 320 \xC3\x97 180"), std::string::npos) << hint();
  pane.setHostPlatform(0);
  EXPECT_NE(hint().find("\xE2\x8C\x98R " + kDot + " 320"), std::string::npos) << hint();
}

TEST_F(PreviewTest, TheHostedStatsLineLeadsWithTheFrameAndDropsTheCountFirst) {
  tvu::PreviewView hosted;
  open(hosted, 700, 500, true);
  start();
  step(12345);
  ASSERT_EQ(session.frame, 12345u);
  // Set by hand, because a measured rate would make the expected line vary from run to run.
  session.fps = 60;
  hosted.buildFrame(0);
  ASSERT_EQ(session.entityCount(), 3u);
  const std::string frame = "Frame 12" + kThin + "345";
  EXPECT_EQ(hosted.statsLine(), frame + " " + kDot + " 60 fps " + kDot + " 3 entities");
  // The width alone changes from here on: at 250 points the entity count goes, at 150 the rate
  // goes too, and the frame number stays to the last.
  hosted.setSize(250, 500);
  hosted.buildFrame(0);
  EXPECT_EQ(hosted.statsLine(), frame + " " + kDot + " 60 fps");
  hosted.setSize(150, 500);
  hosted.buildFrame(0);
  EXPECT_EQ(hosted.statsLine(), frame);
  // A stand-alone pane shows the frame in its bar instead.
  EXPECT_EQ(hosted.statsWords(false), "60 fps");
}

}  // namespace
