// The bank pane: its list, bar and foot, the keys, making and renaming sounds,
// the menus (each pane answering for its own sound), and its registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/take.h"
#include "test-support/wav_writer.h"

namespace tvu::sound {
namespace {

using testing::textsOf;

using testing::kBarLayer;
using testing::kContentLayer;
// Layers are found by comparing ids, so these two must match the ids the pane gives its foot and
// its tooltips. With a wrong id colourOf finds no layer and returns 0.
constexpr uint32_t kFootLayer = 3;
constexpr uint32_t kTipLayer = 4;

using testing::coinRecipe;
using testing::toneWav;

// Keeps the process's microphone setting as it was found.
struct MicrophoneAs {
  // The old setting is read in the initialiser, before the body overwrites it. Because the
  // destructor puts it back, a test that stops early at a failed ASSERT still leaves the next test
  // the setting it expects.
  explicit MicrophoneAs(bool present) : was(microphone()) { setMicrophone(present); }
  ~MicrophoneAs() { setMicrophone(was); }
  bool was;
};

// Each test starts from a bank with the stem "sfx" and two sounds: coin, made here with a recipe,
// and laser, imported without one. Coin is selected and a 600 by 500 pane is attached, so tests
// reach into the bank and the pane directly and compare the two.
class BankPane : public ::testing::Test {
 protected:
  void SetUp() override {
    bank.stem = "sfx";
    const Recipe recipe = coinRecipe();
    coin = bank.add("coin", toneWav(0.5), &recipe, kMadeHere);
    laser = bank.add("laser", toneWav(0.25), nullptr, kImported);
    // The selection is set by hand, so no test depends on which sound add() leaves selected.
    bank.select(coin);
    attach(pane);
  }
  // Takes the view as an argument because some tests put a second pane on the same session and
  // bank, either to give it another width or to destroy it while the fixture's own pane stays
  // open.
  void attach(BankView& view, float width = 600) {
    testing::setUp(view, TVU_VIEW_BANK, width, 500);
    view.attachGame(&session);
    view.attachBank(&bank);
  }
  // Time moves on by a sixtieth of a second per call, so frames built here never repeat a time.
  // The tooltip test passes its own times to buildFrame instead, since it checks exact delays.
  const TVUFrame* build() { return pane.buildFrame(now += 1.0 / 60); }
  // Keys go in through handleEvent, so the pane itself decides between the focused target, the
  // selected row and a command. The character is filled in only for TVU_KEY_CHARACTER presses such
  // as Command Z.
  void key(uint32_t code, uint32_t modifiers = 0, uint32_t character = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.modifiers = modifiers;
    e.character = character;
    pane.handleEvent(e);
  }
  // Lays out first, so the row reflects the current bank. The pointer leads into the pane's own
  // target list: look the row up again after anything that causes a new layout, or keep its id
  // instead.
  const Target* row(uint32_t id) {
    pane.ensureLayout();
    return pane.findTag(BankView::kTagRow, id);
  }
  // Collects the target names in list order, so comparing the result with a vector checks the
  // order of the rows as well as their presence.
  std::vector<std::string> names(uint32_t tag) {
    pane.ensureLayout();
    std::vector<std::string> out;
    for (uint32_t i = 0; i < pane.targets.count; ++i) {
      const Target& t = pane.targets.targets[i];
      if (GamePane::tagOf(t) == tag) out.emplace_back(pane.targets.text(t.name));
    }
    return out;
  }
  // The colour of the first text command drawing `text` in a layer, or 0.
  static uint32_t colourOf(const TVUFrame* frame, uint32_t layerId, const std::string& text) {
    for (uint32_t i = 0; i < frame->layer_count; ++i) {
      const TVULayer& layer = frame->layers[i];
      if (layer.id != layerId) continue;
      for (uint32_t c = 0; c < layer.command_count; ++c) {
        const TVUCommand& command = layer.commands[c];
        // A text command holds an offset and a length into its layer's text, so the string is cut
        // out by length instead of being read up to a terminator.
        if (command.kind == TVU_CMD_TEXT &&
            std::string(layer.text + command.text_offset, command.text_length) == text) {
          return command.color;
        }
      }
    }
    return 0;
  }
  static bool hasRectIn(const TVUFrame* frame, uint32_t layerId, uint32_t colour, float y0, float y1) {
    for (uint32_t i = 0; i < frame->layer_count; ++i) {
      const TVULayer& layer = frame->layers[i];
      if (layer.id != layerId) continue;
      for (uint32_t c = 0; c < layer.command_count; ++c) {
        const TVUCommand& command = layer.commands[c];
        // The heights are compared exactly, which works because callers pass the y0 and y1 of the
        // row's own target. The horizontal extent is left out of the comparison.
        if (command.kind == TVU_CMD_RECT && command.color == colour && command.y0 == y0 && command.y1 == y1) {
          return true;
        }
      }
    }
    return false;
  }

  // The session and the bank are declared before the pane. Members are destroyed in reverse order,
  // so the pane goes first, while what it is attached to still exists.
  game::Session session;
  SoundBank bank;
  BankView pane;
  uint32_t coin = 0;
  uint32_t laser = 0;
  double now = 0;
};

TEST_F(BankPane, ListsTheBankWithTheSelectedRowTheChipAndTheFoot) {
  const TVUFrame* frame = build();
  const std::vector<std::string> bar = textsOf(frame, kBarLayer);
  EXPECT_NE(std::find(bar.begin(), bar.end(), "sfx"), bar.end()) << "the chip names the bank";
  EXPECT_EQ(names(BankView::kTagRow), (std::vector<std::string>{"bank.sound.coin", "bank.sound.laser"}));

  const Target* selected = row(coin);
  const Target* other = row(laser);
  ASSERT_NE(selected, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(selected->flags & kTargetSelected, 0u);
  EXPECT_EQ(other->flags & kTargetSelected, 0u);
  const std::string coinValue = pane.targets.text(selected->value);
  const std::string laserValue = pane.targets.text(other->value);
  // A sound made here has its length followed by the origin words, while the imported laser has
  // the bare durationWords text. The two values then serve below to find the detail texts in the
  // frame.
  EXPECT_TRUE(coinValue.ends_with(" \u00b7 made here")) << coinValue;
  EXPECT_EQ(laserValue, durationWords(bank.find(laser)->duration)) << "an imported sound shows its length only";

  const Theme& th = *pane.theme;
  EXPECT_TRUE(hasRectIn(frame, kContentLayer, th.accentTint, selected->y0, selected->y1));
  EXPECT_FALSE(hasRectIn(frame, kContentLayer, th.accentTint, other->y0, other->y1));
  EXPECT_EQ(colourOf(frame, kContentLayer, coinValue), th.text) << "the selected row's details";
  EXPECT_EQ(colourOf(frame, kContentLayer, laserValue), th.textSecondary);
  EXPECT_EQ(colourOf(frame, kFootLayer, "Sound(\"sfx/coin\")"), th.warning);
}

// In a narrow pane a row's name and its length with "made here" stop before the
// mini waveform at the row's right (the fixed metrics give 7 points a byte).
TEST_F(BankPane, ANarrowRowsTextsStopBeforeItsWaveform) {
  BankView narrow;
  attach(narrow, 220);
  const TVUFrame* frame = narrow.buildFrame(1);
  narrow.ensureLayout();
  const Target* row = narrow.findTag(BankView::kTagRow, coin);
  ASSERT_NE(row, nullptr);
  // The waveform's left edge lies 52 points in from the row's right edge, and no text may pass it.
  const float waveform = row->x1 - 52;
  const std::string name = "coin";
  const std::string detail = narrow.targets.text(row->value);
  uint32_t seen = 0;
  for (uint32_t i = 0; i < frame->layer_count; ++i) {
    const TVULayer& layer = frame->layers[i];
    if (layer.id != kContentLayer) continue;
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& command = layer.commands[c];
      const std::string text(layer.text + command.text_offset, command.text_length);
      if (command.kind != TVU_CMD_TEXT || command.y0 < row->y0 || command.y0 > row->y1) continue;
      if (text != name && text != detail) continue;
      // The length is counted in bytes, as the fixed metrics do: "coin" is 4 bytes and so 28
      // points wide, and the middle dot in the detail takes two bytes in UTF-8 and so 14 points.
      float right = command.x0 + 7 * static_cast<float>(text.size());
      // A text clipped at its end is cut off at x1, so its visible right edge is the smaller of
      // its full width and that limit.
      if ((command.flags & TVU_CLIP_END) != 0) right = std::min(right, command.x1);
      EXPECT_LE(right, waveform) << text;
      ++seen;
    }
  }
  // Without this count the loop would also pass when neither text was drawn. Exactly the name and
  // the detail must have been measured.
  EXPECT_EQ(seen, 2u) << detail;
}

// Starting with nothing selected, the four keys give coin, coin, laser, laser: Up on the first row
// and Down on the last one leave the selection where it is.
TEST_F(BankPane, UpAndDownMoveTheSelectionAndStopAtTheEnds) {
  bank.select(0);
  key(TVU_KEY_DOWN);
  EXPECT_EQ(bank.selected, coin) << "Down with no selection takes the first";
  key(TVU_KEY_UP);
  EXPECT_EQ(bank.selected, coin);
  key(TVU_KEY_DOWN);
  key(TVU_KEY_DOWN);
  EXPECT_EQ(bank.selected, laser);
}

TEST_F(BankPane, DeleteStopsThePlayingSoundAndRemovesIt) {
  pane.togglePlay(coin);
  ASSERT_TRUE(pane.playsSound(coin));
  key(TVU_KEY_BACKSPACE);
  EXPECT_FALSE(pane.playingHere());
  EXPECT_EQ(bank.find(coin), nullptr);
  EXPECT_EQ(bank.selected, laser) << "the selection moves to the neighbour";
}

TEST_F(BankPane, CommandZUndoesAndRedoesTheSelectedSoundOnly) {
  const std::vector<uint8_t> laserBefore = bank.find(laser)->bytes;
  const std::vector<uint8_t> laserAfter = toneWav(0.3);
  const std::vector<uint8_t> coinAfter = toneWav(0.4);
  // Laser is edited first and coin second, so coin holds the newest edit in the bank. An undo that
  // simply took the bank's last step would change coin and fail the checks below.
  ASSERT_TRUE(bank.applyFx(laser, laserAfter));
  ASSERT_TRUE(bank.applyFx(coin, coinAfter));
  bank.select(laser);
  key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_EQ(bank.find(laser)->bytes, laserBefore);
  EXPECT_EQ(bank.find(coin)->bytes, coinAfter) << "another sound's newer edit stays";
  key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND | TVU_MOD_SHIFT, 'Z');
  EXPECT_EQ(bank.find(laser)->bytes, laserAfter);

  // Both sounds have an edit that could be undone at this point, laser because of the redo just
  // above, so the unchanged bytes show that the key did nothing without a selection.
  bank.select(0);
  key(TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_EQ(bank.find(coin)->bytes, coinAfter) << "no selection: nothing is undone";
  EXPECT_EQ(bank.find(laser)->bytes, laserAfter);
}

TEST_F(BankPane, ReturnAndSpaceActOnTheFocusedTarget) {
  pane.ensureLayout();
  pane.focusId = pane.findTag(BankView::kTagFxOpen, 0)->id;
  // fieldSerial changes when the pane opens a text field. Keeping the number from before Return
  // shows whether the key started a rename or pressed the focused button.
  const uint32_t fields = pane.fieldSerial;
  key(TVU_KEY_RETURN);
  EXPECT_EQ(pane.fieldSerial, fields) << "Return pressed the effect button rather than renaming";
  EXPECT_EQ(pane.renamingId, 0u);
  EXPECT_EQ(pane.panel, 1u) << "the effect panel opened";
  EXPECT_EQ(pane.panelSound, coin);
  key(TVU_KEY_ESCAPE);
  ASSERT_EQ(pane.panel, 0u);

  pane.focusId = row(coin)->id;
  key(TVU_KEY_SPACE);
  EXPECT_TRUE(pane.playsSound(coin));
  key(TVU_KEY_RETURN);
  EXPECT_EQ(pane.renamingId, coin) << "Return on a row renames";
  EXPECT_NE(pane.fieldSerial, fields);
}

// At 180 points the bar has room for one add button only, whose menu holds the three ways to add a
// sound under ids 1 to 3. At 600 the icons return and that button is no longer laid out.
TEST_F(BankPane, ANarrowBarFoldsTheIconsIntoTheAddMenu) {
  MicrophoneAs mic(true);
  pane.setSize(180, 500);
  pane.ensureLayout();
  EXPECT_FALSE(pane.iconsFit);
  const Target* add = pane.findTag(BankView::kTagAdd, 0);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(pane.findTag(BankView::kTagAddMake, 0), nullptr);
  pane.activate(*add, kActionPress);
  ASSERT_EQ(pane.menuRows.count, 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(pane.menuRows.data[i].id, i + 1);

  pane.setSize(600, 500);
  pane.ensureLayout();
  EXPECT_TRUE(pane.iconsFit);
  EXPECT_EQ(pane.findTag(BankView::kTagAdd, 0), nullptr);
  EXPECT_NE(pane.findTag(BankView::kTagAddRecord, 0), nullptr);
}

TEST_F(BankPane, WithoutAMicrophoneRecordingIsDisabledEverywhere) {
  MicrophoneAs mic(false);
  // setMicrophone is not given a pane, so the test marks the layout itself to have the record
  // icon's state worked out again.
  pane.markLayout();
  pane.ensureLayout();
  const Target* icon = pane.findTag(BankView::kTagAddRecord, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(icon->flags & kTargetDisabled, 0u);
  EXPECT_STREQ(pane.targets.text(icon->value), "This device has no microphone");

  pane.setSize(180, 500);
  pane.ensureLayout();
  pane.activate(*pane.findTag(BankView::kTagAdd, 0), kActionPress);
  ASSERT_EQ(pane.menuRows.count, 3u);
  EXPECT_STREQ(pane.menuRows.data[1].title, "Record\u2026");
  // Flags of 0 lack TVU_MENU_ENABLED, so the Record row is still listed in the folded menu but
  // can't be chosen, just as the icon stays in the wide bar with its disabled flag.
  EXPECT_EQ(pane.menuRows.data[1].flags, 0u);
}

TEST_F(BankPane, MakingASoundTakesTheFirstFreeNumberSelectsAndPlaysIt) {
  // With "sound 1" and "sound 3" taken, the first free number is 2. Counting the sounds and adding
  // one would give 3, which is in use.
  ASSERT_TRUE(bank.rename(coin, "sound 1"));
  ASSERT_TRUE(bank.rename(laser, "sound 3"));
  pane.makeSound();
  const BankSound& made = bank.sounds.back();
  EXPECT_EQ(made.name, "sound 2");
  EXPECT_EQ(bank.selected, made.id);
  EXPECT_TRUE(made.recipe.present);
  EXPECT_TRUE(pane.playsSound(made.id));
}

TEST_F(BankPane, ALongNameIsCutInTheRowTarget) {
  const std::string name(60, 'a');
  ASSERT_TRUE(bank.rename(laser, name));
  pane.markLayout();
  const Target* target = row(laser);
  ASSERT_NE(target, nullptr);
  // The name includes the prefix "bank.sound.", which is 11 bytes, so 36 of the 60 letters remain
  // in the 47. Code that needs the full name has to read the label.
  EXPECT_EQ(std::string(pane.targets.text(target->name)).size(), 47u);
  EXPECT_STREQ(pane.targets.text(target->label), name.c_str()) << "the label keeps the whole name";
}

TEST_F(BankPane, RenamingCommitsTrimmedNamesAndNeverACancelledField) {
  pane.ensureLayout();
  pane.rename(coin);
  ASSERT_EQ(pane.renamingId, coin);
  // The bank's generation moves with its edits, so an equal number afterwards proves that "  coin
  // " was trimmed to the present name and then dropped, not stored again.
  const uint32_t generation = bank.generation;
  pane.fieldEnded("  coin  ", kFieldReturn);
  EXPECT_EQ(bank.find(coin)->name, "coin");
  EXPECT_EQ(bank.generation, generation) << "an unchanged name makes no edit";
  EXPECT_EQ(pane.renamingId, 0u);

  pane.rename(coin);
  pane.fieldEnded("gem", kFieldCancelled);
  EXPECT_EQ(bank.find(coin)->name, "coin");
  pane.rename(coin);
  // Leaving the field commits the name as Return does; only kFieldCancelled discards it. Ending a
  // field clears renamingId, which is why rename is called again before each case.
  pane.fieldEnded("gem", kFieldLeft);
  EXPECT_EQ(bank.find(coin)->name, "gem");
}

TEST_F(BankPane, EachPaneAnswersItsOwnRowMenu) {
  SoundBank other;
  other.stem = "music";
  other.add("theme", toneWav(0.1), nullptr, kImported);
  other.add("fanfare", toneWav(0.1), nullptr, kImported);
  BankView second;
  testing::setUp(second, TVU_VIEW_BANK, 600, 500);
  second.attachBank(&other);

  // Ids are counted within each bank, so fanfare's id also names a sound in this bank, and as it
  // isn't coin it must be laser. If the panes shared the last menu's sound, Delete here would
  // remove laser.
  const uint32_t fanfare = other.sounds.back().id;
  ASSERT_NE(bank.find(fanfare), nullptr) << "the other bank's id names a sound here too";
  ASSERT_NE(fanfare, coin);
  pane.rowMenu(coin, 10, 10);
  second.rowMenu(fanfare, 10, 10);
  pane.menuChosen(BankView::kMenuDelete);
  EXPECT_EQ(bank.find(coin), nullptr) << "the sound this pane's menu was for";
  EXPECT_NE(bank.find(fanfare), nullptr);
  EXPECT_EQ(other.sounds.size(), 2u);
}

TEST_F(BankPane, TheMoreMenuFollowsTheSelection) {
  pane.ensureLayout();
  const Target* more = pane.findTag(GamePane::kTagMore, 0);
  ASSERT_NE(more, nullptr);
  bank.select(0);
  pane.activate(*more, kActionPress);
  ASSERT_GE(pane.menuRows.count, 4u);
  EXPECT_EQ(pane.menuRows.data[0].flags, 0u) << "nothing selected: Rename is off";
  bank.select(laser);
  // The rows are filled anew each time the menu opens, so the same button now gives an enabled
  // Rename. Duplicate then acts on the selected laser, taking the bank from two sounds to three.
  pane.activate(*more, kActionPress);
  EXPECT_EQ(pane.menuRows.data[0].flags, static_cast<uint16_t>(TVU_MENU_ENABLED));
  pane.menuChosen(BankView::kMenuDuplicate);
  EXPECT_EQ(bank.sounds.size(), 3u);
  EXPECT_NE(bank.selected, laser) << "the copy is selected";
}

TEST_F(BankPane, AnIconTooltipWaitsForHoverAndALongPressPinsIt) {
  MicrophoneAs mic(false);
  pane.markLayout();
  pane.ensureLayout();
  const Target* record = pane.findTag(BankView::kTagAddRecord, 0);
  ASSERT_NE(record, nullptr);
  // The id is copied because the frames built below may lay out again, after which the target
  // pointer can't be relied on.
  const uint32_t recordId = record->id;
  const float cx = (record->x0 + record->x1) / 2;
  const float cy = (record->y0 + record->y1) / 2;
  const std::vector<std::string> tip{"This device has no microphone"};
  TVUEvent move{};
  move.kind = TVU_EVENT_MOVE;
  move.pointer = TVU_POINTER_MOUSE;
  move.x = cx;
  move.y = cy;
  pane.handleEvent(move);
  ASSERT_EQ(pane.hoveredId, recordId);
  // The wait counts from this first frame after the move, at 1.0, and lasts 0.6 seconds: the frame
  // at 1.59 is still empty and the one at 1.6 shows the tooltip.
  EXPECT_TRUE(textsOf(pane.buildFrame(1.0), kTipLayer).empty());
  // With a resting pointer no further event arrives, so the pane has to ask for frames itself, or
  // the tooltip would not appear when its wait is over.
  EXPECT_TRUE(pane.wantsFrame()) << "a tooltip is waiting";
  EXPECT_TRUE(textsOf(pane.buildFrame(1.59), kTipLayer).empty());
  EXPECT_EQ(textsOf(pane.buildFrame(1.6), kTipLayer), tip);
  move.x = 5;
  move.y = 300;
  pane.handleEvent(move);
  EXPECT_TRUE(textsOf(pane.buildFrame(1.7), kTipLayer).empty()) << "leaving the icon hides it";

  TVUEvent press{};
  press.kind = 8;
  press.pointer = TVU_POINTER_TOUCH;
  press.x = cx;
  press.y = cy;
  pane.handleEvent(press);
  EXPECT_EQ(pane.pinnedTip, recordId);
  EXPECT_EQ(textsOf(pane.buildFrame(20.0), kTipLayer), tip) << "shown at once";
  EXPECT_EQ(textsOf(pane.buildFrame(21.49), kTipLayer), tip);
  // A pinned tooltip lasts 1.5 seconds from the first frame that shows it, here 20.0 to 21.5, and
  // building the frame at its end also clears pinnedTip.
  EXPECT_TRUE(textsOf(pane.buildFrame(21.5), kTipLayer).empty());
  EXPECT_EQ(pane.pinnedTip, 0u);

  // A finger held on the make icon: the press, the long press, the lift. The
  // tooltip pins and the lift after a long press makes no sound.
  const Target* make = pane.findTag(BankView::kTagAddMake, 0);
  ASSERT_NE(make, nullptr);
  const uint32_t makeId = make->id;
  press.x = (make->x0 + make->x1) / 2;
  press.y = (make->y0 + make->y1) / 2;
  TVUEvent down = press;
  down.kind = TVU_EVENT_PRESS;
  TVUEvent up = press;
  up.kind = TVU_EVENT_RELEASE;
  // Make adds a sound when it is pressed, so an equal count after the release shows that the long
  // press used up the touch.
  const size_t sounds = bank.sounds.size();
  pane.handleEvent(down);
  pane.handleEvent(press);
  pane.handleEvent(up);
  EXPECT_EQ(pane.pinnedTip, makeId);
  EXPECT_EQ(textsOf(pane.buildFrame(30.0), kTipLayer), std::vector<std::string>{"Make a Sound Effect"});
  EXPECT_EQ(bank.sounds.size(), sounds);
}

TEST_F(BankPane, ClosingARecordingPaneStopsItsTake) {
  auto recording = std::make_unique<BankView>();
  attach(*recording);
  bank.take.begin();
  // The take is begun on the bank and the flag set by hand, which puts the pane into its recording
  // state without a real microphone.
  recording->micOn = true;
  const float block[64] = {};
  ASSERT_TRUE(bank.take.feed(block, 64, 1, 44100));
  recording.reset();
  // The same block that was accepted before is refused now. The fixture's pane is still attached
  // to this bank, so it is the closing of the pane with micOn set that ended the take.
  EXPECT_FALSE(tvu_sound_bank_record_feed(reinterpret_cast<TVUSoundBank*>(&bank), block, 64, 1, 44100));
}

TEST(BankPaneEmpty, WithoutSoundsItOffersToMakeOne) {
  SoundBank bank;
  BankView pane;
  testing::setUp(pane, TVU_VIEW_BANK);
  pane.ensureLayout();
  EXPECT_EQ(pane.findTag(BankView::kTagMake, 0), nullptr) << "no bank: no make button";
  pane.attachBank(&bank);
  pane.markLayout();
  pane.ensureLayout();
  const Target* make = pane.findTag(BankView::kTagMake, 0);
  ASSERT_NE(make, nullptr);
  // Index 1 picks the buttons of the empty state; the icons in the bar carry the same tags with
  // index 0.
  const Target* record = pane.findTag(BankView::kTagAddRecord, 1);
  const Target* import = pane.findTag(BankView::kTagAddImport, 1);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(import, nullptr);
  EXPECT_GE(record->y0, make->y1) << "the other two ways sit under the make button";
  EXPECT_LT(record->x1, import->x0) << "side by side in a wide pane";
  pane.activate(*import, kActionPress);
  // The request for a file travels to the host inside the next frame, so a frame must be built
  // after the press before open_kind and open_name can be read.
  const TVUFrame* frame = pane.buildFrame(1);
  EXPECT_EQ(frame->open_kind, 1u);
  EXPECT_STREQ(frame->open_name, "sound") << "the host is asked for audio files to import";
  pane.ensureLayout();
  // Looked up again because the frame and the layout since then may have replaced the targets.
  make = pane.findTag(BankView::kTagMake, 0);
  pane.activate(*make, kActionPress);
  ASSERT_EQ(bank.sounds.size(), 1u);
  EXPECT_EQ(bank.sounds[0].name, "sound 1");
}

}  // namespace
}  // namespace tvu::sound
