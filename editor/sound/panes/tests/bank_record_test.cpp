// The bank pane's recording panel with a stand-in for the host's microphone
// recorder: start and stop requests, the ten-second limit, Escape, adding takes
// and the two capture failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/chrome/tvu.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/take.h"
#include "editor/sound/testing/stand_in_recorder.h"

namespace tvu::sound {
namespace {

using testing::StandInRecorder;
using testing::textsOf;

constexpr uint32_t kContentLayer = 2;

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class RecordPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    bank.stem = "sfx";
    testing::setUp(pane, TVU_VIEW_BANK);
    pane.attachBank(&bank);
    pane.openRecord();
  }
  TVUSoundBank* handle() { return reinterpret_cast<TVUSoundBank*>(&bank); }
  // One display frame as the host runs it: the pane's frame, its requests, then the recorder's drain.
  const TVUFrame* frame() {
    const TVUFrame* f = pane.buildFrame(now += 1.0 / 60);
    recorder.hear(f, handle());
    recorder.drain();
    return f;
  }
  void press(uint32_t tag) {
    pane.ensureLayout();
    const Target* t = pane.findTag(tag, 0);
    ASSERT_NE(t, nullptr) << tag;
    pane.activate(*t, kActionPress);
  }
  void feedSeconds(double seconds) {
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
  EXPECT_EQ(f->open_kind, BankView::kMicrophoneRequest);
  EXPECT_STREQ(f->open_name, "start");
  EXPECT_TRUE(recorder.running());
  EXPECT_TRUE(pane.wantsFrame()) << "the meter and timer move while blocks arrive";

  feedSeconds(11);
  frame();
  EXPECT_EQ(bank.take.state, Take::kStopped) << "the take stops itself at ten seconds";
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
  ASSERT_FALSE(bank.take.samples.empty());
  key(TVU_KEY_ESCAPE);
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

  pane.openRecord();
  recordTake(0.3);
  press(BankView::kTagAddTake);
  ASSERT_EQ(bank.sounds.size(), 2u);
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
  const Case cases[] = {{600, false, "Space plays the take \u00b7 Click to record over it"},
                        {200, false, "Click to record over this take"},
                        {600, true, "Tap to record over this take"}};
  for (const Case& c : cases) {
    pane.setSize(c.width, 500);
    pane.setTouch(c.touch);
    pane.markLayout();
    pane.ensureLayout();
    const Target* hint = pane.panelTarget("bank.record.hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(pane.targets.text(hint->label), c.hint) << c.width << (c.touch ? " touch" : "");
  }
  pane.setTouch(false);
  key(TVU_KEY_SPACE);
  EXPECT_TRUE(pane.takePlaying());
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
    pane.openRecord();
    press(BankView::kTagRecord);
    frame();
    recorder.fail(c.denied);
    frame();
    const std::vector<std::string> texts = textsOf(frame(), kContentLayer);
    EXPECT_TRUE(contains(texts, c.title));
    EXPECT_TRUE(contains(texts, c.why));
    EXPECT_FALSE(pane.micOn) << "the failed take is answered with a stop";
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

}  // namespace
}  // namespace tvu::sound
