// The bank pane's effect panel: what it shows on opening, choosing effects,
// parameter sliders by key and by drag, the preview, the layout when narrow,
// and "Apply" changing the sound the panel was opened for, undoable in the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_fx.h"

namespace tvu::sound {
namespace {

using testing::textsOf;

using testing::kContentLayer;

// The tests work the panel through its targets: they look one up by name, press it through
// activate or send key and pointer events, and then read the outcome from the targets, the pane's
// fields and the bank. The bank starts with two sounds, a selected coin of 0.5 s that has a recipe
// and an imported laser of 0.25 s that has none, so a change to the wrong sound shows. Lookups
// depend on a current layout, which is why the helpers run ensureLayout first.
class FxPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    bank.stem = "sfx";
    const Recipe recipe = testing::coinRecipe();
    coin = bank.add("coin", testing::toneWav(0.5), &recipe, kMadeHere);
    laser = bank.add("laser", testing::toneWav(0.25), nullptr, kImported);
    // The selection is set outright, so the tests do not depend on what add selects.
    bank.select(coin);
    testing::setUp(pane, TVU_VIEW_BANK, 600, 700);
    pane.attachGame(&session);
    pane.attachBank(&bank);
  }
  // Gives null when the panel has no target of that name at the moment, which the test of the
  // name's own line relies on.
  const Target* named(const char* name) {
    pane.ensureLayout();
    return pane.panelTarget(name);
  }
  // A missing target fails the test here, so a mistyped name cannot pass as an enabled button when
  // this answers false.
  bool disabled(const char* name) {
    const Target* t = named(name);
    EXPECT_NE(t, nullptr) << name;
    return t != nullptr && (t->flags & kTargetDisabled) != 0;
  }
  // The "(none)" keeps a missing target apart from one whose value is empty.
  std::string value(const char* name) {
    const Target* t = named(name);
    return t != nullptr ? pane.targets.text(t->value) : "(none)";
  }
  void press(const char* name) {
    const Target* t = named(name);
    ASSERT_NE(t, nullptr) << name;
    // Pressing can change the panel and lay out its targets again, so activate works on a copy and
    // not on an entry of the list.
    const Target copy = *t;
    pane.activate(copy, kActionPress);
  }
  // The character counts for TVU_KEY_CHARACTER, as in the Command-Z that undoes Apply. The arrow
  // keys and Space leave it 0.
  void key(uint32_t code, uint32_t modifiers = 0, uint32_t character = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.modifiers = modifiers;
    e.character = character;
    pane.handleEvent(e);
  }
  void pointer(uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.pointer = TVU_POINTER_MOUSE;
    e.x = x;
    e.y = y;
    pane.handleEvent(e);
  }
  // Labels come in the order of the targets, so comparing the list also fixes the order of the
  // sliders.
  std::vector<std::string> sliders() {
    pane.ensureLayout();
    std::vector<std::string> out;
    for (uint32_t i = 0; i < pane.targets.count; ++i) {
      const Target& t = pane.targets.targets[i];
      if (t.role == kRoleSlider) out.emplace_back(pane.targets.text(t.label));
    }
    return out;
  }

  game::Session session;
  SoundBank bank;
  BankView pane;
  uint32_t coin = 0;
  uint32_t laser = 0;
};

TEST_F(FxPanel, OpensOnTheSoundItselfWithNothingToApply) {
  pane.ensureLayout();
  // Opens the panel through the bar's button, where the other tests call openFx or go through a
  // row's menu.
  press("bank.fx-open");
  pane.ensureLayout();
  ASSERT_EQ(pane.panel, 1u);
  EXPECT_EQ(pane.panelSound, coin);
  // -1 means that no effect is chosen, which is why Preview and Apply are disabled below.
  EXPECT_EQ(pane.chosenFx, -1);
  for (unsigned i = 0; i < kFxCount; ++i) {
    const Target* chip = pane.findTag(BankView::kTagFxChip, i);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->flags & kTargetChecked, 0u) << fxKey(i);
  }
  EXPECT_EQ(pane.previewPeaks, bank.find(coin)->peaks) << "the box shows the sound's own waveform";
  EXPECT_TRUE(disabled("bank.fx.preview"));
  EXPECT_TRUE(disabled("bank.fx.apply"));
  EXPECT_FALSE(disabled("bank.fx.reset"));
  EXPECT_NE(pane.findTag(BankView::kTagFxOpen, 0)->flags & kTargetDisabled, 0u) << "the bar's button while open";
  EXPECT_EQ(pane.findTag(BankView::kTagRow, coin), nullptr) << "the panel takes the list's place";
  const std::vector<std::string> texts = textsOf(pane.buildFrame(1), kContentLayer);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Audio FX"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "coin"), texts.end()) << "the name follows the title";

  // Choosing the effect is enough to enable Apply, even though its slider has not been moved.
  press("bank.fx.pitch");
  EXPECT_FALSE(disabled("bank.fx.apply"));
  EXPECT_NE(named("bank.fx.pitch")->flags & kTargetChecked, 0u);
  press("bank.fx.reset");
  EXPECT_EQ(pane.chosenFx, -1);
  EXPECT_TRUE(disabled("bank.fx.apply")) << "Reset chooses no effect";
}

TEST_F(FxPanel, SlidersStepByTheirRangeAndShowOneDecimal) {
  pane.openFx(coin);
  press("bank.fx.pitch");
  ASSERT_EQ(sliders(), std::vector<std::string>{"Semitones"});
  const Target* pitch = named("bank.fx.param.pitch.semitones");
  ASSERT_NE(pitch, nullptr);
  EXPECT_EQ(value("bank.fx.param.pitch.semitones"), "0.0");
  // The range holds the minimum at index 0 and the step at index 3, here -12 and 1 semitone.
  EXPECT_FLOAT_EQ(pitch->range[0], -12);
  EXPECT_FLOAT_EQ(pitch->range[3], 1);
  // The centred fill's tick sits in the middle of the track.
  const float mid = (pitch->x0 + pitch->x1) / 2;
  const TVUFrame* frame = pane.buildFrame(1);
  // The tick is recognised by its looks: a rectangle in the secondary text colour, centred exactly
  // on the track and within the slider's height.
  bool tick = false;
  for (uint32_t i = 0; i < frame->layer_count; ++i) {
    const TVULayer& layer = frame->layers[i];
    if (layer.id != kContentLayer) continue;
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& cmd = layer.commands[c];
      tick = tick || (cmd.kind == TVU_CMD_RECT && cmd.color == pane.theme->textSecondary &&
                      (cmd.x0 + cmd.x1) / 2 == mid && cmd.y0 >= pitch->y0 && cmd.y1 <= pitch->y1);
    }
  }
  EXPECT_TRUE(tick);

  // Arrow keys go to the target that has focus, so the slider is focused before they are sent.
  pane.focusId = pitch->id;
  key(TVU_KEY_RIGHT);
  EXPECT_EQ(value("bank.fx.param.pitch.semitones"), "1.0");
  // Two steps down from 1 give -1, so the value passes through the centre without stopping there.
  key(TVU_KEY_LEFT);
  key(TVU_KEY_LEFT);
  EXPECT_EQ(value("bank.fx.param.pitch.semitones"), "-1.0");

  press("bank.fx.trim");
  EXPECT_EQ(sliders(), (std::vector<std::string>{"Start", "End"}));
  pane.focusId = named("bank.fx.param.trim.start")->id;
  key(TVU_KEY_RIGHT);
  // The stored value is checked because one decimal cannot show a step of 0.05 exactly. The second
  // step makes 0.10, which reads 0.1.
  EXPECT_FLOAT_EQ(fxParam(pane.fxParams, 0), 0.05f);
  key(TVU_KEY_RIGHT);
  EXPECT_EQ(value("bank.fx.param.trim.start"), "0.1");
  EXPECT_FLOAT_EQ(named("bank.fx.param.trim.start")->range[3], 0.05f);
  // The accessibility actions take the same steps.
  const Target end = *named("bank.fx.param.trim.end");
  pane.activate(end, kActionDecrement);
  EXPECT_FLOAT_EQ(fxParam(pane.fxParams, 1), 0.95f);
  // From 0.95 the first step gives 1.0 and the second would give 1.05, which is held at 1.
  pane.activate(end, kActionIncrement);
  pane.activate(end, kActionIncrement);
  EXPECT_FLOAT_EQ(fxParam(pane.fxParams, 1), 1.0f) << "clamped at the top";
}

TEST_F(FxPanel, DraggingClampsAndEveryChangeStopsThePreview) {
  pane.openFx(coin);
  press("bank.fx.pitch");
  press("bank.fx.preview");
  ASSERT_TRUE(pane.playingHere()) << "the preview plays";
  const Target pitch = *named("bank.fx.param.pitch.semitones");
  const float cy = (pitch.y0 + pitch.y1) / 2;
  // One point inside the left edge is still short of where the knob's centre can go, so the press
  // gives the minimum itself and not a value near it.
  pointer(TVU_EVENT_PRESS, pitch.x0 + 1, cy);
  // dragParam holds the index of the parameter being dragged and goes back to -1 on release. The
  // press also takes the focus, which Space relies on further down.
  EXPECT_EQ(pane.dragParam, static_cast<int32_t>(kFxPitch));
  EXPECT_EQ(pane.focusId, pitch.id);
  EXPECT_FLOAT_EQ(fxParam(pane.fxParams, kFxPitch), -12) << "left of the knob's reach is the minimum";
  EXPECT_FALSE(pane.playingHere()) << "a change stops the preview";
  pointer(TVU_EVENT_DRAG, pitch.x1 + 500, cy);
  EXPECT_FLOAT_EQ(fxParam(pane.fxParams, kFxPitch), 12);
  // The middle of a track from -12 to 12 stands for 0.
  pointer(TVU_EVENT_DRAG, (pitch.x0 + pitch.x1) / 2, cy);
  EXPECT_NEAR(fxParam(pane.fxParams, kFxPitch), 0, 1e-4);
  pointer(TVU_EVENT_RELEASE, (pitch.x0 + pitch.x1) / 2, cy);
  EXPECT_EQ(pane.dragParam, -1);
  EXPECT_EQ(pane.pressedId, 0u);

  key(TVU_KEY_SPACE);
  ASSERT_TRUE(pane.playingHere()) << "Space plays the preview while the slider has focus";
  key(TVU_KEY_RIGHT);
  EXPECT_FALSE(pane.playingHere());
  // The preview has to be running again here, so that choosing another effect has something to
  // stop.
  key(TVU_KEY_SPACE);
  press("bank.fx.reverb");
  EXPECT_FALSE(pane.playingHere()) << "choosing an effect stops the preview";
}

TEST_F(FxPanel, NormalizeHasANoteAndNoSlider) {
  pane.openFx(coin);
  press("bank.fx.normalize");
  // The helper goes through every target of the pane, so an empty list also rules out a slider
  // left over from another effect.
  EXPECT_TRUE(sliders().empty());
  const Target* note = named("bank.fx.note");
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(pane.targets.text(note->label), "Scales peak to maximum volume");
}

TEST_F(FxPanel, ANarrowPaneWrapsChipsButtonsAndTheName) {
  struct Case {
    float width;
    int chipRows;
    int buttonRows;  // rows holding Preview, Reset and Apply
  };
  // The same chips and buttons need more rows as the pane narrows, from one row of each at 700 to
  // eight and three at 150.
  const Case cases[] = {{700, 1, 1}, {250, 4, 2}, {150, 8, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    pane.setSize(c.width, 700);
    pane.openFx(coin);
    pane.ensureLayout();
    std::vector<float> chipTops;
    for (unsigned i = 0; i < kFxCount; ++i) chipTops.push_back(pane.findTag(BankView::kTagFxChip, i)->y0);
    // unique drops only equal neighbours. That is enough here, since chips are visited by index
    // and those in one row follow each other.
    chipTops.erase(std::unique(chipTops.begin(), chipTops.end()), chipTops.end());
    EXPECT_EQ(static_cast<int>(chipTops.size()), c.chipRows);
    std::vector<float> buttonTops{named("bank.fx.preview")->y0, named("bank.fx.reset")->y0,
                                  named("bank.fx.apply")->y0};
    // The buttons are sorted first because their tops are gathered by name and not by row. Equal
    // tops then lie side by side for unique.
    std::sort(buttonTops.begin(), buttonTops.end());
    buttonTops.erase(std::unique(buttonTops.begin(), buttonTops.end()), buttonTops.end());
    EXPECT_EQ(static_cast<int>(buttonTops.size()), c.buttonRows);
    EXPECT_GE(named("bank.fx.reset")->y0, named("bank.fx.preview")->y0);
    // The content ends 16 below Apply, so its height has to grow with the wrapped rows.
    EXPECT_FLOAT_EQ(pane.contentHeight, named("bank.fx.apply")->y1 + 16);
  }
  pane.setSize(600, 700);
  ASSERT_TRUE(bank.rename(laser, "a laser with a name far too long to follow the title on its line"));
  pane.openFx(laser);
  ASSERT_NE(named("bank.fx.sound"), nullptr);
  EXPECT_TRUE(pane.nameOnOwnLine);
  pane.openFx(coin);
  // The separate name target exists only while the name has its own line, so reopening for a short
  // name has to take it away again.
  EXPECT_EQ(named("bank.fx.sound"), nullptr);
  EXPECT_FALSE(pane.nameOnOwnLine);
}

TEST_F(FxPanel, ApplyReplacesThePanelsSoundAndUndoRestoresIt) {
  pane.ensureLayout();
  // The row menu opens the panel for the coin while the laser is selected.
  bank.select(laser);
  pane.rowMenu(coin, 10, 10);
  // Opening the row menu may have moved the selection to the coin. Selecting the laser again shows
  // that the panel goes by the menu's row and not by the selection.
  bank.select(laser);
  pane.menuChosen(BankView::kMenuFx);
  ASSERT_EQ(pane.panelSound, coin);
  // These are copies, because Apply replaces the bytes held by the bank and they are compared
  // afterwards.
  const std::vector<uint8_t> coinBefore = bank.find(coin)->bytes;
  const std::vector<uint8_t> laserBefore = bank.find(laser)->bytes;
  press("bank.fx.fade-out");
  press("bank.fx.apply");
  EXPECT_EQ(pane.panel, 0u);
  EXPECT_NE(bank.find(coin)->bytes, coinBefore) << "the sound the panel was for changed";
  EXPECT_EQ(bank.find(laser)->bytes, laserBefore);
  EXPECT_EQ(bank.selected, coin);
  pane.ensureLayout();
  // The fade keeps the coin's length of 0.5 s, so the row shows 500 ms.
  EXPECT_STREQ(pane.targets.text(pane.findTag(BankView::kTagRow, coin)->value), "500 ms")
      << "the recipe is dropped with the effect";
  // Apply has closed the panel, so Command-Z is handled by the list.
  key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_EQ(bank.find(coin)->bytes, coinBefore);
}

TEST_F(FxPanel, ThePanelGivesWayWhenItsSoundIsRemoved) {
  pane.openFx(laser);
  pane.ensureLayout();
  bank.remove(laser);
  // The sound was removed directly in the bank, so this build has to notice that panelSound no
  // longer exists.
  pane.buildFrame(1);
  EXPECT_EQ(pane.panel, 0u);
  // No further build comes before this check, so the build that closed the panel must have laid
  // out the list as well.
  EXPECT_NE(pane.findTag(BankView::kTagRow, coin), nullptr) << "the list returns at once";
}

}  // namespace
}  // namespace tvu::sound
