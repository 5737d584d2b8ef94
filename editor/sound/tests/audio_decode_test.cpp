// AudioDecode: the extension chooses the decoder, MIDI finds its SoundFonts
// through the asset reader, and music decodes in steps of a frame budget.
#include "editor/sound/audio_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"

namespace tvu::sound {
namespace {

// Checks AudioDecode by starting it on small sounds and songs built in memory and reading its
// public fields. WAV and Ogg are complete when start returns; tracker and MIDI songs must then be
// stepped until step returns false. stepToEnd runs a song to its finish, and peak tells sound from
// silence. The MIDI tests pass in an Assets reader, whose log of requested names shows the search
// order.
constexpr unsigned kPaneBudget = 132300;  // the audio pane's three seconds a frame
constexpr int kDrumBank = 128;

// An asset reader over a map of names, remembering what it was asked for.
struct Assets {
  std::map<std::string, std::vector<uint8_t>> files;
  // Misses are logged too, so a test can compare the exact sequence of names tried.
  std::vector<std::string> asked;

  // The returned reader holds this object's address, so the Assets must outlive it and stay where
  // it is.
  AssetReader reader() {
    return [this](const std::string& name, std::vector<uint8_t>& bytes) {
      asked.push_back(name);
      const auto found = files.find(name);
      if (found == files.end()) return false;
      bytes = found->second;
      return true;
    };
  }
};

float peak(const std::vector<float>& samples) {
  float level = 0.0f;
  for (const float s : samples) level = std::max(level, std::fabs(s));
  return level;
}

// Steps with the pane's budget until the decode says it is done.
int stepToEnd(AudioDecode& decode) {
  int steps = 0;
  while (decode.step(kPaneBudget)) ++steps;
  // The loop does not count the closing call that returned false, so a decode that ends on its
  // first step gives 1.
  return steps + 1;
}

TEST(AudioDecode, ExtensionsChooseTheDecoder) {
  // One second of mono sound: 22050 samples at 22050 Hz. Each case below gets these same valid WAV
  // bytes, so a name such as ping.ogg fails purely because its extension picked another decoder.
  const std::vector<uint8_t> wav = tavlo_test::writeWav(std::vector<double>(22050, 0.25), {.sampleRate = 22050});
  struct Case {
    const char* name;
    bool decodes;
    const char* error;
  };
  // The dot in dir.v2 belongs to a folder and makes no extension, while X.WAV and ping.Mid show
  // that case is ignored.
  const Case cases[] = {
      {"song.mp3", false, "Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI."},
      {"song", false, "Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI."},
      {"dir.v2/song", false, "Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI."},
      {"X.WAV", true, ""},
      {"sounds/ping.wav", true, ""},
      {"ping.ogg", false, "It is not an Ogg Vorbis file Tavlo can read."},
      {"ping.mod", false, "It is not a tracker module Tavlo can read."},
      {"ping.Mid", false, "It is not a MIDI file Tavlo can read."},
  };
  for (const Case& c : cases) {
    AudioDecode decode;
    EXPECT_EQ(decode.start(c.name, wav.data(), wav.size(), {}), c.decodes) << c.name;
    EXPECT_EQ(decode.error, c.error) << c.name;
  }

  AudioDecode decode;
  ASSERT_TRUE(decode.start("X.WAV", wav.data(), wav.size(), {}));
  EXPECT_EQ(decode.kind, AudioDecode::kWav);
  EXPECT_EQ(decode.format, "WAV PCM");
  EXPECT_EQ(decode.rate, 22050u);
  EXPECT_EQ(decode.channels, 1u);
  EXPECT_EQ(decode.duration, 1.0f);
  EXPECT_TRUE(decode.finished);
  // The WAV was finished by start, so there is nothing left to step.
  EXPECT_FALSE(decode.step(kPaneBudget));
  EXPECT_EQ(decode.progress(), 1.0f);
  EXPECT_EQ(decode.pcm.samples.size(), 22050u);

  // A failed start leaves nothing of the one before.
  EXPECT_FALSE(decode.start("X.wav", wav.data(), 20, {}));
  EXPECT_EQ(decode.error, "It is not a WAV file Tavlo can read.");
  EXPECT_TRUE(decode.pcm.samples.empty());
  EXPECT_EQ(decode.bpm, -1);
}

TEST(AudioDecode, OggDecodesAtOnce) {
  // 24000 mono frames at 48000 Hz make the 0.5 s expected below; progress reaches 1 without a
  // single step.
  const std::vector<uint8_t> ogg =
      tavlo_test::writeOggVorbis(tavlo_test::sineSamples(24000, 1, 48000, 300.0, 0.5f), 1, 48000);
  AudioDecode decode;
  ASSERT_TRUE(decode.start("theme.ogg", ogg.data(), ogg.size(), {}));
  EXPECT_EQ(decode.format, "OGG Vorbis");
  EXPECT_EQ(decode.rate, 48000u);
  EXPECT_EQ(decode.channels, 1u);
  EXPECT_FLOAT_EQ(decode.duration, 0.5f);
  EXPECT_EQ(decode.progress(), 1.0f);
}

TEST(AudioDecode, TrackerModulesStream) {
  tavlo_test::ModFixture song;
  song.patterns[0].cells[0][0] = {tavlo_test::kModMiddleC, 1, 0, 0};
  const std::vector<uint8_t> mod = tavlo_test::writeMod(song);
  AudioDecode decode;
  ASSERT_TRUE(decode.start("tune.mod", mod.data(), mod.size(), {}));
  EXPECT_EQ(decode.kind, AudioDecode::kTracker);
  EXPECT_EQ(decode.format, "Tracker");
  EXPECT_EQ(decode.trackerChannels, 4);
  EXPECT_EQ(decode.beatsPerBar, 4);
  EXPECT_GT(decode.bpm, 0);
  EXPECT_EQ(decode.rate, 44100u);
  EXPECT_EQ(decode.channels, 2u);
  EXPECT_FALSE(decode.finished);
  EXPECT_EQ(decode.progress(), 0.0f);
  ASSERT_TRUE(decode.step(1000));
  EXPECT_NEAR(decode.progress(), 1000.0f / decode.totalFrames, 1e-6);

  stepToEnd(decode);
  EXPECT_TRUE(decode.finished);
  // The decoder is released once the song is done; the samples stay.
  EXPECT_EQ(decode.decoder, nullptr);
  EXPECT_EQ(decode.progress(), 1.0f);
  EXPECT_GT(peak(decode.pcm.samples), 0.01f);
  EXPECT_LE(decode.pcm.samples.size() / 2, decode.totalFrames);  // never padded
}

TEST(AudioDecode, MusicStopsAtTheFrameLimit) {
  tavlo_test::ModFixture song;
  song.patterns[0].cells[0][0] = {tavlo_test::kModMiddleC, 1, 0, 0};
  const std::vector<uint8_t> mod = tavlo_test::writeMod(song);
  AudioDecode decode;
  // Set before start, which caps totalFrames by it; whatever start resets, it must leave the limit
  // alone.
  decode.frameLimit = 3000;
  ASSERT_TRUE(decode.start("tune.mod", mod.data(), mod.size(), {}));
  EXPECT_EQ(decode.totalFrames, 3000u);
  stepToEnd(decode);
  EXPECT_TRUE(decode.finished);
  EXPECT_EQ(decode.pcm.samples.size() / 2, 3000u);
}

TEST(AudioDecode, MidiFindsInstrumentFontsThroughTheReader) {
  const std::vector<uint8_t> midi = tavlo_test::writeThreeInstrumentSmf();  // programs 0 and 33, drums
  Assets assets;
  assets.files["instruments/000.sf2"] = tavlo_test::writeSf2({.bank = 0, .program = 0});
  assets.files["instruments/128.sf3"] = tavlo_test::writeSf3({.bank = kDrumBank, .program = 0});
  AudioDecode decode;
  ASSERT_TRUE(decode.start("song.mid", midi.data(), midi.size(), assets.reader())) << decode.error;
  // The general font is tried first, then each program's .sf3 before its .sf2. Program 0 is found
  // at its second name, 33 at neither, and the drums at once as 128.sf3, so 128.sf2 is not
  // requested. One missing instrument does not fail the start.
  EXPECT_EQ(assets.asked, (std::vector<std::string>{"GeneralUser_GS.sf2", "instruments/000.sf3", "instruments/000.sf2",
                                                    "instruments/033.sf3", "instruments/033.sf2",
                                                    "instruments/128.sf3"}));
  EXPECT_EQ(decode.kind, AudioDecode::kMidi);
  EXPECT_EQ(decode.format, "MIDI");
  EXPECT_EQ(decode.usedChannels, 3u);
  EXPECT_EQ(decode.trackerChannels, 16);
  EXPECT_EQ(decode.bpm, 120);
  // The length of the notes plus one second, 44100 frames, for ringing out: 1.5 s gives 66150 +
  // 44100 = 110250 frames, below the 132300 of one step.
  EXPECT_EQ(decode.totalFrames, static_cast<uint32_t>(decode.duration * 44100.0f) + 44100);

  EXPECT_EQ(stepToEnd(decode), 1);  // 1.5 s of notes and a second of ringing fit one step
  EXPECT_TRUE(decode.finished);
  EXPECT_GT(peak(decode.pcm.samples), 0.01f);
  // At the end the duration follows the frames really decoded, ringing included, and no longer the
  // notes alone.
  EXPECT_FLOAT_EQ(decode.duration, static_cast<float>(decode.pcm.samples.size() / 2) / 44100.0f);

  Assets none;
  AudioDecode silent;
  EXPECT_FALSE(silent.start("song.midi", midi.data(), midi.size(), none.reader()));
  EXPECT_EQ(silent.error, "It is General MIDI and no SoundFont was found to play it.");
  // An empty reader is allowed and ends in the same error as one that finds nothing.
  EXPECT_FALSE(silent.start("song.midi", midi.data(), midi.size(), {}));
  EXPECT_EQ(silent.error, "It is General MIDI and no SoundFont was found to play it.");
}

TEST(AudioDecode, MidiPrefersTheGeneralMidiFont) {
  const std::vector<uint8_t> midi = tavlo_test::writeThreeInstrumentSmf();
  Assets assets;
  assets.files["GeneralUser_GS.sf2"] = tavlo_test::writeSf2({.bank = 0, .program = 0});
  assets.files["instruments/000.sf2"] = {1, 2, 3};  // never asked for
  AudioDecode decode;
  ASSERT_TRUE(decode.start("song.mid", midi.data(), midi.size(), assets.reader()));
  // A hit on the general font ends the search, so the instrument files stay unread.
  EXPECT_EQ(assets.asked, std::vector<std::string>{"GeneralUser_GS.sf2"});
  stepToEnd(decode);
  EXPECT_GT(peak(decode.pcm.samples), 0.01f);
}

}  // namespace
}  // namespace tvu::sound
