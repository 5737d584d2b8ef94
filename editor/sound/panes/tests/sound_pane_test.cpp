// The sound pane base: voice numbers, "sound:" open targets, play and stop
// across panes, and the played fraction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "editor/sound/panes/sound_pane.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

using testing::mixVoice;

// The base with nothing drawn: what the bank and effect panes add is not needed here.
class BarePane final : public SoundPane {
 public:
  // Nothing is drawn between begin and finish, so these tests exercise only what the base does by
  // itself.
  void build(double now) override {
    begin(now);
    finish();
  }
  const char* title() const override { return "Bare"; }
  kit::Icon icon() const override { return kit::Icon::Preview; }
};

// Two values per frame, left and right, so clipOf(1000) holds 2000 values and half way through it
// is position 500.
std::shared_ptr<Clip> clipOf(size_t frames) {
  auto clip = std::make_shared<Clip>();
  clip->samples.assign(frames * 2, 0.5f);
  return clip;
}

BankSound soundNamed(uint32_t id, const char* name) {
  BankSound sound;
  sound.id = id;
  sound.name = name;
  return sound;
}

// A bank as the host loads it from "sounds/<stem>.soundbank".
std::unique_ptr<SoundBank> bankOf(const char* stem) {
  // The ids are fixed because tests compare against them: "coin" is 2 and "hit" is 3. None is 0,
  // the value `selected` has while nothing was chosen.
  auto bank = std::make_unique<SoundBank>();
  bank->stem = stem;
  bank->sounds = {soundNamed(1, "jump"), soundNamed(2, "coin"), soundNamed(3, "hit")};
  return bank;
}

TEST(SoundPaneVoices, PanesMadeInARowHaveNumbersOneApart) {
  BarePane first;
  BarePane second;
  // Only the difference is checked, since tests run earlier in the same process may already have
  // taken numbers.
  EXPECT_EQ(second.voiceNumber, first.voiceNumber + 1);
}

TEST(SoundPaneVoices, TheFirstSoundPaneOfTheProcessIsVoiceOne) {
  // A fresh process, which has made no sound pane before this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs the test binary again for this statement, so the count starts fresh
  // even when other tests ran first. The result leaves the child as its exit code. The inner block
  // ends the pane's life before std::exit, which does not destroy locals.
  EXPECT_EXIT(
      {
        bool first = false;
        {
          BarePane pane;
          first = pane.voiceNumber == 1;
        }
        std::exit(first ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SoundPaneOpenAt, ASoundTargetSelectsOnceItsBankIsAttached) {
  BarePane pane;
  const auto sfx = bankOf("sfx");
  pane.attachBank(sfx.get());
  pane.openAt("sounds/sfx.soundbank", "sound:coin");
  EXPECT_EQ(sfx->selected, 2u);
  EXPECT_FALSE(pane.openPending);

  // Another bank attached: the target waits for its own.
  BarePane waiting;
  const auto music = bankOf("music");
  const auto sfx2 = bankOf("sfx");
  waiting.attachBank(music.get());
  waiting.openAt("sounds/sfx.soundbank", "sound:coin");
  // The target names the stem "sfx" while the attached bank's is "music", so nothing is selected
  // yet. Attaching a bank with the right stem settles it without a second openAt.
  EXPECT_TRUE(waiting.openPending);
  EXPECT_EQ(music->selected, 0u);
  waiting.attachBank(sfx2.get());
  EXPECT_FALSE(waiting.openPending);
  EXPECT_EQ(sfx2->selected, 2u);
}

TEST(SoundPaneOpenAt, TargetsInAnotherFormLeaveNothingPending) {
  struct Case {
    const char* file;
    const char* target;
  };
  // In turn: no name after the prefix, another prefix, no file, no target. Each case starts with a
  // valid target pending, so the check shows that the later call clears the earlier one.
  const Case cases[] = {{"sfx.soundbank", "sound:"}, {"sfx.soundbank", "clip:coin"}, {nullptr, "sound:coin"},
                        {"sfx.soundbank", nullptr}};
  for (const Case& c : cases) {
    BarePane pane;
    pane.openAt("sfx.soundbank", "sound:coin");
    ASSERT_TRUE(pane.openPending) << "no bank yet";
    pane.openAt(c.file, c.target);
    EXPECT_FALSE(pane.openPending) << (c.target ? c.target : "null target");
  }
  // A file named just ".soundbank" keeps its name as the bank's.
  BarePane pane;
  pane.openAt("sounds/.soundbank", "sound:coin");
  EXPECT_EQ(pane.openBank, ".soundbank");
  EXPECT_EQ(pane.openSound, "coin");
}

TEST(SoundPaneOpenAt, SoundsSharingANameAreEachSelectedTheLastStaying) {
  SoundBank bank;
  bank.stem = "sfx";
  bank.sounds = {soundNamed(4, "coin"), soundNamed(5, "jump"), soundNamed(6, "coin")};
  // Taken before the bank is attached, because attaching is what settles the pending target. Ids 4
  // and 6 each move the generation by one.
  const uint32_t before = bank.viewGeneration;
  BarePane pane;
  pane.openAt("sfx.soundbank", "sound:coin");
  pane.attachBank(&bank);
  EXPECT_EQ(bank.selected, 6u);
  EXPECT_EQ(bank.viewGeneration, before + 2) << "both were selected in turn";
  // A sound the bank lacks is dropped without effect.
  pane.openAt("sfx.soundbank", "sound:laser");
  EXPECT_FALSE(pane.openPending);
  EXPECT_EQ(bank.selected, 6u);
}

TEST(SoundPanePlaying, AnotherPanesPlayTakesTheVoiceAndStopLeavesIt) {
  game::Session session;
  BarePane a;
  BarePane b;
  a.attachGame(&session);
  b.attachGame(&session);
  const auto clip = clipOf(1000);
  a.play(clip, 0);
  EXPECT_TRUE(a.playingHere());
  EXPECT_FALSE(b.playingHere());
  EXPECT_TRUE(a.wantsFrame());
  b.play(clip, 0.5f);
  EXPECT_FALSE(a.playingHere());
  EXPECT_TRUE(b.playingHere());
  // Half of the clip's 1000 frames. Both panes share the session's one voice, so B's play replaces
  // A's.
  EXPECT_EQ(session.audition.position(), 500u);
  a.stopPlaying();
  EXPECT_TRUE(b.playingHere()) << "A's stop leaves B's sound";
  b.stopPlaying();
  EXPECT_FALSE(b.playingHere());

  // Without a session nothing plays.
  BarePane alone;
  alone.play(clip, 0);
  EXPECT_FALSE(alone.playingHere());
  EXPECT_EQ(alone.playFraction(), 0.0f);
}

TEST(SoundPanePlaying, ThePlayedFractionNeverPassesOne) {
  game::Session session;
  BarePane pane;
  pane.attachGame(&session);
  // A quarter of 100 frames starts at frame 25. Mixing 50 reaches 75, and the next 500 find only
  // 25 left, so the fraction stops at 1 and the voice ends.
  pane.play(clipOf(100), 0.25f);
  EXPECT_FLOAT_EQ(pane.playFraction(), 0.25f);
  mixVoice(session, 50);
  EXPECT_FLOAT_EQ(pane.playFraction(), 0.75f);
  mixVoice(session, 500);
  EXPECT_FLOAT_EQ(pane.playFraction(), 1.0f);
  EXPECT_FALSE(pane.playingHere());
}

TEST(SoundPaneBank, AMovedViewGenerationAsksForAFrameUntilSeen) {
  BarePane pane;
  const auto bank = bankOf("sfx");
  pane.attachBank(bank.get());
  EXPECT_TRUE(pane.wantsFrame());
  // Set by hand because this test never builds a frame. Selecting a sound then moves the bank's
  // generation past it.
  pane.seenBankGeneration = bank->viewGeneration;
  EXPECT_FALSE(pane.wantsFrame());
  bank->select(3);
  EXPECT_TRUE(pane.wantsFrame());
}

}  // namespace
}  // namespace tvu::sound
