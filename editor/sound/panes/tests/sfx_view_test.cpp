// The sound-effect pane: its first sound, presets and their variations, slider
// drags and keys against a bank's per-sound history, the private history, the
// empty and recipe-less states, the tone row, the tray and the bank C call.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/base/host_clock.h"
#include "editor/sound/panes/register_sound_panes.h"
#include "editor/sound/panes/sfx_view.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_bank.h"
#include "editor/kit/testing/named_target.h"

namespace tvu::sound {
namespace {

using testing::contains;
using testing::textsOf;

using testing::kContentLayer;

// A short mono WAV of one level.
std::vector<uint8_t> wavOf(float level) {
  const std::vector<float> samples(64, level);
  // The last argument is the channel count; with one channel the 64 samples are also 64 frames.
  // Callers pass different levels to get sounds with different bytes.
  return buildWav16(samples.data(), 64, kSfxSampleRate, 1);
}

std::vector<float> samplesOf(const SfxView& pane) {
  // Returns a copy, so a test can keep one sound and compare it with what the pane renders later.
  // A pane without a clip gives an empty list.
  return pane.clip ? pane.clip->samples : std::vector<float>{};
}

class SfxPane : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is fixed before the pane is built because the constructor already draws a preset,
    // and its seed depends on that clock. Done the other way round, the first recipe would differ
    // from run to run.
    setFixedHostClock(true, 1000);
    pane = std::make_unique<SfxView>();
    testing::setUp(*pane, TVU_VIEW_SFX, 600, 900);
  }
  void TearDown() override {
    // The bank is declared after the pane and would be destroyed before it. Resetting the pane
    // here makes it go first, while an attached bank still exists.
    pane.reset();
    setFixedHostClock(false, 0);
  }
  const TVUFrame* build() { return pane->buildFrame(now += 1.0 / 60); }
  void key(uint32_t code, uint32_t modifiers = 0, uint32_t character = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.modifiers = modifiers;
    e.character = character;
    pane->handleEvent(e);
  }
  void pointer(uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    pane->handleEvent(e);
  }
  // Searches the targets of the last layout, so a frame has to be built after a change before the
  // result means anything. The result is null when no target has that name, which tests use to
  // prove that something isn't laid out.
  const Target* named(const char* name) const { return tvu::testing::namedTarget(pane->targets, name); }
  // A bank holding one sound made by the pane's own preset 0, selected.
  void attachMadeBank() {
    bank = std::make_unique<SoundBank>();
    bank->stem = "effects";
    pane->attachBank(bank.get());
    // Making the sound through the pane gives it a recipe and selects it, so slider and tone
    // changes that follow are edits of a stored sound and go into the bank's history, not the
    // pane's private one.
    pane->makeSound();
    ASSERT_EQ(bank->sounds.size(), 1u);
    build();
  }

  std::unique_ptr<SfxView> pane;
  std::unique_ptr<SoundBank> bank;
  double now = 0;
};

TEST_F(SfxPane, ANewPaneHoldsACoinThatSpacePlaysAtOnce) {
  game::Session session;
  pane->attachGame(&session);
  build();
  const Target* coin = named("sfx.preset.pickup");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->flags, 6u);
  EXPECT_STREQ(pane->targets.text(coin->label), "Coin");
  // Without a bank there is no stored name to show, so the pane names its sound by the key of the
  // preset it was drawn from.
  EXPECT_EQ(pane->soundName(), "pickup");
  ASSERT_GT(pane->duration, 0.0f);
  key(TVU_KEY_SPACE);
  EXPECT_TRUE(pane->playingHere());
  EXPECT_EQ(session.audition.lastVoice(), pane->voiceNumber);
  // The session is local to this test while the pane lives on until TearDown, so the pane must let
  // go of it before the function returns.
  pane->attachGame(nullptr);
}

TEST_F(SfxPane, PresetTilesWrapByWidth) {
  struct Case {
    float width;
    int rows;
  };
  // Rows are counted by distinct tile tops, so tiles in one row must share exactly the same y0. At
  // 480 points the first row holds five of the eight tiles and the second the other three; at 700
  // all eight fit in one.
  for (const Case c : {Case{480, 2}, Case{700, 1}}) {
    pane->setSize(c.width, 900);
    build();
    std::vector<float> tops;
    int firstRow = 0;
    for (unsigned i = 0; i < kSfxPresetCount; ++i) {
      const std::string id = "sfx.preset." + presetKey(static_cast<int>(i));
      const Target* tile = named(id.c_str());
      ASSERT_NE(tile, nullptr) << id;
      if (std::find(tops.begin(), tops.end(), tile->y0) == tops.end()) tops.push_back(tile->y0);
      if (tile->y0 == tops.front()) ++firstRow;
    }
    EXPECT_EQ(static_cast<int>(tops.size()), c.rows) << c.width;
    EXPECT_EQ(firstRow, c.rows == 2 ? 5 : 8) << c.width;
  }
}

TEST_F(SfxPane, MoreLikeThisDrawsAgainAndResetGivesBackTheFirstDraw) {
  pane->choosePreset(1);
  const Recipe first = pane->recipe;
  const std::vector<float> firstSound = samplesOf(*pane);
  // Two changes move the recipe away from its draw. Reset has to restore the parameters, the noise
  // seed and the rendered samples, so the sound is the first draw again and not a new one of the
  // same preset.
  pane->setParam(4, 0.9f);
  pane->setParam(100, 0.1f);
  pane->commit(first);
  pane->resetToPreset();
  EXPECT_EQ(pane->recipe.params, first.params);
  EXPECT_EQ(pane->recipe.noiseSeed, first.noiseSeed);
  EXPECT_EQ(samplesOf(*pane), firstSound);

  // The preset stays at 1 while its seed changes. The host clock is fixed here, so a new draw must
  // differ from the last one even when no time has passed.
  pane->moreLikeThis();
  const Recipe second = pane->recipe;
  EXPECT_EQ(second.preset, 1);
  EXPECT_NE(second.presetSeed, first.presetSeed);
  EXPECT_NE(samplesOf(*pane), firstSound);
  pane->moreLikeThis();
  EXPECT_NE(pane->recipe.presetSeed, second.presetSeed);
}

TEST_F(SfxPane, SeedsRepeatUnderTheFixedClock) {
  const Recipe first = pane->recipe;
  // Puts the clock back where SetUp had it before the second pane is built. That pane is never set
  // up or given a frame, because its recipe is complete once it is constructed.
  setFixedHostClock(true, 1000);
  SfxView again;
  EXPECT_EQ(again.recipe.presetSeed, first.presetSeed);
  EXPECT_EQ(again.recipe.params, first.params);
}

TEST_F(SfxPane, LengthScalesBothTimesOrSetsThemEqual) {
  pane->recipe.params.sustainTime = 0.2f;
  pane->recipe.params.decayTime = 0.4f;
  // The length is the mean of the two times. Here it is (0.2 + 0.4) / 2 = 0.3, so asking for 0.5
  // multiplies both by 0.5 / 0.3, giving about 0.333 and 0.667 and keeping their ratio of one to
  // two.
  pane->setParam(SfxView::kLengthParam, 0.5f);
  EXPECT_FLOAT_EQ(pane->recipe.params.sustainTime, 0.2f * 0.5f / 0.3f);
  EXPECT_FLOAT_EQ(pane->recipe.params.decayTime, 0.4f * 0.5f / 0.3f);

  pane->recipe.params.sustainTime = 0.00005f;
  pane->recipe.params.decayTime = 0.0001f;
  // The mean is now only 0.000075, too small to scale from, so both times are set to the requested
  // length and their ratio is given up.
  pane->setParam(SfxView::kLengthParam, 0.3f);
  EXPECT_FLOAT_EQ(pane->recipe.params.sustainTime, 0.3f);
  EXPECT_FLOAT_EQ(pane->recipe.params.decayTime, 0.3f);

  // Scaling up stops each time at 1.
  pane->recipe.params.sustainTime = 0.1f;
  pane->recipe.params.decayTime = 0.5f;
  // The mean is 0.3 again, so the factor is 3. Decay would reach 1.5 and stops at 1, while sustain
  // still becomes 0.3; the part cut from one time is not handed to the other.
  pane->setParam(SfxView::kLengthParam, 0.9f);
  EXPECT_FLOAT_EQ(pane->recipe.params.decayTime, 1.0f);
  EXPECT_FLOAT_EQ(pane->recipe.params.sustainTime, 0.1f * 0.9f / 0.3f);
}

TEST_F(SfxPane, ThePrivateHistoryKeepsAHundredStepsAndNewChangesClearRedo) {
  const Recipe start = pane->recipe;
  pane->chooseTone(1);  // step 1: its before is the starting recipe
  // Alternating up and down makes each call a real change while the value stays near its start.
  // With the tone change that is 101 steps, one more than the history keeps.
  for (int i = 0; i < 100; ++i) pane->stepParam(4, i % 2 == 0 ? 0.05f : -0.05f);
  EXPECT_EQ(pane->undoStack.size(), SfxView::kPrivateUndoLimit);
  EXPECT_EQ(pane->undoStack.front().params.waveform, 1) << "the oldest step, back to the first tone, is gone";
  // Entries hold the recipe from before their step. Undoing all that remain therefore ends just
  // after the tone change, with waveform 1, and can't get back to the starting recipe.
  for (int i = 0; i < 100; ++i) pane->undo(false);
  EXPECT_EQ(pane->recipe.params.waveform, 1);
  EXPECT_NE(pane->recipe.params, start.params);
  // The argument true means redo. One of the undone steps is taken forward again and the others
  // stay on the redo stack, so there is something for the next new change to clear.
  pane->undo(true);
  EXPECT_FALSE(pane->redoStack.empty());
  pane->stepParam(6, 0.05f);
  EXPECT_TRUE(pane->redoStack.empty());
}

TEST_F(SfxPane, ADragAddsOneBankStepAndMovesTheGenerationOnlyOnRelease) {
  attachMadeBank();
  const uint32_t id = bank->selected;
  const size_t entries = bank->undoList.size();
  const uint32_t generation = bank->generation;
  const Recipe stored = bank->find(id)->recipe;
  const Target* slider = named("sfx.param.baseFrequency");
  ASSERT_NE(slider, nullptr);
  // Targets are placed in the scrolled content while pointer events use the pane's own
  // coordinates, so the scroll offset is taken off the slider's middle.
  const float y = (slider->y0 + slider->y1) / 2 - pane->scrollY;
  pointer(TVU_EVENT_PRESS, slider->x0 + 20, y);
  EXPECT_EQ(pane->dragParam, 4);
  pointer(TVU_EVENT_DRAG, slider->x0 + 60, y);
  pointer(TVU_EVENT_DRAG, slider->x1 - 10, y);
  // While the drag lasts only the pane's own recipe changes. The bank still has the old parameters
  // and the old generation, so several moves end as a single undo step when the button is
  // released.
  EXPECT_EQ(bank->generation, generation);
  EXPECT_EQ(bank->find(id)->recipe.params, stored.params);
  pointer(TVU_EVENT_RELEASE, slider->x1 - 10, y);
  EXPECT_EQ(pane->dragParam, -1);
  EXPECT_EQ(bank->undoList.size(), entries + 1);
  EXPECT_NE(bank->generation, generation);
  EXPECT_EQ(bank->find(id)->recipe.params, pane->recipe.params);
}

TEST_F(SfxPane, ACancelledDragCommitsLikeAFinishedOne) {
  attachMadeBank();
  const size_t entries = bank->undoList.size();
  const Target* slider = named("sfx.param.baseFrequency");
  ASSERT_NE(slider, nullptr);
  const float y = (slider->y0 + slider->y1) / 2 - pane->scrollY;
  pointer(TVU_EVENT_PRESS, slider->x1 - 12, y);
  // No release follows, so the drag-out alone must store the change. Dropping it would leave the
  // pane with a recipe that differs from the bank's.
  pointer(TVU_EVENT_DRAG_OUT, slider->x1 - 12, y);
  EXPECT_EQ(bank->undoList.size(), entries + 1);
}

TEST_F(SfxPane, SliderKeysStepAndCommitAndCarryTheirValues) {
  attachMadeBank();
  const size_t entries = bank->undoList.size();
  pane->recipe.params.baseFrequency = 0.3f;
  build();
  const Target* slider = named("sfx.param.baseFrequency");
  ASSERT_NE(slider, nullptr);
  EXPECT_STREQ(pane->targets.text(slider->value), "0.30");
  pane->focusId = slider->id;
  key(TVU_KEY_RIGHT);
  // One arrow key moves the slider by 0.05, from 0.30 to 0.35, and commits at once, so each key
  // press is an undo step of its own. The small tolerance allows for float rounding.
  EXPECT_NEAR(pane->paramValue(4), 0.35f, 1e-5f);
  EXPECT_EQ(bank->undoList.size(), entries + 1);

  // A centred slider speaks of -1..1.
  pane->recipe.params.frequencySlide = 0.5f;
  // The recipe was written directly, without going through setParam, so the layout is marked by
  // hand to bring the target's range and value up to date.
  pane->markLayout();
  build();
  const Target* slide = named("sfx.param.frequencySlide");
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->range[0], -1.0f);
  EXPECT_EQ(slide->range[1], 1.0f);
  EXPECT_FLOAT_EQ(slide->range[2], 0.5f);
  // The range carries the real value of 0.5 between -1 and 1, while the text gives the position
  // along the track: (0.5 + 1) / 2 = 0.75.
  EXPECT_STREQ(pane->targets.text(slide->value), "0.75");
}

TEST_F(SfxPane, CommandZUndoesOnlyTheShownSoundsLastEdit) {
  attachMadeBank();
  const uint32_t first = bank->selected;
  pane->makeSound();  // "sound 2", now selected
  build();
  const uint32_t second = bank->selected;
  ASSERT_NE(first, second);
  // Selecting changes only the bank. The build after it lets the pane take up the newly selected
  // sound, so that the next chooseTone edits that one.
  bank->select(first);
  build();
  pane->chooseTone(2);
  bank->select(second);
  build();
  pane->chooseTone(3);
  const Recipe firstEdited = bank->find(first)->recipe;
  key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_NE(bank->find(second)->recipe.params.waveform, 3);
  EXPECT_EQ(bank->find(first)->recipe.params, firstEdited.params) << "the other sound keeps its edit";
  // Undo changes the sound stored in the bank, and the pane must load the result. If it kept its
  // old copy, the next edit would bring the undone tone back.
  EXPECT_EQ(pane->recipe.params, bank->find(second)->recipe.params);
}

TEST_F(SfxPane, TheWindowsUndoCommandsReachTheShownSoundOnEveryPlatform) {
  // What the window sends for Edit > Undo and Redo and their chords: the core's
  // command modifier, which Ctrl gives outside the Mac.
  for (const uint32_t platform : {kPlatformMac, kPlatformWindows, kPlatformWeb}) {
    attachMadeBank();
    pane->hostPlatform = platform;
    const uint8_t made = pane->recipe.params.waveform;
    const char* why = nullptr;
    // The answers are 0 for a command that is the pane's but can't run now, with the reason in
    // why, 1 for one that can, and 0xFFFFFFFF for a command the pane doesn't know. Making the
    // sound doesn't count as an edit to undo within it.
    EXPECT_EQ(pane->commandState("edit.undo", &why), 0u) << platform;
    EXPECT_STREQ(why, "Nothing to undo");
    EXPECT_EQ(pane->commandState("file.save", &why), 0xFFFFFFFFu) << "not the pane's command";
    // Choosing the current tone again adds no step, so a tone other than the made one is picked: 2
    // if the sound was made with 3, otherwise 3.
    pane->chooseTone(made == 3 ? 2 : 3);
    const uint8_t edited = pane->recipe.params.waveform;
    EXPECT_EQ(pane->commandState("edit.undo", &why), 1u) << platform;
    key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
    EXPECT_EQ(bank->find(bank->selected)->recipe.params.waveform, made) << platform;
    EXPECT_EQ(pane->commandState("edit.redo", &why), 1u) << platform;
    key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND | TVU_MOD_SHIFT, 'z');
    EXPECT_EQ(bank->find(bank->selected)->recipe.params.waveform, edited) << platform;
  }
}

TEST_F(SfxPane, EmptyBanksShowTheirState) {
  bank = std::make_unique<SoundBank>();
  pane->attachBank(bank.get());
  build();
  std::vector<std::string> texts = textsOf(pane->buildFrame(now += 1), kContentLayer);
  EXPECT_TRUE(contains(texts, "Pick a sound"));
  EXPECT_TRUE(contains(texts, "SFX shows the sound picked in the bank."));
  ASSERT_NE(named("sfx.make"), nullptr);

  // The sound is put into the list directly, without add(), so its id, the empty selection and the
  // generation that tells of a change are all set by hand.
  BankSound one;
  one.id = 7;
  one.name = "boom";
  bank->sounds.push_back(one);
  bank->selected = 0;
  bank->generation++;
  pane->markLayout();
  texts = textsOf(build(), kContentLayer);
  EXPECT_TRUE(contains(texts, "Pick a sound"));
  // A bank that has sounds but no selection asks for a pick only. The make button belongs to the
  // state in which the bank is empty.
  EXPECT_FALSE(contains(texts, "Make a Sound Effect"));
  EXPECT_EQ(named("sfx.make"), nullptr);
}

TEST_F(SfxPane, MakeTakesTheFirstFreeNumberSelectsAndPlays) {
  game::Session session;
  pane->attachGame(&session);
  bank = std::make_unique<SoundBank>();
  bank->add("sound 1", wavOf(0.1f), nullptr, kMadeHere);
  bank->add("sound 3", wavOf(0.2f), nullptr, kMadeHere);
  // Nothing is selected beforehand, so the selection checked below can only come from makeSound,
  // which must also point the pane's soundId at the new sound.
  bank->selected = 0;
  pane->attachBank(bank.get());
  pane->makeSound();
  const BankSound* made = bank->find(bank->selected);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "sound 2");
  EXPECT_EQ(pane->soundId, made->id);
  EXPECT_TRUE(pane->playingHere());
  pane->attachGame(nullptr);
}

TEST_F(SfxPane, RecordedAndImportedSoundsOpenAsAudio) {
  struct Case {
    Origin origin;
    const char* words;
  };
  for (const Case c : {Case{kRecorded, "“take” is a recording, so it opens as audio."},
                       Case{kImported, "“take” was imported, so it opens as audio."}}) {
    bank = std::make_unique<SoundBank>();
    bank->add("take", wavOf(0.3f), nullptr, c.origin);
    pane->attachBank(bank.get());
    build();
    EXPECT_FALSE(pane->hasRecipe);
    EXPECT_EQ(pane->noRecipeWords(), c.words);
    ASSERT_NE(named("sfx.no-recipe"), nullptr);
    EXPECT_EQ(named("sfx.more-like-this"), nullptr);
    EXPECT_EQ(named("sfx.param.baseFrequency"), nullptr);
    // The tray splits the controls over tabs. Tabs 1 to 3 must each show the notice in place of
    // their rows, since without a recipe there are no parameters to edit.
    for (uint32_t tab = 1; tab <= 3; ++tab) {
      pane->setTray(View::Tray{1, 300, 340, {tab, 0}});
      build();
      EXPECT_NE(named("sfx.no-recipe"), nullptr) << tab;
      EXPECT_EQ(named("sfx.param.baseFrequency"), nullptr) << tab;
      EXPECT_EQ(named("sfx.tone.0"), nullptr) << tab;
    }
    pane->setTray(View::Tray{});
    // Detached before the next turn replaces the bank, so the pane isn't left with a pointer to
    // the one being destroyed.
    pane->attachBank(nullptr);
  }
}

TEST_F(SfxPane, TheToneRowFollowsTheWidthAndTheMenuTicksTheCurrentTone) {
  pane->setSize(900, 900);
  build();
  const char* labels[] = {"Retro (Square)", "Buzzy (Sawtooth)", "Soft (Triangle)", "Noise (Noise)"};
  for (unsigned i = 0; i < 4; ++i) {
    const Target* tone = named(("sfx.tone." + std::to_string(i)).c_str());
    ASSERT_NE(tone, nullptr) << i;
    EXPECT_STREQ(pane->targets.text(tone->label), labels[i]);
  }
  pane->setSize(240, 900);
  build();
  // Too narrow for four segments, the row becomes one menu button named without a number. Its
  // value is the plain word "Retro", while the labels of the segments add the wave's name in
  // brackets.
  const Target* menu = named("sfx.tone");
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(pane->targets.text(menu->value), "Retro");
  pane->activate(*menu, kActionPress);
  ASSERT_EQ(pane->menuRows.count, 4u);
  EXPECT_TRUE(pane->menuRows.data[0].flags & TVU_MENU_CHECKED);
  EXPECT_FALSE(pane->menuRows.data[1].flags & TVU_MENU_CHECKED);
  const size_t steps = pane->undoStack.size();
  // Menu ids for the tones are kMenuTone plus the waveform number, so adding 0 chooses the first
  // tone, the one already ticked.
  pane->menuChosen(SfxView::kMenuTone + 0);
  EXPECT_EQ(pane->undoStack.size(), steps) << "the current tone again is no step";
}

TEST_F(SfxPane, AHoveredToneSegmentLightsItsWord) {
  pane->setSize(900, 900);
  build();
  const Target* soft = named("sfx.tone.2");
  ASSERT_NE(soft, nullptr);
  const auto colourOfSoft = [&](const TVUFrame* frame) {
    for (uint32_t i = 0; i < frame->layer_count; ++i) {
      const TVULayer& layer = frame->layers[i];
      if (layer.id != kContentLayer) continue;
      for (uint32_t c = 0; c < layer.command_count; ++c) {
        const TVUCommand& command = layer.commands[c];
        // The segment draws only the word "Soft"; the longer "Soft (Triangle)" is the target's
        // label, so a search for the label would find no text command.
        if (command.kind == TVU_CMD_TEXT && std::string(layer.text + command.text_offset, command.text_length) == "Soft") {
          return command.color;
        }
      }
    }
    return 0u;
  };
  const uint32_t resting = colourOfSoft(pane->buildFrame(now += 1));
  EXPECT_NE(resting, pane->theme->text) << "an unchosen segment's word is dimmed";
  TVUEvent move{};
  move.kind = TVU_EVENT_MOVE;
  move.pointer = TVU_POINTER_MOUSE;
  move.x = (soft->x0 + soft->x1) / 2;
  move.y = (soft->y0 + soft->y1) / 2 - pane->scrollY;
  pane->handleEvent(move);
  ASSERT_EQ(pane->hoveredId, soft->id);
  EXPECT_EQ(colourOfSoft(pane->buildFrame(now += 1)), pane->theme->text);
}

TEST_F(SfxPane, KeysAndMenuRowsFollowTheHost) {
  // Space belongs to a focused button; the sound plays only from nothing or a slider.
  game::Session session;
  pane->attachGame(&session);
  build();
  const Recipe before = pane->recipe;
  // With the button focused, Space must press it instead of playing the sound. A changed preset
  // seed shows that a new variation was drawn.
  pane->focusId = named("sfx.more-like-this")->id;
  key(TVU_KEY_SPACE);
  EXPECT_NE(pane->recipe.presetSeed, before.presetSeed) << "Space pressed More Like This";
  pane->attachGame(nullptr);

  struct Case {
    uint32_t platform;
    const char* undo;
    const char* redo;
  };
  // Linux reports the Windows kind, whose chords the window shows there.
  const Case cases[] = {{kPlatformMac, "Undo\t\u2318Z", "Redo\t\u21e7\u2318Z"},
                        {kPlatformWindows, "Undo\tCtrl+Z", "Redo\tCtrl+Y"}};
  // A tab character separates the title from its shortcut. The chord is chosen from hostPlatform
  // when the menu opens, so the menu is opened again after each change of platform.
  for (const Case& c : cases) {
    pane->hostPlatform = c.platform;
    build();
    const Target* more = named("pane.more");
    ASSERT_NE(more, nullptr);
    pane->activate(*more, kActionPress);
    ASSERT_GE(pane->menuRows.count, 2u);
    EXPECT_STREQ(pane->menuRows.data[0].title, c.undo);
    EXPECT_STREQ(pane->menuRows.data[1].title, c.redo);
  }
}

TEST_F(SfxPane, ATouchPressReachesTheEndsOfATrackInsideTheKnobMargin) {
  pane->setTouch(true);
  build();
  const Target* slider = named("sfx.param.baseFrequency");
  ASSERT_NE(slider, nullptr);
  const float y = (slider->y0 + slider->y1) / 2 - pane->scrollY;
  TVUEvent e{};
  e.pointer = TVU_POINTER_TOUCH;
  e.y = y;
  // In touch mode the track ends 14 points inside each edge of the row. Pressing exactly there
  // must give the full 0 and 1, so that a finger can reach both ends of the range.
  for (const auto& [x, value] : {std::pair{slider->x0 + 14, 0.0f}, std::pair{slider->x1 - 14, 1.0f}}) {
    e.kind = TVU_EVENT_PRESS;
    e.x = x;
    pane->handleEvent(e);
    EXPECT_EQ(pane->dragParam, 4);
    EXPECT_FLOAT_EQ(pane->paramValue(4), value);
    e.kind = TVU_EVENT_RELEASE;
    pane->handleEvent(e);
  }
  // A finger just under the row, in the gap before the next one, still takes the slider.
  e.kind = TVU_EVENT_PRESS;
  e.x = (slider->x0 + slider->x1) / 2;
  e.y = slider->y1 + 3 - pane->scrollY;
  pane->handleEvent(e);
  EXPECT_EQ(pane->dragParam, 4);
  e.kind = TVU_EVENT_RELEASE;
  pane->handleEvent(e);
  e.kind = TVU_EVENT_PRESS;
  e.pointer = TVU_POINTER_MOUSE;
  // The event still has the position 3 points below the row, where the finger was accepted a
  // moment ago. Only the pointer kind has changed, which shows that the wider reach depends on
  // touch.
  pane->handleEvent(e);
  EXPECT_EQ(pane->dragParam, -1) << "a mouse hits exactly";
}

TEST_F(SfxPane, PulseWidthMovesOnlyWithTheRetroTone) {
  // The pulse width slider is laid out among the advanced controls, so without this the lookup
  // below would find nothing.
  pane->advancedOpen = true;
  pane->chooseTone(1);
  build();
  const Target* width = named("sfx.param.dutyCycle");
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->flags & kTargetDisabled, kTargetDisabled);
  const float before = pane->recipe.params.dutyCycle;
  // The press lands near the right end, where an enabled slider would start a drag and jump to a
  // high value. Both the drag state and the parameter must stay as they were.
  pointer(TVU_EVENT_PRESS, width->x1 - 12, (width->y0 + width->y1) / 2 - pane->scrollY);
  EXPECT_EQ(pane->dragParam, -1);
  EXPECT_EQ(pane->recipe.params.dutyCycle, before);
  pane->chooseTone(0);
  build();
  EXPECT_EQ(named("sfx.param.dutyCycle")->flags & kTargetDisabled, 0u);
}

TEST_F(SfxPane, ResetIsLaidOutOnlyWhileAdvancedIsOpenWithAPreset) {
  build();
  EXPECT_EQ(named("sfx.reset"), nullptr);
  pane->advancedOpen = true;
  pane->markLayout();
  build();
  EXPECT_NE(named("sfx.reset"), nullptr);
  // A preset of -1 means the recipe comes from no preset, so there is no first draw to return to
  // and the button is left out although Advanced is still open.
  pane->recipe.preset = -1;
  pane->markLayout();
  build();
  EXPECT_EQ(named("sfx.reset"), nullptr);
  // Narrow: the summary does not fit beside the button and wraps under it.
  pane->setSize(320, 900);
  build();
  EXPECT_GT(pane->summaryLines, 0u);
}

TEST_F(SfxPane, TheFooterSaysWhereEditsGo) {
  pane->hostPlatform = kPlatformMac;
  // Without a bank the words speak of the pane's private history. Once a bank is attached they
  // name its stem, "effects", and limit undo to the shown sound.
  EXPECT_EQ(pane->footerWords(), "Space plays it · ⌘Z undoes");
  attachMadeBank();
  EXPECT_EQ(pane->footerWords(), "Saved in effects as you go · ⌘Z undoes in this sound");
}

TEST_F(SfxPane, TheTrayStripFollowsTheCardEdgeAndTabsHoldTheirRows) {
  pane->setTray(View::Tray{1, 300, 340, {2, 0}});
  build();
  const Target* wave = named("sfx.wave");
  ASSERT_NE(wave, nullptr);
  const float strip = wave->y1 - wave->y0;
  pane->setTray(View::Tray{1, 360, 400, {2, 0}});
  build();
  // Moving the tray's edge from 300 to 360 adds the same 60 points to the waveform strip. The edge
  // at 2000 below shows the limit: the strip grows no taller than 280.
  EXPECT_FLOAT_EQ(named("sfx.wave")->y1 - named("sfx.wave")->y0, strip + 60);
  pane->setTray(View::Tray{1, 2000, 2040, {2, 0}});
  build();
  EXPECT_FLOAT_EQ(named("sfx.wave")->y1 - named("sfx.wave")->y0, 280);
  pane->setTray(View::Tray{1, 400, 440, {2, 0}});
  build();
  for (const char* id : {"sfx.param.baseFrequency", "sfx.param.frequencySlide", "sfx.param.vibratoDepth", "sfx.group.1",
                         "sfx.group.2", "sfx.group.3"}) {
    EXPECT_NE(named(id), nullptr) << id;
  }
  // The punch slider belongs to a different tab, so its absence shows that the tab filters the
  // rows and doesn't merely scroll to them.
  EXPECT_EQ(named("sfx.param.sustainPunch"), nullptr);
  pane->setTray(View::Tray{1, 400, 440, {0, 0}});
  build();
  EXPECT_NE(named("sfx.preset.laser"), nullptr);
  // A pane no taller than the tray edge lays out nothing below it.
  pane->setTray(View::Tray{1, 400, 900, {0, 0}});
  build();
  EXPECT_EQ(named("sfx.preset.laser"), nullptr);
  // With no room under the tray, the content starts directly below the bar again.
  EXPECT_FLOAT_EQ(pane->contentTop(), pane->barSize);
}

TEST_F(SfxPane, TheChipRenamesThroughTheBank) {
  attachMadeBank();
  const Target* chip = named("pane.chip");
  ASSERT_NE(chip, nullptr);
  pane->activate(*chip, kActionPress);
  // The edit field reaches 60 points past the chip's right edge, which leaves room to type a name
  // longer than the present one.
  EXPECT_FLOAT_EQ(pane->fieldRect[2], chip->x1 + 60);
  EXPECT_STREQ(pane->fieldText.data, "sound 1");
  EXPECT_STREQ(pane->fieldLabel.data, "Sound name");
  pane->fieldEnded("zap", kFieldReturn);
  EXPECT_EQ(bank->find(bank->selected)->name, "zap");
  bank->add("boom", wavOf(0.2f), nullptr, kMadeHere);
  // The first sound is selected again by its id, so the name checked at the end belongs to the
  // renamed sound whatever add() left selected.
  bank->select(bank->sounds.front().id);
  build();
  pane->fieldEnded("boom", kFieldReturn);
  EXPECT_EQ(bank->find(bank->selected)->name, "zap");
}

TEST(SfxPaneCalls, TheBankCallAttachesSoundEffectPanesAndIgnoresOthers) {
  // The views are created by kind through the C call, so both the code editor and the sound panes
  // have to be registered before either can be made.
  code::registerCodeEditor();
  registerSoundPanes();
  const TVUPlatform platform{nullptr, nullptr};
  SoundBank bank;
  bank.add("pop", wavOf(0.2f), nullptr, kMadeHere);
  TVUViewHandle* codeView = tvu_view_create(TVU_VIEW_CODE, &platform);
  ASSERT_NE(codeView, nullptr);
  // A code view has no use for a bank, and a null view is no view at all. Both calls must simply
  // return, so the only thing tested is that they do no harm.
  tvu_view_set_sound_bank(codeView, reinterpret_cast<TVUSoundBank*>(&bank));
  tvu_view_set_sound_bank(nullptr, reinterpret_cast<TVUSoundBank*>(&bank));
  tvu_view_destroy(codeView);

  TVUViewHandle* sfxView = tvu_view_create(TVU_VIEW_SFX, &platform);
  ASSERT_NE(sfxView, nullptr);
  auto* sfx = dynamic_cast<SfxView*>(viewOf(sfxView));
  ASSERT_NE(sfx, nullptr);
  tvu_view_set_size(sfxView, 600, 800);
  tvu_view_set_sound_bank(sfxView, reinterpret_cast<TVUSoundBank*>(&bank));
  EXPECT_EQ(sfx->bank, &bank);
  // The bank pointer is set by the call itself, but the pane takes up the selected sound only when
  // a frame is built, so soundId is read after this.
  tvu_view_frame(sfxView, 0);
  EXPECT_EQ(sfx->soundId, bank.selected);
  EXPECT_NE(sfx->soundId, 0u);
  // Detaching works in the same two stages: the frame after it clears the sound. It also happens
  // while the local bank still exists, and before the handle is destroyed by hand.
  tvu_view_set_sound_bank(sfxView, nullptr);
  tvu_view_frame(sfxView, 1);
  EXPECT_EQ(sfx->bank, nullptr);
  EXPECT_EQ(sfx->soundId, 0u) << "detaching clears the shown sound";
  tvu_view_destroy(sfxView);
}

}  // namespace
}  // namespace tvu::sound
