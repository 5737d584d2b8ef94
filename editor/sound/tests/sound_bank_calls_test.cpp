// The sound bank calls: the host's steps run from C, and the names, formats and
// game files that the calls give the C side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/capi/tvu.h"
#include "editor/project/game_session.h"
#include "editor/sound/sound_bank.h"
#include "platform/zip/zip_archive.h"
#include "test-support/ogg_writer.h"

// Drives the sound bank calls through their C interface and checks the results on the SoundBank
// behind the handle. The small WAV and bank builders feed a full run from C, then imports,
// refusals with their sentences, and recordings. The last two tests hand a saved bank to a game
// session, which needs registerSoundServices called first so that the bank's sounds appear as
// files of their own.
extern "C" int tvuSoundBankCallsInC(const uint8_t* wav, uint32_t wavLength, const uint8_t* bank2, uint32_t bank2Length);

namespace {

using tvu::sound::SoundBank;

// Gives 48 equal mono samples, so two levels yield files of the same length but different bytes,
// and a comparison can tell which sound it got.
std::vector<uint8_t> wavOf(float level) {
  const std::vector<float> samples(48, level);
  return tvu::sound::buildWav16(samples.data(), 48, 44100, 1);
}

// The C steps rely on exactly two sounds here: they check a count of 2 after loading and 3 after
// one import.
std::vector<uint8_t> twoSoundBank() {
  SoundBank bank;
  bank.add("coin", wavOf(0.1f), nullptr, tvu::sound::kMadeHere);
  bank.add("jump", wavOf(0.2f), nullptr, tvu::sound::kMadeHere);
  return bank.save();
}

// Works because the opaque handle points at the SoundBank itself. The reference must not be used
// after tvu_sound_bank_destroy.
const SoundBank& documentOf(TVUSoundBank* bank) { return *reinterpret_cast<SoundBank*>(bank); }

TEST(SoundCalls, TheHostsStepsFromC) {
  const std::vector<uint8_t> wav = wavOf(0.5f);
  const std::vector<uint8_t> bank = twoSoundBank();
  // The value compared with 0 is a __LINE__ from the C source, so a failure number points there
  // and not into this test.
  EXPECT_EQ(tvuSoundBankCallsInC(wav.data(), static_cast<uint32_t>(wav.size()), bank.data(),
                                 static_cast<uint32_t>(bank.size())),
            0)
      << "line of the failed check";
}

TEST(SoundCalls, ImportsNameSoundsAndKeepOrConvertTheirBytes) {
  TVUSoundBank* bank = tvu_sound_bank_create();
  // The call answers false for no data, yet the handle stays usable and the imports below start
  // from zero sounds.
  EXPECT_FALSE(tvu_sound_bank_set_data(bank, "b.soundbank", nullptr, 0));  // no file yet: an empty bank
  const std::vector<uint8_t> wav = wavOf(0.5f);
  ASSERT_TRUE(tvu_sound_bank_import(bank, "sfx/Hit.WAV", wav.data(), static_cast<uint32_t>(wav.size())));
  // Nothing would remain of this name without its extension, so the sound keeps the whole of it,
  // whereas sfx/Hit.WAV loses both folder and extension.
  ASSERT_TRUE(tvu_sound_bank_import(bank, ".wav", wav.data(), static_cast<uint32_t>(wav.size())));
  const std::vector<uint8_t> ogg = tavlo_test::writeOggVorbis(tavlo_test::sineSamples(2205, 2, 22050, 440, 0.5f), 2, 22050);
  ASSERT_TRUE(tvu_sound_bank_import(bank, "loop.ogg", ogg.data(), static_cast<uint32_t>(ogg.size())));
  const SoundBank& document = documentOf(bank);
  ASSERT_EQ(document.sounds.size(), 3u);
  EXPECT_EQ(document.sounds[0].name, "Hit");
  EXPECT_EQ(tvu::sound::originOf(document.sounds[0]), tvu::sound::kImported);
  // A 16-bit WAV is stored byte for byte. The Ogg Vorbis file below is converted to a 16-bit WAV
  // instead, keeping its rate and channel count.
  EXPECT_EQ(document.sounds[0].bytes, wav);
  EXPECT_EQ(document.sounds[1].name, ".wav");
  EXPECT_EQ(document.sounds[2].name, "loop");
  EXPECT_EQ(document.sounds[2].rate, 22050u);
  EXPECT_EQ(document.sounds[2].channels, 2u);
  EXPECT_EQ(document.sounds[2].bytes[34], 16);  // bits per sample
  // Each import selects the sound it added, so after three imports the third one is selected.
  EXPECT_EQ(document.selected, document.sounds[2].id);
  tvu_sound_bank_destroy(bank);
}

// A file's field changed in place: `value` little-endian at `offset`.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t offset, uint32_t value, size_t width) {
  // Value 100 at offset 24 with width 4 writes the bytes 100, 0, 0, 0. The vector is taken by
  // value, so the caller's WAV stays intact for the next case; offset plus width must lie within
  // it.
  for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

std::string refusalOf(const char* name, const uint8_t* bytes, size_t length) {
  // The first call passes no buffer and only learns the length, which excludes the terminating
  // zero. The second call needs one byte more for that zero, and resize then drops it. For an
  // accepted file the length is 0 and the result is an empty string.
  const uint32_t full = tvu_sound_import_refusal(name, bytes, static_cast<uint32_t>(length), nullptr, 0);
  std::string text(full + 1, 'x');
  EXPECT_EQ(tvu_sound_import_refusal(name, bytes, static_cast<uint32_t>(length), text.data(), full + 1), full);
  text.resize(full);
  return text;
}

TEST(SoundCalls, ARefusedImportSaysWhy) {
  const std::vector<uint8_t> wav = wavOf(0.5f);
  const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  // The fmt chunk of a 16-bit WAV: tag at 20, channels at 22, rate at 24, bits at 34.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"sfx/empty.wav", {}, "\u201cempty.wav\u201d can't be imported: the file is empty."},
      {"low.wav", patched(wav, 34, 8, 2), "\u201clow.wav\u201d can't be imported: 8-bit samples are not supported."},
      {"adpcm.wav", patched(wav, 20, 2, 2),
       "\u201cadpcm.wav\u201d can't be imported: its WAV sample format is not supported."},
      {"surround.wav", patched(wav, 22, 6, 2),
       "\u201csurround.wav\u201d can't be imported: only mono and stereo sounds are supported."},
      {"slow.wav", patched(wav, 24, 100, 4), "\u201cslow.wav\u201d can't be imported: its sample rate is not supported."},
      {"cut.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 30),
       "\u201ccut.wav\u201d can't be imported: the file is damaged."},
      {"song.ogg", text, "\u201csong.ogg\u201d can't be imported: the file is damaged."},
  };
  TVUSoundBank* bank = tvu_sound_bank_create();
  for (const auto& c : cases) {
    // An empty vector's data() may be null, and null bytes give another sentence, that the file
    // couldn't be read. The valid WAV's pointer with length 0 keeps this case an empty file.
    EXPECT_EQ(refusalOf(c.name, c.bytes.empty() ? wav.data() : c.bytes.data(), c.bytes.size()), c.says) << c.name;
    EXPECT_FALSE(tvu_sound_bank_import(bank, c.name, c.bytes.empty() ? wav.data() : c.bytes.data(),
                                       static_cast<uint32_t>(c.bytes.size())))
        << c.name;
  }
  // The refused imports all went to this one bank, so a count of 0 shows that none left a partial
  // sound behind.
  EXPECT_EQ(tvu_sound_bank_count(bank), 0u);
  tvu_sound_bank_destroy(bank);

  EXPECT_EQ(refusalOf("gone.wav", nullptr, 0), "\u201cgone.wav\u201d can't be imported: the file couldn't be read.");
  // What the import takes is no refusal; the sentence follows the interface language.
  const std::vector<uint8_t> ogg = tavlo_test::writeOggVorbis(tavlo_test::sineSamples(2205, 1, 22050, 440, 0.5f), 1, 22050);
  EXPECT_EQ(refusalOf("fine.wav", wav.data(), wav.size()), "");
  EXPECT_EQ(refusalOf("fine.ogg", ogg.data(), ogg.size()), "");
  // The locale is shared by the whole program. It goes back to 0 at the end, or later tests that
  // compare English sentences would fail.
  tvu::l10nSetLocale(static_cast<uint32_t>(tvu::l10nLocaleFind("fr")));
  EXPECT_EQ(refusalOf("low.wav", cases[1].bytes.data(), cases[1].bytes.size()),
            "Impossible d\u2019importer \u00ab low.wav \u00bb : les \u00e9chantillons 8 bits ne sont pas pris en charge.");
  tvu::l10nSetLocale(0);
}

TEST(SoundCalls, RecordingsTakeTheirNamesAndOrigin) {
  TVUSoundBank* bank = tvu_sound_bank_create();
  const float samples[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  // A null name asks for the default one, and the second recording gets a number to stay distinct.
  // The length is in frames: 8 mono frames and 4 stereo frames both use all eight samples.
  ASSERT_TRUE(tvu_sound_bank_add_recording(bank, nullptr, samples, 8, 1, 44100));
  ASSERT_TRUE(tvu_sound_bank_add_recording(bank, nullptr, samples, 4, 2, 44100));
  const SoundBank& document = documentOf(bank);
  ASSERT_EQ(document.sounds.size(), 2u);
  EXPECT_EQ(document.sounds[0].name, "recording");
  EXPECT_EQ(document.sounds[1].name, "recording 2");
  EXPECT_EQ(tvu::sound::originOf(document.sounds[1]), tvu::sound::kRecorded);
  // Adding finished recordings does not start one, so the bank takes no fed samples.
  EXPECT_FALSE(tvu_sound_bank_record_feed(bank, samples, 8, 1, 44100));
  tvu_sound_bank_destroy(bank);
}

TEST(SoundCalls, TheRegisteredReaderFlattensBanksInTheGameSession) {
  tvu::sound::registerSoundServices();
  SoundBank document;
  document.add("coin", wavOf(0.1f), nullptr, tvu::sound::kMadeHere);
  // A manifest name differs from the entry's: only the real reader follows it.
  document.add("jump", wavOf(0.2f), nullptr, tvu::sound::kMadeHere);
  // The 2 addresses the second sound added: hop.wav is checked below against the bytes made with
  // level 0.2.
  document.rename(2, "hop");
  const std::vector<uint8_t> bytes = document.save();
  tvu::game::Session session;
  session.setFile("sfx/player.soundbank", bytes.data(), bytes.size());
  ASSERT_NE(session.file("sfx/player/coin.wav"), nullptr);
  ASSERT_NE(session.file("sfx/player/hop.wav"), nullptr);
  EXPECT_EQ(*session.file("sfx/player/hop.wav"), wavOf(0.2f));
}

TEST(SoundCalls, AnEmptySoundInABankPlaysAsSilenceAndTheGameGoesOn) {
  tvu::sound::registerSoundServices();
  SoundBank document;
  document.add("nothing", tvu::sound::buildWav16(nullptr, 0, tvu::sound::kSfxSampleRate, 1), nullptr,
               tvu::sound::kMadeHere);
  const std::vector<uint8_t> bytes = document.save();
  tvu::game::Session session;
  // The bank's path without its extension becomes the folder of its sounds, so the script finds
  // this one as sfx/nothing.
  session.setFile("sfx.soundbank", bytes.data(), bytes.size());
  const std::string script = "def update():\n  world.spawn(sound=Sound(\"sfx/nothing\"))\n";
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  session.run(0);
  ASSERT_EQ(session.state, tvu::game::kRunning) << session.error.message;
  // Times advance by a thirtieth of a second from 1.0, so five ticks end near 1.167. The check
  // below asks for at least three frames, not one for each tick.
  for (int tick = 1; tick <= 5; ++tick) session.tick(1.0 + tick / 30.0);
  EXPECT_GE(session.frame, 3u);
  EXPECT_EQ(session.state, tvu::game::kRunning) << session.error.message;
  session.stop();
}

}  // namespace
