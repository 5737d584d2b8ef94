// Music kinds a host adds to the Engine: probed before the engine's own table,
// with their companion file, their factory's decoder and their silence line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/tests/ramp_decoder.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "test-support/ogg_writer.h"
#include "engine/testing/engine_internals.h"

namespace {

// Has to differ from the engine's own kind numbers, since addMusicKind refuses those. The tests
// also use the next number, 5, for a second kind.
constexpr std::uint8_t kSongKind = 4;
// The decoder's length in frames, by which a test recognises it: 1000 frames at 44100 Hz last
// about 0.023 seconds.
constexpr int kRampFrames = 1000;

// What the host's factory was handed, for each call.
struct FactoryCall {
  // Copies, because the factory is handed spans, which do not own their bytes.
  std::string bytes;
  std::string companion;
};

// The engine is not started in SetUp, so that a test can add its kinds first and then call
// start().
class HostMusicKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setScriptRuntime(&runtime);
    themeId = runtime.internString("theme");
  }

  // A kind reading ".song" then ".tune" with a ".song.json" companion; files whose
  // bytes begin with "bad" give no decoder.
  TvHostMusicKind songKind() {
    TvHostMusicKind kind;
    kind.kind = kSongKind;
    // The order matters: when a music has both files, the earlier extension wins.
    kind.extensions = {".song", ".tune"};
    kind.companionSuffix = ".song.json";
    kind.silenceReason = "it is not a song";
    kind.makeDecoder = [this](std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> companion) {
      // Recorded before the bytes are judged, so a refused file counts as a call too.
      calls.push_back({std::string(bytes.begin(), bytes.end()), std::string(companion.begin(), companion.end())});
      std::unique_ptr<TvMusicDecoder> decoder;
      // A null decoder is how the factory refuses a file. The engine then plays silence and gives
      // silenceReason, if there is one.
      if (!std::string_view(calls.back().bytes).starts_with("bad")) {
        decoder = std::make_unique<RampDecoder>(kRampFrames, kRampFrames);
      }
      return decoder;
    };
    return kind;
  }

  void start() {
    engine.start();
    entity = engine.world.spawn(0);
  }

  TvMusicData create(std::string* printed) {
    ::testing::internal::CaptureStdout();
    // getMusic runs inside the capture as well, so anything printed while probing would show up in
    // the result.
    const TvMusicData data = engine.createMusicDecoder(entity, engine.getMusic(themeId));
    *printed = ::testing::internal::GetCapturedStdout();
    return data;
  }

  TestDelegate host;
  FakeScriptRuntime runtime;
  Engine engine{&host};
  std::uint64_t themeId = 0;
  TvEntityId entity;
  std::vector<FactoryCall> calls;
};

TEST_F(HostMusicKinds, AnAddedKindIsProbedFirstAndGetsItsCompanion) {
  ASSERT_TRUE(engine.addMusicKind(songKind()));
  start();
  // A real Ogg Vorbis file that the engine could play itself, so the song wins by being probed
  // first and not because the other is unreadable.
  host.files["theme.ogg"] = tavlo_test::writeOggVorbis(tavlo_test::sineSamples(4410, 1, 44100, 440.0, 0.5f), 1, 44100);
  host.files["theme.tune"] = text("second extension");
  host.files["theme.song"] = text("first extension");
  host.files["theme.song.json"] = text("{\"beside\": true}");

  TvMusicInfo* info = engine.getMusic(themeId);
  EXPECT_EQ(info->kind, kSongKind);
  EXPECT_EQ(info->bytes, text("first extension"));
  EXPECT_EQ(info->companion, text("{\"beside\": true}"));
  // Whatever probing opened has been closed again.
  EXPECT_EQ(host.openAssets, 0);

  std::string printed;
  const TvMusicData data = create(&printed);
  EXPECT_EQ(printed, "");
  // The music data keeps the low 32 bits of the interned name.
  EXPECT_EQ(data.music, static_cast<std::uint32_t>(themeId));
  EXPECT_EQ(data.volume, 1.0f);
  // getMusic has been called twice by now, but the factory runs once, when the decoder is created.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].bytes, "first extension");
  EXPECT_EQ(calls[0].companion, "{\"beside\": true}");
  TvMusicDecoder* decoder = engine.getMusicDecoder(entity);
  ASSERT_NE(decoder, nullptr);
  // The duration is in seconds and matches the ramp's length, which shows that this is the
  // factory's decoder.
  EXPECT_EQ(decoder->duration(), static_cast<float>(kRampFrames) / kAudioSampleRate);
}

// The companion's name is the music's name plus the suffix, whichever extension matched:
// theme.tune is paired with theme.song.json. A companion alone makes no music, and a file from the
// engine's own table gets none.
TEST_F(HostMusicKinds, CompanionsAndTheEnginesOwnTableWhenTheKindHasNoFile) {
  ASSERT_TRUE(engine.addMusicKind(songKind()));
  start();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    std::uint8_t kind;
    std::string companion;
  };
  const Case cases[] = {
      {"second extension, empty companion", {{"theme.tune", text("t")}, {"theme.song.json", {}}}, kSongKind, ""},
      {"no companion", {{"theme.song", text("s")}}, kSongKind, ""},
      {"no file of the kind", {{"theme.mod", text("m")}, {"theme.song.json", text("{}")}}, kTvMusicTracker, ""},
      {"nothing", {{"theme.song.json", text("{}")}}, kTvMusicNone, ""},
  };
  for (const Case& c : cases) {
    host.files.clear();
    // getMusic caches its result by name, so changing the host's files is not enough: without
    // this, each case would see the first one's answer.
    EngineInternals::musicData(engine).clear();
    for (const auto& [name, bytes] : c.files) host.files[name] = bytes;
    const TvMusicInfo* info = engine.getMusic(themeId);
    EXPECT_EQ(info->kind, c.kind) << c.name;
    EXPECT_EQ(std::string(info->companion.begin(), info->companion.end()), c.companion) << c.name;
  }
}

TEST_F(HostMusicKinds, AFileTheFactoryRefusesPlaysSilenceAndSaysWhy) {
  TvHostMusicKind quiet = songKind();
  // Needs a number of its own, since a second kind with the same number is refused.
  quiet.kind = kSongKind + 1;
  quiet.extensions = {".quiet"};
  quiet.silenceReason.clear();
  ASSERT_TRUE(engine.addMusicKind(songKind()));
  ASSERT_TRUE(engine.addMusicKind(std::move(quiet)));
  start();

  // The bytes begin with "bad", so the file is found and read but the factory gives no decoder.
  // The reason is then both printed and logged, as a warning on the entity.
  host.files["theme.song"] = text("bad bytes");
  std::string printed;
  EXPECT_EQ(create(&printed), TvMusicData{});
  const std::string line = "Music 'theme' plays silence: it is not a song";
  EXPECT_EQ(printed, line + "\n");
  ASSERT_EQ(engine.world.logLines().size(), 1u);
  EXPECT_EQ(engine.world.logLines()[0].message, line);
  EXPECT_EQ(engine.world.logLines()[0].level, kTvLogWarning);
  EXPECT_EQ(engine.world.logLines()[0].entity, entity);
  EXPECT_EQ(engine.getMusicDecoder(entity), nullptr);

  // A kind without a reason stays silent without a word.
  host.files.clear();
  // Without this, the cached "theme" would still be the refused song, and its reason would be
  // given again.
  EngineInternals::musicData(engine).clear();
  // No tick runs here to drop the earlier warning, so the log is emptied by hand.
  engine.world.clearLog();
  host.files["theme.quiet"] = text("bad too");
  EXPECT_EQ(create(&printed), TvMusicData{});
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(engine.world.logLines().empty());
}

TEST_F(HostMusicKinds, KindsThatWouldBeAmbiguousOrCannotPlayAreRefused) {
  ASSERT_TRUE(engine.addMusicKind(songKind()));
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*spoil)(TvHostMusicKind&);
  };
  // Each case spoils one thing in a kind that is otherwise valid. The last two also move to an
  // unused number, or they would be refused as duplicates before showing anything about extensions
  // or the factory.
  const Case cases[] = {
      {"the engine's tracker number", [](TvHostMusicKind& k) { k.kind = kTvMusicTracker; }},
      {"no kind number", [](TvHostMusicKind& k) { k.kind = kTvMusicNone; }},
      {"a number already added", [](TvHostMusicKind&) {}},
      {"no extension", [](TvHostMusicKind& k) { k.kind = kSongKind + 1, k.extensions.clear(); }},
      {"no factory", [](TvHostMusicKind& k) { k.kind = kSongKind + 1, k.makeDecoder = nullptr; }},
  };
  for (const Case& c : cases) {
    TvHostMusicKind kind = songKind();
    c.spoil(kind);
    EXPECT_FALSE(engine.addMusicKind(std::move(kind))) << c.name;
  }
  // Only the first kind is there: a refused one leaves nothing behind.
  EXPECT_EQ(EngineInternals::hostMusicKinds(engine).size(), 1u);
}

}  // namespace
