// The preview's floating panels: the render-effects panel's sliders, steps,
// switches, save button, scrolling rows and outside presses, and the capture
// panel's arrival, pixels, cover, requests and Escape.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/panes/tests/preview_fixture.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_input.h"

namespace tvu_panes_test {
namespace {

// Works the preview's two floating panels, the render effects and the capture, on a running or
// paused game, and checks the pane's own state beside the session's. A change shows in the targets
// only after a build, so the helpers build between steps and the tests build again before looking
// a target up. A screenshot takes a full round: the pane asks, answerCapture() replies in the
// host's place, and the next build opens the panel. The two panels exclude each other, and an open
// one takes presses or keys before the game does.
class Panels : public PreviewFixture {
 protected:
  void openEffects() {
    start();
    build();
    pane.openViewSettings(true);
    build();
    ASSERT_NE(named("preview.view-settings"), nullptr);
  }
  // Answers the session's capture request as a host does, with a w x h picture.
  void answerCapture(uint32_t w, uint32_t h) {
    uint32_t scale = 0;
    const uint32_t id = session.captureWanted(&scale);
    ASSERT_NE(id, 0u);
    // Widening w first keeps the byte count from being computed in 32 bits. Rows are packed, so
    // the stride passed below is w * 4.
    std::vector<uint8_t> rgba(size_t{w} * h * 4, 0x80);
    session.captureDone(id, rgba.data(), w, h, w * 4);
  }
  void shoot(uint32_t w, uint32_t h) {
    pane.takeScreenshot();
    // The first build follows the request and the second follows the answer; only after the second
    // is the capture panel shown.
    build();
    answerCapture(w, h);
    build();
  }
  // Counts effects from bloom at 0, with vignette at 3, so the index follows the order of the
  // effects in fx.
  float intensity(uint32_t i) const { return (&pane.fx.bloom)[i].intensity; }
  void accessStep(const char* name, uint32_t action) {
    // The accessibility tree has to be built before an action can be sent to one of its elements.
    pane.accessBuild();
    ASSERT_TRUE(pane.accessDo(tvu::targetId(name), action)) << name;
    build();
  }
};

TEST_F(Panels, APressOnTheTrackSetsWholePercentsAndARepeatCallsNothing) {
  openEffects();
  tvu::Target track{};
  track.x0 = 0;
  track.x1 = 218;  // insets of 9 leave a track of 200 points
  // This slot holds the index of the effect that the slider changes; 0 is bloom.
  track.data[1] = 0;
  // The value is (x - 9) / 200 held to 0..1: 109 gives 100 / 200 = 0.5 and 59 gives 0.25, while
  // -40 and 400 fall off the ends and give 0 and 1.
  struct Case {
    float x;
    float want;
  } cases[] = {{109, 0.5f}, {-40, 0}, {400, 1}, {59, 0.25f}};
  for (const Case& c : cases) {
    pane.fxSliderAt(track, c.x);
    EXPECT_FLOAT_EQ(intensity(0), c.want) << c.x;
    EXPECT_FLOAT_EQ(session.liveRenderFX().bloom.intensity, c.want) << "the game follows at once";
  }
  // The last case left bloom at 0.25, so setting 59 again changes nothing, and an unchanged
  // generation shows that the session was not called.
  const uint32_t generation = session.generation;
  pane.fxSliderAt(track, 59);
  EXPECT_EQ(session.generation, generation) << "the same value does not reach the session again";
  track.data[1] = 5;
  pane.fxSliderAt(track, 109);
  EXPECT_EQ(session.generation, generation) << "no effect past the fifth";

  // A real press and drag on a slider row.
  clickOn("preview.effect.bloom");
  build();
  const tvu::Target* slider = named("preview.effect.bloom.intensity");
  ASSERT_NE(slider, nullptr);
  const float y = (slider->y0 + slider->y1) / 2;
  // 9 points in from the right is the end of the track, so the value is 1. The drag to x0 lies
  // left of the track and is held at 0.
  press(slider->x1 - 9, y);
  EXPECT_FLOAT_EQ(intensity(0), 1);
  pane.handleEvent(pointerEvent(TVU_EVENT_DRAG, slider->x0, y));
  EXPECT_FLOAT_EQ(intensity(0), 0);
  pane.handleEvent(pointerEvent(TVU_EVENT_RELEASE, slider->x0, y));
  EXPECT_EQ(pane.dragSlider, -1);
}

TEST_F(Panels, StepsMoveFivePercentClampedAndDisabledEffectsDoNothing) {
  openEffects();
  clickOn("preview.effect.vignette");
  build();
  // Set directly to give exact starting points: 0.47 + 0.05 is 0.52, while 0.02 - 0.05 would be
  // negative and stops at 0.
  pane.fx.vignette.intensity = 0.47f;
  accessStep("preview.effect.vignette.intensity", tvu::kActionIncrement);
  EXPECT_FLOAT_EQ(intensity(3), 0.52f);
  pane.fx.vignette.intensity = 0.02f;
  accessStep("preview.effect.vignette.intensity", tvu::kActionDecrement);
  EXPECT_FLOAT_EQ(intensity(3), 0);

  // Turns all effects off. The bloom switch stays in place but disabled, and the vignette slider
  // loses its target.
  clickOn("preview.effects");
  build();
  EXPECT_FALSE(pane.fx.enabled);
  const tvu::Target* bloom = named("preview.effect.bloom");
  ASSERT_NE(bloom, nullptr);
  EXPECT_TRUE(bloom->flags & tvu::kTargetDisabled);
  EXPECT_EQ(named("preview.effect.vignette.intensity"), nullptr);
  // Activating can change the layout that the pointer leads into, so a copy is passed.
  const tvu::Target bloomCopy = *bloom;
  pane.activate(bloomCopy, tvu::kActionPress);
  EXPECT_FALSE(pane.fx.bloom.enabled) << "switches do nothing while effects are off";
}

TEST_F(Panels, SaveIsEnabledOnlyAfterAChangeThatShowsInWholePercent) {
  openEffects();
  EXPECT_TRUE(named("preview.view-settings.save")->flags & tvu::kTargetDisabled);
  pane.fx.bloom.intensity += 0.001f;
  // The field was written behind the pane's back, so the layout must be marked stale for the build
  // to compare the values again.
  pane.markLayout();
  build();
  EXPECT_TRUE(named("preview.view-settings.save")->flags & tvu::kTargetDisabled) << "0.1 % does not show";
  clickOn("preview.effect.scanlines");
  build();
  ASSERT_FALSE(named("preview.view-settings.save")->flags & tvu::kTargetDisabled);
  clickOn("preview.view-settings.save");
  build();
  // Saving copies the effects into the project's settings; the two then agree and the button goes
  // back to disabled.
  EXPECT_TRUE(session.projectRenderFX().scanlines.enabled);
  EXPECT_TRUE(named("preview.view-settings.save")->flags & tvu::kTargetDisabled);
}

TEST_F(Panels, InAShortPaneTheRowsScrollAndHiddenRowsHaveNoTargets) {
  // Resized before the panel opens, so its first layout already uses the short height.
  pane.setSize(700, 260);
  openEffects();
  for (const char* name : {"preview.effect.bloom", "preview.effect.scanlines", "preview.effect.curvature"}) {
    // A row already scrolled out of view has no target and is passed over. Switching effects on
    // lengthens the list until it no longer fits.
    if (const tvu::Target* t = named(name)) {
      const tvu::Target copy = *t;
      pane.activate(copy, tvu::kActionPress);
      build();
    }
  }
  ASSERT_GT(pane.contentHeight, pane.height) << "the rows must scroll";
  uint32_t without = 0;
  // A row either has no target or lies wholly between the panel's edges; a target reaching past
  // them could take presses meant for the header.
  for (const auto& row : pane.panelRows) {
    const int32_t i = pane.targets.find(row.id);
    if (i < 0) {
      ++without;
      continue;
    }
    const tvu::Target& t = pane.targets.targets[i];
    EXPECT_GE(t.y0, pane.panelTop);
    EXPECT_LE(t.y1, pane.panelBottom);
  }
  EXPECT_GT(without, 0u);
  EXPECT_EQ(named("preview.effect.aberration"), nullptr);
  // The furthest scroll, which brings the last rows into view and pushes the first ones out.
  pane.setScroll(pane.contentHeight - pane.height);
  build();
  EXPECT_NE(named("preview.effect.aberration"), nullptr);
  EXPECT_EQ(named("preview.effects"), nullptr) << "scrolled under the header";
}

TEST_F(Panels, PressesOutsideCloseThePanelAndReachOnlyBarButtons) {
  openEffects();
  const tvu::Target* panel = named("preview.view-settings");
  // Halfway between the picture's left edge and the panel, and 4 points above the picture's
  // bottom: over the game but outside the panel.
  const float gx = (pane.gameRect[0] + panel->x0) / 2;
  const float gy = pane.gameRect[3] - 4;
  press(gx, gy);
  pane.handleEvent(pointerEvent(TVU_EVENT_RELEASE, gx, gy));
  build();
  EXPECT_FALSE(pane.settingsOpen);
  EXPECT_EQ(session.buttons, 0u) << "the press did not reach the game";

  pane.openViewSettings(true);
  build();
  ASSERT_TRUE(pane.settingsOpen);
  // Unlike a press on the picture, one on a bar button does both things: it closes the panel and
  // pauses the game.
  clickOn("preview.pause");
  build();
  EXPECT_FALSE(pane.settingsOpen);
  EXPECT_EQ(session.state, tvu::game::kPaused);
}

TEST_F(Panels, AScreenshotOpensTheCaptureAndClosesTheEffects) {
  openEffects();
  EXPECT_EQ(pane.pixels(1), nullptr);
  shoot(96, 54);
  // captureShown holds the number of the screenshot on display, and 0 means that the panel is
  // closed.
  EXPECT_EQ(pane.captureShown, session.screenshotCount);
  EXPECT_FALSE(pane.settingsOpen);
  EXPECT_FALSE(pane.shotPending);
  EXPECT_TRUE(pane.modalShown());
  const TVUPixels* px = pane.pixels(1);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px->id, 1u);
  EXPECT_EQ(px->generation, session.screenshotCount);
  EXPECT_EQ(px->width, 96u);
  EXPECT_EQ(px->height, 54u);
  EXPECT_EQ(pane.pixels(2), nullptr);

  clickOn("preview.screenshot.save");
  EXPECT_EQ(pane.openKind, 9u);
  // The count is tested first, so an empty name is never read.
  EXPECT_EQ(pane.openName.count > 0 ? pane.openName.data[0] : 0, 0);
  clickOn("preview.screenshot.copy");
  EXPECT_EQ(pane.openKind, 10u);
  build();
  EXPECT_NE(pane.captureShown, 0u) << "save and copy leave the panel open";

  // The opening panel, the capture shown: the effects cannot open over it without closing it.
  pane.openViewSettings(true);
  EXPECT_EQ(pane.captureShown, 0u);
}

TEST_F(Panels, SetAsGameCoverWritesASmallCoverAndCloses) {
  start();
  build();
  // Wider than the 512 limit, so the cover has to be shrunk; at the same 4:1 shape it would be 512
  // x 128. The checks ask only for the limit and a wide shape.
  shoot(1200, 300);
  ASSERT_NE(pane.captureShown, 0u);
  clickOn("preview.screenshot.cover");
  build();
  EXPECT_EQ(pane.captureShown, 0u);
  const std::vector<uint8_t>* cover = session.file("cover.png");
  ASSERT_NE(cover, nullptr);
  tvu::pixel::Pixels pixels;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(tvu::pixel::decodePng(cover->data(), cover->size(), &pixels, &w, &h));
  EXPECT_LE(std::max(w, h), 512);
  EXPECT_GT(w, h);
}

TEST_F(Panels, EscapeClosesTheCaptureAndASecondReachesTheGame) {
  start();
  build();
  shoot(32, 18);
  ASSERT_NE(pane.captureShown, 0u);
  const TVUEvent escape = keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE, 0);
  const uint32_t code = tvu::game::engineKeyOf(escape);
  // A code of 0 would mean that the key has no engine equivalent, and the keyDown checks below
  // would prove nothing.
  ASSERT_NE(code, 0u);
  EXPECT_TRUE(pane.handleEvent(escape));
  build();
  EXPECT_EQ(pane.captureShown, 0u);
  EXPECT_EQ(session.keyDown[code], 0);
  // With the panel gone after the build, the same event passes through to the game. Both presses
  // count as handled, so only keyDown tells them apart.
  EXPECT_TRUE(pane.handleEvent(escape));
  EXPECT_EQ(session.keyDown[code], 1);
}

}  // namespace
}  // namespace tvu_panes_test
