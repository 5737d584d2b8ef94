// The game picture and sound for the host: built once per generation, the effect
// amounts under the preference and the engine's switches, recorded frames drawn
// from their snapshots, past pictures numbered apart from live ones, textures by
// id, and the sound pull's silence, volume and thread safety.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "editor/prefs/prefs.h"
#include "editor/project/tests/session_fixture.h"
#include "test-support/png_writer.h"

namespace {

using tvu::game::Session;
using tvu_project_test::setBytes;
using tvu_project_test::setText;

// Stereo frames: a pull fills twice as many floats.
constexpr uint32_t kPullFrames = 512;

class SessionPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu::prefs::set(tvu::prefs::kRowPreviewEffects, 1);
    setBytes(session, "hero.png", tavlo_test::solidPng(16, 16));
    // The sprite moves one pixel a tick, so every frame's picture differs.
    setText(session, "main.py",
            "hero = [None]\n"
            "def start():\n  hero[0] = world.spawn(sprite=Sprite('hero'), x=10, y=20)\n"
            "def update():\n  hero[0].x += 1\n");
  }
  // The preference outlives the fixture, so a test that switches the effects off must not leave
  // them off for the next one.
  void TearDown() override { tvu::prefs::set(tvu::prefs::kRowPreviewEffects, 1); }

  // run() makes frame 0 itself, where the sprite is spawned at 10, so afterwards the frame is the
  // given count and the sprite stands at 10 plus that count. A failed assertion leaves only this
  // helper, not the test that called it.
  void run(int ticks) {
    session.run(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
    for (int i = 0; i < ticks; ++i) session.advance();
  }
  // -1 stands for a picture without quads, which no position expected here equals.
  float firstX(const TVUGameFrame& picture) const {
    return picture.quad_count != 0 ? picture.quads[0].v[0].x : -1;
  }

  Session session;
};

TEST_F(SessionPicture, NothingBeforeTheFirstRunAndOneBuildPerGeneration) {
  Session::Picture past;
  EXPECT_EQ(session.gameFrame(), nullptr);
  EXPECT_FALSE(session.pictureAt(0, &past));

  run(2);
  const TVUGameFrame* first = session.gameFrame();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->handle, session.id);
  EXPECT_EQ(first->generation, session.generation);
  EXPECT_EQ(first->width, 320u);
  EXPECT_EQ(first->height, 180u);
  EXPECT_EQ(first->frame, 2u);
  ASSERT_EQ(first->quad_count, 1u);
  ASSERT_EQ(first->batch_count, 1u);
  EXPECT_EQ(first->batches[0].quad_count, 1u);
  EXPECT_FLOAT_EQ(firstX(*first), 12);
  // Marking the kept copy shows whether the second call built anew.
  session.pictureQuads[0].v[0].x = -99;
  // The same pointer alone would not prove reuse, as a rebuild could fill the same storage; the
  // surviving -99 does. The tick below moves the generation, so the rebuild overwrites the mark
  // with 13.
  const TVUGameFrame* second = session.gameFrame();
  EXPECT_EQ(second, first);
  EXPECT_FLOAT_EQ(firstX(*second), -99);
  session.advance();
  EXPECT_FLOAT_EQ(firstX(*session.gameFrame()), 13);
}

TEST_F(SessionPicture, EffectAmountsFollowThePreferenceAndEachSwitchAndFlashStays) {
  run(1);
  TvRenderFX fx;
  fx.enabled = 1;
  fx.bloom = {1, {}, 0.7f};
  fx.scanlines = {0, {}, 0.9f};  // off: no amount whatever its intensity
  fx.vignette = {1, {}, 0.3f};
  session.setLiveRenderFX(fx);
  const TvEntityId camera = session.engine->world.spawn(0);
  TvCameraData flash;
  flash.zoom = 1;
  flash.flashR = flash.flashA = 1;
  // With all ten frames left the flash is at full strength, so its alpha arrives as 1.
  flash.flashFramesLeft = flash.flashFramesTotal = 10;
  session.engine->world.cameras[camera] = flash;
  // Writing into the world directly goes past the session, so the generation is moved by hand to
  // make gameFrame() build again.
  ++session.generation;

  const TVUGameFrame* on = session.gameFrame();
  EXPECT_FLOAT_EQ(on->bloom, 0.7f);
  EXPECT_EQ(on->scanlines, 0);
  EXPECT_EQ(on->curvature, 0);
  EXPECT_FLOAT_EQ(on->vignette, 0.3f);
  EXPECT_FLOAT_EQ(on->flash[3], 1);

  const uint32_t generation = session.generation;
  tvu::prefs::set(tvu::prefs::kRowPreviewEffects, 0);
  const TVUGameFrame* off = session.gameFrame();
  // gameFrame() itself notices the changed preference and moves the generation, once, so the new
  // picture is not taken for the old one.
  EXPECT_EQ(session.generation, generation + 1);
  EXPECT_EQ(off->generation, session.generation);
  EXPECT_EQ(off->bloom + off->scanlines + off->curvature + off->vignette + off->aberration, 0);
  EXPECT_FLOAT_EQ(off->flash[0], 1);
  EXPECT_FLOAT_EQ(off->flash[3], 1);

  tvu::prefs::set(tvu::prefs::kRowPreviewEffects, 1);
  // The engine's main switch wins over bloom's own, which is still on with 0.7.
  fx.enabled = 0;
  session.setLiveRenderFX(fx);
  EXPECT_EQ(session.gameFrame()->bloom, 0);
}

TEST_F(SessionPicture, ARecordedFrameIsDrawnFromItsSnapshotAndPastPicturesNumberApart) {
  run(6);
  session.showFrame(2);
  const TVUGameFrame* shown = session.gameFrame();
  EXPECT_EQ(shown->frame, 2u);
  EXPECT_FLOAT_EQ(firstX(*shown), 12);  // not the live 16

  Session::Picture same;
  ASSERT_TRUE(session.pictureAt(2, &same));
  // Past pictures take their numbers from a range of their own, so one cannot be mistaken for a
  // live picture of the same generation.
  EXPECT_GE(same.frame.generation, tvu::game::kPastPictureGenerations);
  ASSERT_EQ(same.frame.quad_count, shown->quad_count);
  EXPECT_EQ(std::memcmp(same.frame.quads, shown->quads, shown->quad_count * sizeof(TVUGameQuad)), 0);
  // The quads must lie in the caller's Picture; in storage shared with the session, drawing
  // another frame would change them.
  EXPECT_EQ(same.frame.quads, same.quads.data());

  Session::Picture other;
  ASSERT_TRUE(session.pictureAt(5, &other));
  EXPECT_EQ(other.frame.frame, 5u);
  EXPECT_FLOAT_EQ(firstX(other.frame), 15);
  EXPECT_GT(other.frame.generation, same.frame.generation);
  // The live picture is still the shown frame's after another frame was drawn.
  EXPECT_FLOAT_EQ(firstX(*session.gameFrame()), 12);

  // 310 steps from frame 6 lead to 316. At most 300 frames are kept, so 17 is the oldest that can
  // remain and frame 2 has been dropped.
  for (int i = 0; i < 310; ++i) session.step();
  Session::Picture gone;
  EXPECT_FALSE(session.pictureAt(2, &gone));
  EXPECT_FALSE(session.pictureAt(0, nullptr));
}

TEST_F(SessionPicture, TexturesById) {
  run(1);
  const TVUGameTexture* white = session.texture(0);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->width, 1u);
  EXPECT_EQ(white->height, 1u);
  // The bytes combined with & give 0xFF only if all four are 0xFF: opaque white.
  EXPECT_EQ(white->rgba[0] & white->rgba[1] & white->rgba[2] & white->rgba[3], 0xFF);
  const TVUGameTexture* hero = session.texture(session.gameFrame()->batches[0].texture);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->width, 16u);
  EXPECT_EQ(session.texture(12345), nullptr);
}

// Sound: blocks of a known level queued as the engine's ticks queue them.
class SessionSound : public ::testing::Test {
 protected:
  void SetUp() override { tvu::prefs::set(tvu::prefs::kRowGameVolume, 100); }
  // Volume, background muting and the app's active state are shared by the whole process, so they
  // are put back for the tests that follow.
  void TearDown() override {
    tvu::prefs::set(tvu::prefs::kRowGameVolume, 100);
    tvu::prefs::set(tvu::prefs::kRowMuteInBackground, 0);
    tvu::prefs::setAppActive(true);
  }
  void queueLevel(float level, int blocks) {
    for (int b = 0; b < blocks; ++b) {
      // The block is filled before publish(), which hands it to the pulling side; publishing first
      // could let a half-filled block be heard.
      float* block = session.audio.nextBlock();
      std::fill(block, block + kAudioBlockSamples, level);
      session.audio.publish();
    }
  }
  std::vector<float> pull() {
    // 7 is no expected result, so a sample that audioPull leaves unwritten fails the test. Silence
    // has to be written as zeros.
    std::vector<float> out(2 * kPullFrames, 7.0f);
    session.audioPull(out.data(), kPullFrames);
    return out;
  }

  Session session;
};

TEST_F(SessionSound, SilentWhenMutedStoppedOrInTheBackgroundAndScaledByTheVolume) {
  struct Case {
    const char* name;
    uint8_t muted;
    uint8_t audioOn;
    bool background;
    int32_t volume;
    float expected;
  };
  // The expected sample is the queued level times the volume: 0.25 * 50 / 100 = 0.125.
  const Case cases[] = {
      {"playing", 0, 1, false, 100, 0.25f},
      {"half volume", 0, 1, false, 50, 0.125f},
      {"muted", 1, 1, false, 100, 0},
      {"paused or stopped", 0, 0, false, 100, 0},
      {"in the background", 0, 1, true, 100, 0},
  };
  for (const Case& c : cases) {
    // Each case sets all the switches, so none inherits a state from the one before. They all
    // queue the same level, so blocks left over from a silent case cannot change the next result.
    session.muted = c.muted;
    session.audioOn = c.audioOn;
    tvu::prefs::set(tvu::prefs::kRowGameVolume, c.volume);
    tvu::prefs::set(tvu::prefs::kRowMuteInBackground, c.background ? 1 : 0);
    tvu::prefs::setAppActive(!c.background);
    queueLevel(0.25f, 2);
    for (float sample : pull()) ASSERT_EQ(sample, c.expected) << c.name;
  }
}

TEST_F(SessionSound, AStoppedOrPausedRunIsSilent) {
  setText(session, "main.py", "def update():\n  pass\n");
  session.run(0);
  // This is the flag whose 0 gives silence in the cases above; here run, pause, resume and stop
  // must set it themselves.
  EXPECT_EQ(session.audioOn.load(), 1);
  session.setPaused(true);
  EXPECT_EQ(session.audioOn.load(), 0);
  session.setPaused(false);
  EXPECT_EQ(session.audioOn.load(), 1);
  session.stop();
  EXPECT_EQ(session.audioOn.load(), 0);
}

// Under ThreadSanitizer (./dev tsan) this shows the pull shares nothing unguarded
// with the ticks on the main thread.
TEST_F(SessionSound, PullingOnASecondThreadWhileTheGameTicksReadsWholeBlocks) {
  setText(session, "main.py", "def update():\n  pass\n");
  session.run(0);
  std::atomic<bool> done{false};
  std::atomic<uint32_t> pulls{0};
  std::atomic<uint32_t> badSamples{0};
  std::thread audioThread([&] {
    std::vector<float> out(2 * kPullFrames);
    while (!done.load()) {
      session.audioPull(out.data(), kPullFrames);
      for (float sample : out) {
        // Bad samples are only counted on this thread; the check waits until it has been joined.
        if (!std::isfinite(sample) || std::fabs(sample) > 1) badSamples.fetch_add(1);
      }
      pulls.fetch_add(1);
    }
  });
  // The game ticks, pauses and is muted by turns until the audio thread has pulled
  // a good many times meanwhile.
  for (uint32_t ticks = 0; pulls.load() < 200 || ticks < 60; ++ticks) {
    session.advance();
    session.muted.exchange(ticks % 2);
    // The game is paused when the remainder is 0 and resumed when it is 3, while muting alternates
    // every tick, so pulls meet the switches in changing combinations. advance() is also called
    // during the pauses.
    if (ticks % 7 == 0) session.setPaused(true);
    if (ticks % 7 == 3) session.setPaused(false);
  }
  // The audio thread loops until this is set, so joining first would wait forever.
  done = true;
  audioThread.join();
  EXPECT_EQ(badSamples.load(), 0u);
}

}  // namespace
