// The audio bookkeeping of the player's ticks: one block per tick into the 15
// blocks, announced in the ring for the audio thread, and what a failing game
// and a stalled audio thread do to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

using tavlo_test::ZipWriter;

class PlayerAudioTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
    player = makePlayer();
    load(*player);
  }
  void TearDown() override {
    player.reset();
    PlayerTest::TearDown();
  }

  std::unique_ptr<Player> player;
};

TEST_F(PlayerAudioTest, FifteenTicksGoRoundTheBlocksOnce) {
  HostAudio& audio = player->audio();
  // The audio thread keeps up: a transport over the Player's blocks plays each tick's worth.
  AudioTransport reader(&audio.blocks(), &audio.queue());
  std::vector<float> device(kAudioBlockSamples);
  for (int tick = 0; tick < 15; ++tick) {
    player->updateFrame(TvInputData{});
    reader.process(device.data(), kAudioBlockFrames);
  }
  EXPECT_EQ(audio.blocks().nextBlock, 0u);
  EXPECT_EQ(audio.blocks().blocksWritten.load(), 15u);
  const TvAudioQueue& queue = audio.queue();
  EXPECT_EQ(queue.writeIndex.load(), 15u);
  for (std::uint64_t i = 0; i < 15; ++i) {
    EXPECT_EQ(queue.entries[i].sequence, i);
    EXPECT_EQ(queue.entries[i].rate, 1.0);
  }
  EXPECT_LE(queuedEntries(queue.writeIndex, queue.readIndex), 2u);
}

// The ring has room for 127 waiting entries, but the writer stops announcing at
// 13, the most the 15 blocks can hold without writing one the audio thread may
// be reading; the ticks meanwhile mix into a block nobody hears.
TEST_F(PlayerAudioTest, WithoutAReaderThirteenBlocksWaitAndTheRestAreNotAnnounced) {
  HostAudio& audio = player->audio();
  TvAudioQueue& queue = audio.queue();
  for (int tick = 0; tick < 200; ++tick) player->updateFrame(TvInputData{});
  EXPECT_EQ(player->engine()->frame, 199u);  // every tick ran
  EXPECT_EQ(queuedEntries(queue.writeIndex, queue.readIndex), 13u);
  EXPECT_EQ(audio.blocks().blocksWritten.load(), 13u);
  EXPECT_EQ(audio.blocks().nextBlock, 13u);

  // Once the audio thread takes them, announcing goes on with the next number.
  queue.readIndex.store(queue.writeIndex.load());
  player->updateFrame(TvInputData{});
  EXPECT_EQ(queuedEntries(queue.writeIndex, queue.readIndex), 1u);
  EXPECT_EQ(queue.entries[13].sequence, 13u);
  EXPECT_EQ(audio.blocks().nextBlock, 14u);
}

TEST_F(PlayerAudioTest, AnErrorOnTheFirstTickStillMixesAndAnnouncesIt) {
  compiler.runtime.onFrame = [](std::uint32_t) { return std::optional(makeTestException("ValueError", "bad")); };
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (int tick = 0; tick < 3; ++tick) player->updateFrame(TvInputData{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Tavlo] ValueError: bad\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error occured: ValueError : bad\n");

  HostAudio& audio = player->audio();
  EXPECT_EQ(audio.blocks().blocksWritten.load(), 1u);
  EXPECT_EQ(queuedEntries(audio.queue().writeIndex, audio.queue().readIndex), 1u);
  EXPECT_EQ(audio.queue().entries[0].sequence, 0u);
  EXPECT_EQ(std::count(compiler.runtime.calls.begin(), compiler.runtime.calls.end(), "runFrame main 0"), 1);
  EXPECT_EQ(compiler.runtime.calls.size(), 3u);  // boot, that one frame, its end

  // The picture is still drawn after the error: a changed effect reaches the frame.
  player->engine()->renderFX.vignette.enabled = 1;
  player->updateFrame(TvInputData{});
  EXPECT_EQ(player->frame().fx.vignette.enabled, 1);
}

}  // namespace
}  // namespace player_test
