// A preview pane on a real game session running the tiny test project, with
// helpers to run, step and fail the game and to read the pane's targets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/panes/preview_view.h"
#include "editor/panes/tests/pane_fixture.h"
#include "editor/prefs/prefs.h"
#include "test-support/png_writer.h"

namespace tvu_panes_test {

struct PreviewStage {
  static constexpr int kHeroSide = 16;

  // The project's files and a pane of that size with the session attached.
  void stage(float w, float h) {
    const std::vector<uint8_t> png = tavlo_test::solidPng(kHeroSide, kHeroSide);
    session.setFile("hero.png", png.data(), png.size());
    setText(session, "main.py", gameScript(0));
    open(w, h);
  }

  void open(float w, float h) { open(pane, w, h, false); }
  // Another pane on the same session; `hosted` as the window root makes it.
  void open(tvu::PreviewView& view, float w, float h, bool hosted) {
    const TVUPlatform fixed{nullptr, nullptr};
    view.init(TVU_VIEW_PREVIEW, &fixed);
    view.inPane = hosted ? 1 : 0;
    view.setSize(w, h);
    view.attachGame(&session);
    view.buildFrame(0);
  }

  // Starts the game with its clock at 0; builds keep `now` at 0, so only step() advances it.
  void start() {
    session.run(0);
    session.tick(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
  }
  // Ticks the running game n times (fewer when it fails first).
  void step(uint32_t n) {
    for (uint32_t i = 0; i < n && session.state == tvu::game::kRunning; ++i) session.advance();
  }
  // Runs a project that fails in update() at `frame`.
  void failAt(uint32_t frame) {
    setText(session, "main.py", gameScript(frame));
    start();
    step(frame + 5);
    ASSERT_EQ(session.state, tvu::game::kFailed);
  }

  const TVUFrame& build() { return *pane.buildFrame(0); }

  const tvu::Target* named(const char* name) const {
    const int32_t i = pane.targets.find(tvu::targetId(name));
    return i >= 0 ? &pane.targets.targets[i] : nullptr;
  }

  void press(float x, float y, uint32_t pointer = TVU_POINTER_MOUSE, uint32_t id = 0) {
    pane.handleEvent(pointerEvent(TVU_EVENT_PRESS, x, y, pointer, id));
  }
  void clickOn(const char* name) {
    const tvu::Target* t = named(name);
    ASSERT_NE(t, nullptr) << name;
    click(pane, (t->x0 + t->x1) / 2, (t->y0 + t->y1) / 2);
  }
  // The view point of a game pixel.
  float viewX(float gx) const { return pane.gameRect[0] + gx * pane.gameScale; }
  float viewY(float gy) const { return pane.gameRect[1] + gy * pane.gameScale; }

  tvu::game::Session session;
  tvu::PreviewView pane;
};

class PreviewFixture : public ::testing::Test, public PreviewStage {
 protected:
  void SetUp() override {
    tvu::prefs::reset();
    stage(700, 500);
  }
  void TearDown() override { tvu::prefs::reset(); }
};

}  // namespace tvu_panes_test
