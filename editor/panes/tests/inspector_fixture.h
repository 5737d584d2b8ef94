// An inspector pane on a real game session, with helpers to run and step the
// game (the session records the script's globals with every frame it keeps),
// to find targets and to read drawn texts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/panes/inspector_view.h"
#include "editor/panes/tests/pane_fixture.h"
#include "script/binding/script_program.h"

namespace tvu_panes_test {

struct InspectorStage {
  void open(float w, float h) {
    const TVUPlatform fixed{nullptr, nullptr};
    pane.init(TVU_VIEW_INSPECTOR, &fixed);
    pane.setSize(w, h);
    pane.attachGame(&session);
    build();
  }
  // Starts the game.
  void start() {
    session.run(0);
    session.tick(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
  }
  void step(uint32_t n) {
    for (uint32_t i = 0; i < n && session.state == tvu::game::kRunning; ++i) session.advance();
  }
  const TVUFrame& build() { return *pane.buildFrame(0); }

  const tvu::Target* named(const std::string& name) const {
    const int32_t i = pane.targets.find(tvu::targetId(name.c_str()));
    return i >= 0 ? &pane.targets.targets[i] : nullptr;
  }
  std::string label(const std::string& name) const {
    const tvu::Target* t = named(name);
    return t ? pane.targets.text(t->label) : "<none>";
  }
  std::string value(const std::string& name) const {
    const tvu::Target* t = named(name);
    return t ? pane.targets.text(t->value) : "<none>";
  }
  void clickOn(const std::string& name) {
    const tvu::Target* t = named(name);
    ASSERT_NE(t, nullptr) << name;
    const float y = t->scrolls ? (t->y0 + t->y1) / 2 - pane.scrollY : (t->y0 + t->y1) / 2;
    click(pane, (t->x0 + t->x1) / 2, y);
    build();
  }
  // The colour of the first drawn text equal to `text` in any layer of the last frame; 0 when none.
  uint32_t colourOf(const std::string& text) const {
    const TVUFrame& f = pane.frame;
    for (uint32_t l = 0; l < f.layer_count; ++l) {
      const TVULayer& layer = f.layers[l];
      for (uint32_t c = 0; c < layer.command_count; ++c) {
        const TVUCommand& cmd = layer.commands[c];
        if (cmd.kind != TVU_CMD_TEXT) continue;
        if (std::string(layer.text + cmd.text_offset, cmd.text_length) == text) return cmd.color;
      }
    }
    return 0;
  }

  tvu::game::Session session;
  tvu::InspectorView pane;
};

}  // namespace tvu_panes_test
