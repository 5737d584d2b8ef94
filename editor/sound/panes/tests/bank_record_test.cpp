// The bank pane's recording panel with a stand-in for the host's microphone
// recorder: start and stop requests, the ten-second limit, Escape, adding takes
// and the two capture failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/take.h"
#include "editor/sound/testing/stand_in_recorder.h"

namespace tvu::sound {
namespace {

using testing::StandInRecorder;
using testing::contains;
using testing::textsOf;

using testing::kContentLayer;

// The tests run the pane, the bank's take and the recorder in turn, as a host would. A press
// changes the pane, its next frame carries a microphone request, and hear passes that to the
// recorder, which starts or stops. Audio pushed by a test waits in the recorder until drain moves
// it into bank.take, after the pane's frame was built, so the screen shows it one frame later.
// Tests that read the screen therefore often build twice, and several compare starts with stops to
// show that no recording is left open.
class RecordPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    bank.stem = "sfx";
    testing::setUp(pane, TVU_VIEW_BANK);
    pane.attachBank(&bank);
    pane.openRecord();
  }
  // The C interface knows the bank only as an opaque type, so this is the same address under
  // another type and passes on no ownership.
  TVUSoundBank* handle() { return reinterpret_cast<TVUSoundBank*>(&bank); }
  // One display frame as the host runs it: the pane's frame, its requests, then the recorder's drain.
  const TVUFrame* frame() {
    const TVUFrame* f = pane.buildFrame(now += 1.0 / 60);
    // The request is heard before the drain, so a start from this frame takes effect before any
    // blocks are moved.
    recorder.hear(f, handle());
    recorder.drain();
    return f;
  }
  void press(uint32_t tag) {
    // An earlier press may have changed which targets exist, so the layout is brought up to date
    // before the lookup.
    pane.ensureLayout();
    const Target* t = pane.findTag(tag, 0);
    ASSERT_NE(t, nullptr) << tag;
    pane.activate(*t, kActionPress);
  }
  void feedSeconds(double seconds) {
    // 4410 samples at 44100 Hz are a tenth of a second, so 0.5 s pushes 5 blocks and anything
    // under a tenth is dropped. The take sees them only once frame() drains the recorder.
    const std::vector<float> block(4410, 0.25f);
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) recorder.push(block.data(), 4410, 1, 44100);
  }
  void key(uint32_t code) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    pane.handleEvent(e);
  }
  // Records `seconds` of audio and stops, leaving a take held.
  void recordTake(double seconds) {
    // One button both starts and stops. The frame after each press delivers its request, and the
    // frame between them moves the audio into the take before the stop.
    press(BankView::kTagRecord);
    frame();
    feedSeconds(seconds);
    frame();
    press(BankView::kTagRecord);
    frame();
  }

  SoundBank bank;
  BankView pane;
  StandInRecorder recorder;
  double now = 0;
};

TEST_F(RecordPanel, RecordingAsksForTheMicrophoneAndTheLimitStopsItOnce) {
  press(BankView::kTagRecord);
  const TVUFrame* f = frame();
  // The pane does not open the microphone itself but asks the host through the frame's open
  // fields.
  EXPECT_EQ(f->open_kind, BankView::kMicrophoneRequest);
  EXPECT_STREQ(f->open_name, "start");
  EXPECT_TRUE(recorder.running());
  EXPECT_TRUE(pane.wantsFrame()) << "the meter and timer move while blocks arrive";

  // 110 blocks make 11 s, one second more than the take accepts, so the limit is reached during
  // the next drain.
  feedSeconds(11);
  frame();
  EXPECT_EQ(bank.take.state, Take::kStopped) << "the take stops itself at ten seconds";
  // The take stopped after the last frame was built, so this is the first frame that can ask the
  // recorder to stop. The one after it must not ask again.
  frame();
  const std::vector<std::string> texts = textsOf(frame(), kContentLayer);
  EXPECT_TRUE(contains(texts, "10.0 / 10 s"));
  EXPECT_EQ(recorder.starts, 1u);
  EXPECT_EQ(recorder.stops, 1u) << "one stop answers the one start";
  EXPECT_FALSE(recorder.running());
}

TEST_F(RecordPanel, EscapeWhileRecordingStopsDropsTheTakeAndCloses) {
  press(BankView::kTagRecord);
  frame();
  feedSeconds(0.5);
  frame();
  // There must be audio to drop, or the checks for an empty take would pass without proving
  // anything.
  ASSERT_FALSE(bank.take.samples.empty());
  key(TVU_KEY_ESCAPE);
  // The stop request still has to leave with a frame, even though Escape closes the panel.
  frame();
  EXPECT_EQ(recorder.stops, 1u);
  EXPECT_EQ(bank.take.state, Take::kIdle);
  EXPECT_TRUE(bank.take.samples.empty());
  EXPECT_EQ(pane.panel, 0u);
  EXPECT_FALSE(pane.micOn);
}

TEST_F(RecordPanel, AddToBankAddsNumberedRecordingsAndSelectsThem) {
  pane.ensureLayout();
  EXPECT_NE(pane.findTag(BankView::kTagAddTake, 0)->flags & kTargetDisabled, 0u) << "no take yet";
  recordTake(0.5);
  press(BankView::kTagAddTake);
  ASSERT_EQ(bank.sounds.size(), 1u);
  EXPECT_EQ(bank.sounds[0].name, "recording");
  EXPECT_EQ(bank.selected, bank.sounds[0].id);
  EXPECT_EQ(pane.panel, 0u);

  // Adding the first take closed the panel, so it is opened again for the second.
  pane.openRecord();
  recordTake(0.3);
  press(BankView::kTagAddTake);
  ASSERT_EQ(bank.sounds.size(), 2u);
  // The plain name is already in the bank, so the second recording gets a number, starting at 2.
  EXPECT_EQ(bank.sounds[1].name, "recording 2");
  EXPECT_EQ(bank.selected, bank.sounds[1].id);
  EXPECT_EQ(recorder.starts, recorder.stops);
}

TEST_F(RecordPanel, AHeldTakePlaysWithSpaceAndItsHintFitsThePane) {
  game::Session session;
  pane.attachGame(&session);
  pane.ensureLayout();
  EXPECT_STREQ(pane.targets.text(pane.panelTarget("bank.record.hint")->label), "Click to record");
  recordTake(0.5);
  struct Case {
    float width;
    bool touch;
    const char* hint;
  };
  // At 600 the long hint fits, and at 200 the part about Space is left out. With touch that part
  // is missing at 600 too, so there it is the input and not the width that decides.
  const Case cases[] = {{600, false, "Space plays the take \u00b7 Click to record over it"},
                        {200, false, "Click to record over this take"},
                        {600, true, "Tap to record over this take"}};
  for (const Case& c : cases) {
    pane.setSize(c.width, 500);
    pane.setTouch(c.touch);
    // The layout is marked by hand, so that each case is measured on a new one.
    pane.markLayout();
    pane.ensureLayout();
    const Target* hint = pane.panelTarget("bank.record.hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(pane.targets.text(hint->label), c.hint) << c.width << (c.touch ? " touch" : "");
  }
  pane.setTouch(false);
  key(TVU_KEY_SPACE);
  EXPECT_TRUE(pane.takePlaying());
  // The recorded audio is 0.25 throughout, so even 256 frames must hold something other than
  // silence.
  const std::vector<float> mixed = testing::mixVoice(session, 256);
  EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](float v) { return v != 0.0f; })) << "the take is heard";
  key(TVU_KEY_SPACE);
  EXPECT_FALSE(pane.takePlaying());
}

TEST_F(RecordPanel, ACaptureFailureNamesItsCauseAndSpaceTriesAgain) {
  struct Case {
    bool denied;
    const char* title;
    const char* why;
  };
  const Case cases[] = {
      {true, "Microphone Access Denied", "Enable microphone access in Settings to record audio."},
      {false, "No Microphone", "Tavlo could not open a microphone. Check that one is connected."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Escape closes the panel at the end of each case, so the next one has to open it again.
    pane.openRecord();
    press(BankView::kTagRecord);
    frame();
    // The failure may reach the take only after the next frame is built, so the texts are read
    // from the frame after that.
    recorder.fail(c.denied);
    frame();
    const std::vector<std::string> texts = textsOf(frame(), kContentLayer);
    EXPECT_TRUE(contains(texts, c.title));
    EXPECT_TRUE(contains(texts, c.why));
    EXPECT_FALSE(pane.micOn) << "the failed take is answered with a stop";
    // Read just before Space, because the case already has a start of its own and the earlier case
    // added more.
    const uint32_t starts = recorder.starts;
    key(TVU_KEY_SPACE);
    frame();
    EXPECT_EQ(bank.take.state, Take::kRecording);
    EXPECT_EQ(recorder.starts, starts + 1);
    key(TVU_KEY_ESCAPE);
    frame();
  }
  EXPECT_EQ(recorder.starts, recorder.stops);
}

TEST_F(RecordPanel, TheTimerStandsBesideThePlayButtonOrUnderItWhenNarrow) {
  struct Case {
    float width;
    bool touch;
    bool beside;
  };
  const Case cases[] = {{600, false, true}, {120, false, false}, {600, true, true}, {150, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    pane.setSize(c.width, 600);
    pane.setTouch(c.touch);
    pane.markLayout();
    pane.ensureLayout();
    const Target* play = pane.findTag(BankView::kTagPlayTake, 0);
    const Target* time = pane.panelTarget("bank.record.time");
    const Target* record = pane.findTag(BankView::kTagRecord, 0);
    const Target* wave = pane.panelTarget("bank.record.wave");
    ASSERT_TRUE(play != nullptr && time != nullptr && record != nullptr && wave != nullptr);
    // The timer stands either to the right of Play's right edge or below its bottom edge. Checking
    // both comparisons shows that exactly one holds.
    EXPECT_EQ(time->x0 > play->x1, c.beside);
    EXPECT_EQ(time->y0 > play->y1, !c.beside);
    EXPECT_GT(play->y0, wave->y1) << "the row comes under the waveform box";
    // The row under the waveform is 28 high, or 44 with touch, and a gap of 12 follows. The record
    // button thus begins 40 or 56 below the top of the timer, wherever the timer stands.
    EXPECT_FLOAT_EQ(record->y0, time->y0 + std::max(c.touch ? 44.0f : 28.0f, 28.0f) + 12);
    EXPECT_FLOAT_EQ(record->x1 - record->x0, c.touch ? 72 : 64);
    // The centre is put on a whole point, so an odd width would round down.
    EXPECT_FLOAT_EQ((record->x0 + record->x1) / 2, std::floor(c.width / 2));
  }
}

TEST_F(RecordPanel, TheMeterGrowsFromTheLeftWhileRecording) {
  press(BankView::kTagRecord);
  frame();
  feedSeconds(0.5);
  frame();  // the blocks reach the take after this frame
  const TVUFrame* f = frame();
  const Target* wave = pane.panelTarget("bank.record.wave");
  ASSERT_NE(wave, nullptr);
  // Levels are drawn 3 apart, beginning 10 inside the box. With 20 levels the meter would reach x0
  // + 10 + 60.
  const float reach = wave->x0 + 10 + 3 * static_cast<float>(bank.take.levels.size());
  // The box must still have room on the right, or the last check could not tell a growing meter
  // from a full one.
  ASSERT_LT(reach, wave->x1 - 10);
  float right = 0;
  uint32_t bars = 0;
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    const TVULayer& layer = f->layers[i];
    if (layer.id != kContentLayer) continue;
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& cmd = layer.commands[c];
      // The bars are picked out by their colour and by lying inside the waveform box, since other
      // rectangles share the layer.
      if (cmd.kind != TVU_CMD_RECT || cmd.color != pane.theme->textTertiary) continue;
      if (cmd.y0 < wave->y0 || cmd.y1 > wave->y1) continue;
      right = std::max(right, cmd.x1);
      ++bars;
    }
  }
  EXPECT_GT(bars, 10u);
  EXPECT_LE(right, reach + 1) << "the meter has not yet filled the box";
  // Escape and one more frame let the stop reach the recorder before the test ends.
  key(TVU_KEY_ESCAPE);
  frame();
}

TEST_F(RecordPanel, APlayingTakeMovesItsHeadAndSaysWhereItIs) {
  game::Session session;
  pane.attachGame(&session);
  recordTake(0.5);
  pane.ensureLayout();
  EXPECT_EQ(std::string(pane.targets.text(pane.panelTarget("bank.record.wave")->value)), "500 ms");
  key(TVU_KEY_SPACE);
  ASSERT_TRUE(pane.takePlaying());
  // The playhead is a layer of its own that is there while the take plays and gone after the
  // second Space.
  EXPECT_TRUE(testing::hasLayer(frame(), BankView::kLayerPlayhead));
  EXPECT_TRUE(pane.wantsFrame()) << "the head moves every frame";
  // The key has to change as the take advances, or the box would keep its old text and go on
  // naming an earlier position.
  const uint64_t before = pane.layoutKey();
  // 8820 frames at 44100 Hz are 0.2 s, which gives the 200 ms in the text below.
  testing::mixVoice(session, 4410 * 2);
  EXPECT_NE(pane.layoutKey(), before) << "two tenths of a second played";
  frame();
  EXPECT_EQ(std::string(pane.targets.text(pane.panelTarget("bank.record.wave")->value)),
            "500 ms, playing at 200 ms");
  key(TVU_KEY_SPACE);
  EXPECT_FALSE(testing::hasLayer(frame(), BankView::kLayerPlayhead));
  // The session is local and is destroyed before the fixture's pane, so the pane has to let go of
  // it here.
  pane.attachGame(nullptr);
}

}  // namespace
}  // namespace tvu::sound
