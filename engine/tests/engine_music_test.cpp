// The Engine's music: which file plays, which decoder and SoundFonts it gets, and
// the lines that say why a music plays silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/tests/ramp_decoder.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/tracker_writer.h"
#include "engine/testing/engine_internals.h"

using tavlo_test::SmfTrack;

namespace {

std::vector<float> renderLeftOnce(TvMusicDecoder& decoder, int frames) {
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  const int got = decoder.render(stereo.data(), frames);
  std::vector<float> left(static_cast<std::size_t>(std::max(got, 0)));
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
  return left;
}

// A decoder that counts the instances alive.
class CountedDecoder : public RampDecoder {
 public:
  explicit CountedDecoder(int* alive) : RampDecoder(1000, 1000), alive_(alive) { ++*alive_; }
  ~CountedDecoder() override { --*alive_; }

 private:
  int* alive_;
};

class EngineMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setScriptRuntime(&runtime);
    themeId = runtime.internString("theme");
    engine.start();
    entity = engine.world.spawn(0);
  }

  // The music's data, the stdout text and the World's log lines it made.
  TvMusicData create(std::string* printed = nullptr) {
    ::testing::internal::CaptureStdout();
    const TvMusicData data = engine.createMusicDecoder(entity, engine.getMusic(themeId));
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return data;
  }

  TestDelegate host;
  FakeScriptRuntime runtime;
  Engine engine{&host};
  std::uint64_t themeId = 0;
  TvEntityId entity;
};

TEST_F(EngineMusic, ExtensionsAreProbedInOrderAndTheResultIsCached) {
  host.files["theme.mid"] = tavlo_test::writeThreeInstrumentSmf();
  host.files["theme.ogg"] = tavlo_test::writeOggVorbis(tavlo_test::sineSamples(4410, 1, 44100, 440.0, 0.5f), 1, 44100);
  host.files["theme.mod"] = tavlo_test::writeMod({});
  TvMusicInfo* info = engine.getMusic(themeId);
  EXPECT_EQ(info->kind, kTvMusicOggVorbis);
  EXPECT_EQ(info->bytes, host.files["theme.ogg"]);
  const int reads = host.assetReads;
  EXPECT_EQ(engine.getMusic(themeId), info);
  EXPECT_EQ(host.assetReads, reads);
  EXPECT_EQ(host.openAssets, 0);

  const TvMusicData data = create();
  EXPECT_EQ(data.music, static_cast<std::uint32_t>(themeId));
  EXPECT_EQ(data.volume, 1.0f);
  TvMusicDecoder* decoder = engine.getMusicDecoder(entity);
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->channelCount(), 0);  // the Ogg Vorbis decoder
  EXPECT_EQ(decoder->bpm(), -1);

  struct Case {
    const char* file;
    TvMusicKind kind;
  };
  for (const Case& c : {Case{"a.midi", kTvMusicMidi}, Case{"b.xm", kTvMusicTracker}, Case{"c.it", kTvMusicTracker},
                        Case{"d.s3m", kTvMusicTracker}}) {
    const std::string file = c.file;
    host.files[file] = text("x");
    EXPECT_EQ(engine.getMusic(runtime.internString(file.substr(0, file.find('.'))))->kind, c.kind) << c.file;
  }
  TvMusicInfo* missing = engine.getMusic(runtime.internString("nothing"));
  EXPECT_EQ(missing->kind, kTvMusicNone);
  EXPECT_EQ(engine.createMusicDecoder(entity, missing), TvMusicData{});
  EXPECT_EQ(engine.createMusicDecoder(entity, nullptr), TvMusicData{});
}

TEST_F(EngineMusic, FilesThatCannotPlaySayWhy) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"theme.mod", "it is not a tracker module Tavlo can read"},
      {"theme.mid", "it is not a MIDI file Tavlo can read"},
      {"theme.ogg", "it is not an Ogg Vorbis file Tavlo can read"},
      {"theme.midi",
       "it is General MIDI and no SoundFont was found to play it (an export from Tavlo carries the instruments it uses)"},
  };
  for (const Case& c : cases) {
    host.files.clear();
    EngineInternals::musicData(engine).clear();
    engine.world.clearLog();
    host.files[c.file] = std::string_view(c.file) == "theme.midi" ? tavlo_test::writeThreeInstrumentSmf() : text("not music at all");
    std::string printed;
    EXPECT_EQ(create(&printed), TvMusicData{}) << c.file;
    const std::string line = std::string("Music 'theme' plays silence: ") + c.reason;
    EXPECT_EQ(printed, line + "\n") << c.file;
    ASSERT_EQ(engine.world.logLines().size(), 1u) << c.file;
    EXPECT_EQ(engine.world.logLines()[0].message, line);
    EXPECT_EQ(engine.world.logLines()[0].level, kTvLogWarning);
    EXPECT_EQ(engine.world.logLines()[0].entity, entity);
    EXPECT_EQ(engine.getMusicDecoder(entity), nullptr);
  }
}

// Without a General MIDI font, each program gets its instrument font: program 0 and
// the drums sound, program 33 (no font) stays silent.
TEST_F(EngineMusic, InstrumentFontsPlayTheProgramsTheyHold) {
  host.files["theme.mid"] = tavlo_test::writeThreeInstrumentSmf();
  host.files["instruments/000.sf3"] = tavlo_test::writeSf3({0, 0});
  host.files["instruments/000.sf2"] = text("never read: the .sf3 comes first");
  host.files["instruments/128.sf2"] = tavlo_test::writeSf2({kDrumBank, 0});
  std::string printed;
  create(&printed);
  const std::string warning =
      "Music 'theme' has no instrument for some of its parts; they play silence: instruments/033.sf2 not found";
  EXPECT_EQ(printed, warning + "\n");
  ASSERT_EQ(engine.world.logLines().size(), 1u);
  EXPECT_EQ(engine.world.logLines()[0].message, warning);
  TvMusicDecoder* decoder = engine.getMusicDecoder(entity);
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(EngineInternals::midiSoundFont(engine), nullptr);
  const std::vector<float> left = renderLeftOnce(*decoder, 3 * 22050);
  EXPECT_GT(peak(left, 0, 22050), 0.05f);
  EXPECT_EQ(peak(left, 22050 + kFadeFrames, 44100), 0.0f);
  EXPECT_GT(peak(left, 44100 + 64, 66150), 0.05f);
  EXPECT_EQ(host.openAssets, 0);

  EXPECT_EQ(engine.getInstrumentSoundFont(5), nullptr);
  host.files["instruments/007.sf2"] = text("not a font");
  EXPECT_EQ(engine.getInstrumentSoundFont(7), nullptr);
  host.files["instruments/007.sf2"] = tavlo_test::writeSf2({0, 7});
  EXPECT_NE(engine.getInstrumentSoundFont(7), nullptr);
}

// A channel that plays without a program change plays program 0, as General MIDI
// starts it, so its instrument font is loaded and sounds; nothing is reported missing.
TEST_F(EngineMusic, NotesBeforeAnyProgramChangePlayProgramZero) {
  host.files["theme.mid"] = tavlo_test::writeSmf(kDivision, {SmfTrack().noteOn(0, 1, 60, 100).noteOff(480, 1, 60)});
  host.files["instruments/000.sf2"] = tavlo_test::writeSf2({0, 0});
  std::string printed;
  create(&printed);
  EXPECT_EQ(printed, "");
  TvMusicDecoder* decoder = engine.getMusicDecoder(entity);
  ASSERT_NE(decoder, nullptr);
  EXPECT_GT(peak(renderLeftOnce(*decoder, 8192), 0, 8192), 0.05f);
}

// A General MIDI font plays every channel through one synthesizer: a copy per music.
TEST_F(EngineMusic, TheGeneralMidiFontIsLoadedOnceAndCopiedPerMusic) {
  host.files["theme.mid"] = tavlo_test::writeSmf(kDivision, {SmfTrack().noteOn(960, 0, 60, 100).noteOff(480, 0, 60)});
  host.files["GeneralUser_GS.sf2"] = tavlo_test::writeSf2({});
  create();
  TvMusicDecoder* first = engine.getMusicDecoder(entity);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->channelCount(), 16);
  TvSoundFontSynth* font = EngineInternals::midiSoundFont(engine).get();
  ASSERT_NE(font, nullptr);
  const int reads = host.assetReads;
  create();  // replaces the entity's decoder
  EXPECT_EQ(EngineInternals::midiSoundFont(engine).get(), font);
  EXPECT_EQ(host.assetReads, reads);
  EXPECT_EQ(engine.musicDecoderCount(), 1u);

  // Silent for the first second, then the note within one synthesizer block.
  TvMusicDecoder* decoder = engine.getMusicDecoder(entity);
  const std::vector<float> left = renderLeftOnce(*decoder, 44100 + 128);
  EXPECT_EQ(peak(left, 0, 44100), 0.0f);
  EXPECT_GT(peak(left, 44100, 44100 + 64), 0.0f);

  engine.destroyMusicDecoder(entity);
  EXPECT_EQ(engine.getMusicDecoder(entity), nullptr);
  EXPECT_EQ(engine.musicDecoderCount(), 0u);
}

// However a music entity goes during a tick, its decoder is gone when the tick ends.
TEST_F(EngineMusic, ADestroyedEntitysDecoderIsDroppedByTheEndOfTheTick) {
  int alive = 0;
  auto play = [&](TvEntityId id) { engine.setMusicDecoder(id, std::make_unique<CountedDecoder>(&alive)); };
  World& world = engine.world;
  play(entity);  // survives
  const TvEntityId destroyed = world.spawn(0);
  play(destroyed);
  const TvEntityId parent = world.spawn(0);
  const TvEntityId child = world.spawn(0);
  ASSERT_EQ(world.setParent(child, parent), TvParentOutcome::Done);
  play(child);
  TvEntityId spawnedAndFreed;
  TvEntityId reused;
  runtime.onFrame = [&](std::uint32_t) -> std::optional<TvException> {
    world.destroy(destroyed);
    world.destroy(parent);
    // A spawn that fails after its music started frees the entity again.
    spawnedAndFreed = world.spawn(0);
    play(spawnedAndFreed);
    world.destroy(spawnedAndFreed);
    // Its slot taken at once by an entity with music of its own.
    reused = world.spawn(0);
    play(reused);
    return std::nullopt;
  };
  engine.update(TvInputData{}, nullptr);

  ASSERT_EQ(reused.index, spawnedAndFreed.index);
  EXPECT_EQ(alive, 2);
  EXPECT_NE(engine.getMusicDecoder(entity), nullptr);
  EXPECT_NE(engine.getMusicDecoder(reused), nullptr);
  EXPECT_EQ(engine.musicDecoderCount(), 2u);

  // Destroyed by the host between ticks: gone at the end of the next one.
  runtime.onFrame = nullptr;
  world.destroy(entity);
  engine.update(TvInputData{}, nullptr);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(engine.getMusicDecoder(entity), nullptr);
}

}  // namespace
