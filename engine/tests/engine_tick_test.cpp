// The Engine's lifecycle and tick order, driven with the test host and a fake runtime.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/monotonic_clock.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "engine/testing/engine_internals.h"

namespace {

// The fixture leaves the engine without a runtime and not started, so that a test can first seed
// the stored text or a compile error, or run with no scripts at all.
class EngineTick : public ::testing::Test {
 protected:
  // Each tick gets empty input and a null audio block, so no sound is rendered.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) engine.update(TvInputData{}, nullptr);
  }
  // The runtime's calls since the last look.
  std::vector<std::string> takeCalls() { return std::exchange(runtime.calls, {}); }

  // The engine holds pointers to the host and the runtime. Members are destroyed in reverse order,
  // so declaring it last lets it go while both still exist.
  TestDelegate host;
  FakeScriptRuntime runtime;
  Engine engine{&host};
};

TEST_F(EngineTick, StartPrintsBootsAndLoadsStorage) {
  // This must be set before start, which reads it. The "i" tag marks an integer, so the value
  // comes back in intValue.
  host.storageText = R"({"best":{"t":"i","v":1200}})";
  engine.setScriptRuntime(&runtime);
  testing::internal::CaptureStdout();
  engine.start();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine::start\n");
  EXPECT_EQ(tv_current_engine, &engine);
  EXPECT_EQ(runtime.bootedWith, &engine);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"boot"});
  EXPECT_EQ(EngineInternals::whiteTexture(engine), (TvTextureInfo{1, 1, 0}));
  ASSERT_EQ(engine.world.storage.count("best"), 1u);
  EXPECT_EQ(engine.world.storage["best"].intValue, 1200);
  // Loading does not count as a change, so a stop straight after start has nothing to write.
  EXPECT_EQ(engine.world.storageDirty, 0);
  EXPECT_EQ(engine.renderFX, TvRenderFX{});
  EXPECT_EQ(engine.renderFX.enabled, 1);
  EXPECT_EQ(engine.renderFX.bloom.intensity, 0.5f);
}

TEST_F(EngineTick, FramesCountFromZeroAndThePauseGateIsAskedFromTheSecondScriptedTick) {
  engine.setScriptRuntime(&runtime);
  engine.start();
  // Drops the "boot" entry, so the list below begins with the first tick.
  takeCalls();
  tick(3);
  // The gate shows up as "bodiesMove", between the script's frame and endFrame. Frame 0 has no
  // such entry: physics runs there without asking.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"runFrame main 0", "endFrame",                //
                                                   "runFrame main 1", "bodiesMove", "endFrame",  //
                                                   "runFrame main 2", "bodiesMove", "endFrame"}));
  // This is the number of the last frame run, not a count: three ticks ran frames 0, 1 and 2.
  EXPECT_EQ(engine.frame, 2u);
  EXPECT_TRUE(EngineInternals::scriptsRan(engine));
  EXPECT_FALSE(engine.hasError);
}

TEST_F(EngineTick, AFailingFrameKeepsTheTickGoingAndALaterErrorReplacesIt) {
  engine.setScriptRuntime(&runtime);
  engine.start();
  // Frames 1 and 3 fail, while 0 and 2 succeed, so each tick(2) below ends on a failing frame.
  runtime.onFrame = [](std::uint32_t frame) -> std::optional<TvException> {
    if (frame == 1) return makeTestException("ValueError", "first");
    if (frame == 3) return makeTestException("TypeError", "second");
    return std::nullopt;
  };
  tick(2);
  EXPECT_TRUE(engine.hasError);
  EXPECT_STREQ(engine.error.type, "ValueError");
  // Compares the whole struct byte for byte, so every field of the runtime's exception must have
  // been copied, not just the type and message.
  EXPECT_EQ(std::memcmp(&engine.error, &runtime.exception(), sizeof(TvException)), 0);
  takeCalls();
  tick(2);
  EXPECT_EQ(engine.frame, 3u);
  EXPECT_STREQ(engine.error.message, "second");
  // The gate and endFrame are still called in the tick whose script fails, and an error left from
  // frame 1 does not stop frame 2 from running.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"runFrame main 2", "bodiesMove", "endFrame",  //
                                                   "runFrame main 3", "bodiesMove", "endFrame"}));

  // A failing gate is an error too; reload clears it and keeps the frame.
  runtime.onFrame = nullptr;
  // Frame 4's script succeeds and the gate asked after it fails, so the error can only come from
  // the gate.
  runtime.gateFailure = makeTestException("NameError", "gate");
  tick();
  EXPECT_STREQ(engine.error.message, "gate");
  engine.reload();
  EXPECT_FALSE(engine.hasError);
  EXPECT_EQ(engine.error.type[0], 0);
  EXPECT_EQ(engine.frame, 4u);
  EXPECT_EQ(takeCalls().back(), "reload");
}

// No runtime is set here. Start keeps the compile error aside, and the first update copies it into
// the engine's error, where a script's error would be.
TEST_F(EngineTick, AStoredCompileErrorShowsAfterTheFirstUpdateWithoutARuntime) {
  engine.compileError = makeTestException("SyntaxError", "bad");
  engine.compileError.hasLocation = 1;
  engine.compileError.line = 3;
  engine.hasCompileError = true;
  engine.start();
  EXPECT_FALSE(engine.hasError);
  tick();
  EXPECT_TRUE(engine.hasError);
  EXPECT_EQ(std::memcmp(&engine.error, &engine.compileError, sizeof(TvException)), 0);
  // The frame number stays at 0 however many ticks pass, because no script frame ran.
  EXPECT_EQ(engine.frame, 0u);
  tick(2);
  EXPECT_EQ(engine.frame, 0u);
  EXPECT_FALSE(EngineInternals::scriptsRan(engine));
}

TEST_F(EngineTick, CameraCountdownsAdvanceTheShakeStateOncePerTick) {
  engine.start();
  const TvEntityId camera = engine.world.spawn(0);
  TvCameraData& data = engine.world.cameras[camera];
  // The countdowns differ on purpose: the shake ends on the first tick while the flash still has
  // one to go, so the second tick shows a flash advancing beside a finished shake.
  data.shakeFramesLeft = 1;
  data.shakeSeed = 7;
  data.flashFramesLeft = 2;
  tick();
  EXPECT_EQ(data.shakeFramesLeft, 0u);
  // The seed takes one multiply-and-add step even on the tick that brings the countdown from 1 to
  // 0: 7 * 1664525 + 1013904223 = 1025555898. At 0 it is left alone.
  EXPECT_EQ(data.shakeSeed, 7u * 1664525u + 1013904223u);
  EXPECT_EQ(data.flashFramesLeft, 1u);
  tick();
  EXPECT_EQ(data.shakeSeed, 7u * 1664525u + 1013904223u);  // stopped shaking
  EXPECT_EQ(data.flashFramesLeft, 0u);
}

TEST_F(EngineTick, AudioBlocksAndTheInputRecord) {
  engine.start();
  TvInputData input{};
  input.keys[65].down = 1;
  input.mouseX = 12;
  // One float more than a block, all NaN. NaN never equals 0, so a sample the engine failed to
  // write is caught, and the last one must still be NaN afterwards.
  std::vector<float> block(kTvAudioFramesPerTick * kTvAudioChannels + 1, NAN);
  engine.update(input, block.data());
  EXPECT_EQ(engine.input.keys[65].down, 1);
  EXPECT_EQ(engine.input.mouseX, 12.0f);
  for (std::size_t i = 0; i + 1 < block.size(); ++i) ASSERT_EQ(block[i], 0.0f) << i;
  EXPECT_TRUE(std::isnan(block.back()));  // nothing past the block

  engine.update(input, nullptr);
  EXPECT_EQ(engine.audioUs, 0);
}

// The script spins until the clock has moved on, so its share is known to be at
// least that long; the whole tick's time holds every part's.
TEST_F(EngineTick, TheTicksDurationHoldsItsMeasuredParts) {
  constexpr std::int64_t kScriptSpinUs = 2000;
  engine.setScriptRuntime(&runtime);
  engine.start();
  runtime.onFrame = [](std::uint32_t) -> std::optional<TvException> {
    // The deadline is taken inside the hook, so the wait falls within the time measured for
    // scripts.
    const std::int64_t until = tvNowUs() + kScriptSpinUs;
    while (tvNowUs() < until) {
    }
    return std::nullopt;
  };
  std::vector<float> block(kTvAudioFramesPerTick * kTvAudioChannels);
  engine.update(TvInputData{}, block.data());
  EXPECT_GE(engine.scriptUs, kScriptSpinUs);
  // The comparison is not an equality, because the tick may spend time between its measured parts.
  EXPECT_GE(engine.updateUs, engine.animationUs + engine.scriptUs + engine.physicsUs + engine.collisionUs +
                                 engine.resourceUs + engine.audioUs);
}

TEST_F(EngineTick, TheLogHoldsOnlyThisTicksLinesWithTheScriptLocation) {
  engine.setScriptRuntime(&runtime);
  engine.start();
  // A log line takes its file, function and line number from this frame. The names are interned
  // ids, turned back into text below.
  runtime.stackFrame = {runtime.internString("main.py"), runtime.internString("update"), 12};
  runtime.onFrame = [this](std::uint32_t frame) -> std::optional<TvException> {
    engine.world.log(kTvLogScript, "frame " + std::to_string(frame), {});
    return std::nullopt;
  };
  // Each frame logs one line, yet one remains after two ticks: an update starts by dropping the
  // lines of the tick before.
  tick(2);
  ASSERT_EQ(engine.world.logLines().size(), 1u);
  const TvLogLine& line = engine.world.logLines()[0];
  EXPECT_EQ(line.message, "frame 1");
  EXPECT_EQ(line.number, 1u);
  EXPECT_STREQ(Engine::resolvePythonString(line.file), "main.py");
  EXPECT_STREQ(Engine::resolvePythonString(line.function), "update");
  EXPECT_EQ(line.line, 12u);
  EXPECT_EQ(Engine::currentStackFrame(), runtime.stackFrame);
}

TEST_F(EngineTick, TheRuntimeResolvesComponentKeysForTheWorld) {
  engine.setScriptRuntime(&runtime);
  const TvComponentKeyResolver resolver = engine.world.componentKeyResolver;
  ASSERT_NE(resolver.resolve, nullptr);
  EXPECT_EQ(resolver.resolve(resolver.context, "Health"), tvComponentKey("Health"));
  // Detaching the runtime must also reset the resolver, or the World would keep a context
  // belonging to a runtime the engine no longer uses.
  engine.setScriptRuntime(nullptr);
  EXPECT_EQ(engine.world.componentKeyResolver, TvComponentKeyResolver{});
}

// Three start and stop pairs, then one stop without a start. Between them the host keeps the saved
// text, as a player's storage would between runs.
TEST_F(EngineTick, StopSavesOnlyChangedStorageAndRunsOnce) {
  engine.setScriptRuntime(&runtime);
  engine.start();
  engine.stop();
  EXPECT_EQ(host.storageSaves, 0);

  engine.start();
  std::string error;
  TvStoredValue best;
  best.intValue = 5;
  // A successful storageSave marks the storage as changed, which is what makes the next stop write
  // it and reset the mark.
  ASSERT_TRUE(engine.world.storageSave("best", best, &error));
  engine.stop();
  EXPECT_EQ(host.storageSaves, 1);
  EXPECT_EQ(host.storageText, R"({"best":{"t":"i","v":5}})");
  EXPECT_EQ(engine.world.storageDirty, 0);

  // A storage the scripts emptied is saved as an empty object, so the old save never returns.
  engine.start();
  engine.world.storageClear();
  engine.stop();
  EXPECT_EQ(host.storageText, "{}");
  EXPECT_EQ(host.storageSaves, 2);
  // The engine is already stopped, so this neither saves nor shuts the runtime down again.
  engine.stop();
  EXPECT_EQ(host.storageSaves, 2);
  int shutdowns = 0;
  // The comparison adds 1 for a match and 0 otherwise. Three starts give three shutdowns, although
  // stop was called four times.
  for (const std::string& call : runtime.calls) shutdowns += call == "shutdown";
  EXPECT_EQ(shutdowns, 3);
}

TEST_F(EngineTick, AHostSavesChangedStorageAsItGoesAndStopDoesNotWriteItAgain) {
  engine.setScriptRuntime(&runtime);
  engine.start();
  engine.saveStorageIfChanged();
  EXPECT_EQ(host.storageSaves, 0) << "nothing changed yet";
  std::string error;
  TvStoredValue best;
  best.intValue = 7;
  ASSERT_TRUE(engine.world.storageSave("best", best, &error));
  engine.saveStorageIfChanged();
  EXPECT_EQ(host.storageSaves, 1);
  EXPECT_EQ(host.storageText, R"({"best":{"t":"i","v":7}})");
  // The save above cleared the changed mark, so neither this call nor stop has anything to write.
  engine.saveStorageIfChanged();
  engine.stop();
  EXPECT_EQ(host.storageSaves, 1) << "written once until the scripts change it again";
}

TEST(EngineStorage, TheSetterRefusesNumbersTheTextCannotCarry) {
  World world;
  std::string error;
  TvStoredValue value;
  value.kind = TvStoredKind::Float;
  // JSON has no form for infinity or NaN, so they are refused when set rather than when the text
  // is written.
  for (double bad : {INFINITY, -INFINITY, NAN}) {
    value.floatValue = bad;
    EXPECT_FALSE(world.storageSave("x", value, &error));
    EXPECT_EQ(error, "storage.save: value must be a finite number (inf and nan cannot be saved)");
  }
  // A refused value leaves no entry behind and does not mark the storage as changed.
  EXPECT_TRUE(world.storage.empty());
  EXPECT_EQ(world.storageDirty, 0);
  value.floatValue = 1.5;
  EXPECT_TRUE(world.storageSave("x", value, &error));
  EXPECT_EQ(world.storageDirty, 1);
  // Reset by hand, as a save would do, so the mark checked below can only come from the delete.
  world.storageDirty = 0;
  // Deleting marks the storage as changed even when the key was not there.
  world.storageDelete("missing");
  EXPECT_EQ(world.storageDirty, 1);
}

TEST(EngineCurrent, DestructionClearsTheCurrentEngine) {
  TestDelegate host;
  {
    // The inner scope destroys the engine while the host it points to is still alive.
    Engine engine(&host);
    testing::internal::CaptureStdout();
    engine.start();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(tv_current_engine, &engine);
  }
  EXPECT_EQ(tv_current_engine, nullptr);
  // These static lookups go through the current engine. With none, they give an empty string and a
  // default stack frame instead of following a null pointer.
  EXPECT_STREQ(Engine::resolvePythonString(1), "");
  EXPECT_EQ(Engine::currentStackFrame(), TvStackFrame{});
}

}  // namespace
