// The audio pane: decoding in slices and its four states, the chip's note and
// the pills, play, pause and seeking on the session's preview voice, and the
// C call that hands it a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/sound/panes/audio_view.h"
#include "editor/sound/panes/register_sound_panes.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_drawing.h"
#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"

namespace tvu::sound {
namespace {

using testing::mixVoice;
using testing::contains;
using testing::textsOf;

using testing::kContentLayer;
using testing::kBarLayer;
// The tests drive the pane with small files made in memory: open hands over the bytes, and
// repeated builds advance decoding until the pane is decoded or refused. Playback goes through the
// session's audition voice, which mixVoice pulls by hand instead of an output device, so positions
// follow from frame counts and not from elapsed time. Results are read from the pane's own fields
// or from the texts drawn in the bar and content layers. A file has to be decoded before a test
// plays or seeks in it. The last test goes through the C handles instead of the fixture.
constexpr uint32_t kRate = 44100;
// Bounds the build loops, so that a decode that never ends fails the checks after it instead of
// hanging the test.
constexpr int kMaxBuilds = 200;

// Holds a constant 0.5 in one channel. The sample count is seconds times rate, cut to a whole
// number: 2.5 s at 44100 Hz gives 110250 samples.
std::vector<uint8_t> monoWav(double seconds, uint32_t rate = kRate) {
  tavlo_test::WavOptions options;
  options.sampleRate = rate;
  return tavlo_test::writeWav(std::vector<double>(static_cast<size_t>(seconds * rate), 0.5), options);
}

// A module of `orders` patterns of four channels playing a note on every row.
std::vector<uint8_t> longModule(size_t orders) {
  // Only entry 0 of each row is written, and every order then repeats pattern 0, so the song gets
  // longer without more pattern data.
  tavlo_test::ModFixture mod;
  for (auto& row : mod.patterns[0].cells) row[0] = {tavlo_test::kModMiddleC, 1, 0, 0};
  mod.orders.assign(orders, 0);
  return tavlo_test::writeMod(mod);
}

// Compares only the beginning, for texts that end in changing progress or that are wrapped over
// several lines.
bool startsAny(const std::vector<std::string>& texts, const std::string& start) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
}

// Gives each test a new session, pane and clock. The session is declared before the pane, so the
// pane that was given its address is destroyed first.
class AudioPane : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::setUp(pane, TVU_VIEW_AUDIO);
    pane.attachGame(&session);
  }
  // The clock moves on by a sixtieth of a second before each build, so no two builds are given the
  // same time.
  const TVUFrame* build() { return pane.buildFrame(now += 1.0 / 60); }
  // Builds until the file is decoded or refused.
  const TVUFrame* decode() {
    // One build comes before the first check, so that decoding has been able to start when the
    // loop asks about it.
    build();
    for (int i = 0; i < kMaxBuilds && pane.decoding(); ++i) build();
    // Builds once more after decoding has ended, so that the returned frame shows the finished
    // state and not the last progress text.
    return build();
  }
  // Callers pass temporaries that are gone when this returns, while decoding goes on in later
  // builds, so the pane has to keep bytes of its own.
  void open(const char* name, const std::vector<uint8_t>& bytes) {
    pane.set(name, bytes.data(), static_cast<unsigned>(bytes.size()));
  }
  // Sends a key press without modifiers or a release. Which target gets it depends on
  // pane.focusId.
  void key(uint32_t code) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    pane.handleEvent(e);
  }
  void pointer(uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    pane.handleEvent(e);
  }
  // Needs an earlier build that laid out the slider, because findTag gives null for a tag that is
  // not in the layout.
  void focusSlider() { pane.focusId = pane.findTag(AudioView::kTagPosition, 0)->id; }

  game::Session session;
  AudioView pane;
  double now = 0;
};

TEST_F(AudioPane, AShortMonoWavShowsItsNoteAndPills) {
  open("sounds/beep.wav", monoWav(2.5));
  const TVUFrame* frame = decode();
  ASSERT_TRUE(pane.decoded());
  // The chip drops the fraction of a second while the pill keeps a tenth: 2.5 s reads 0:02 here
  // and 0:02.5 below.
  EXPECT_EQ(pane.meta(), "WAV · 0:02 · mono");
  EXPECT_TRUE(contains(textsOf(frame, kBarLayer), "WAV · 0:02 · mono"));
  EXPECT_TRUE(contains(textsOf(frame, kBarLayer), "sounds/beep.wav")) << "the chip names the file";
  const std::vector<std::string> content = textsOf(frame, kContentLayer);
  for (const char* pill : {"WAV PCM", "44100 Hz", "Mono", "0:02.5"}) EXPECT_TRUE(contains(content, pill)) << pill;
  EXPECT_FALSE(startsAny(content, "An OGG file")) << "a WAV has no note";
  EXPECT_FALSE(startsAny(content, "Channel numbers"));
  EXPECT_FALSE(pane.wantsFrame()) << "a silent decoded pane asks for no frames";
}

TEST_F(AudioPane, PlayAtTheEndStartsOverAndAPauseKeepsItsPlace) {
  open("beep.wav", monoWav(2.5));
  decode();
  // The sound lasts 2.5 s, so 2.495 is 0.005 s before the end, inside the 0.01 s in which Play
  // starts over.
  pane.position = 2.495f;
  pane.togglePlay();
  EXPECT_TRUE(pane.playingHere());
  EXPECT_EQ(session.audition.position(), 0u) << "within 0.01 s of the end starts from 0";

  // 1.2 * 44100 = 52920 frames are pulled from the voice, and the shown position has to follow
  // them.
  mixVoice(session, static_cast<uint32_t>(1.2 * kRate));
  EXPECT_NEAR(pane.shownPosition(), 1.2f, 1e-4);
  pane.togglePlay();
  EXPECT_FALSE(pane.playingHere());
  EXPECT_NEAR(pane.position, 1.2f, 1e-4);
  // A build is also where a finished sound sends the head back to 0, so it has to tell a paused
  // voice from one that ran out.
  build();
  EXPECT_NEAR(pane.position, 1.2f, 1e-4) << "a pause is not an end";
  pane.togglePlay();
  // Seconds are floats: the start may land a frame short of where the pause was.
  EXPECT_NEAR(session.audition.position(), 1.2 * kRate, 1.0);
}

TEST_F(AudioPane, ASoundPlayedToItsEndPutsTheHeadBackAtZero) {
  open("beep.wav", monoWav(2.5));
  decode();
  pane.position = 1;
  pane.togglePlay();
  // A build while the sound plays leaves busy set. The build after the voice has stopped then
  // finds a sound that ended and resets the head.
  build();
  EXPECT_TRUE(pane.busy);
  // Starting from 1 s, only 1.5 s are left, so mixing 2 s runs past the end and the voice stops
  // without a pause.
  mixVoice(session, static_cast<uint32_t>(2 * kRate));
  EXPECT_FALSE(pane.playingHere());
  build();
  EXPECT_EQ(pane.position, 0.0f);
}

TEST_F(AudioPane, DraggingAcrossTheWaveformSeeksWithinTheSound) {
  open("beep.wav", monoWav(2.5));
  decode();
  float wave[4];
  pane.waveRect(wave);
  const float middle = (wave[1] + wave[3]) / 2;
  // The track runs from 20 to width - 20, so this x is its middle and stands for half of 2.5 s,
  // which is 1.25.
  pointer(TVU_EVENT_PRESS, 20 + (pane.width - 40) / 2, middle);
  EXPECT_TRUE(pane.dragging);
  EXPECT_FLOAT_EQ(pane.position, 1.25f);
  // A drag goes on seeking outside the track and even outside the pane. The left side is held at
  // 0, the right side at the full 2.5 s.
  pointer(TVU_EVENT_DRAG, -50, middle);
  EXPECT_EQ(pane.position, 0.0f);
  pointer(TVU_EVENT_DRAG, pane.width + 100, middle);
  EXPECT_FLOAT_EQ(pane.position, 2.5f);
  pointer(TVU_EVENT_RELEASE, pane.width + 100, middle);
  EXPECT_FALSE(pane.dragging);

  // While playing, each drag step plays again from the new place.
  pane.position = 0;
  pane.togglePlay();
  pointer(TVU_EVENT_PRESS, 20 + (pane.width - 40) / 2, middle);
  EXPECT_TRUE(pane.playingHere());
  // 1.25 * 44100 = 55125, so the voice itself has moved and not just the drawn head.
  EXPECT_EQ(session.audition.position(), static_cast<uint32_t>(1.25 * kRate));
}

TEST_F(AudioPane, ArrowKeysOnTheFocusedSliderStepFiveSecondsClamped) {
  open("long.wav", monoWav(12, 8000));
  decode();
  struct Case {
    float from;
    uint32_t key;
    float to;
  };
  // 1 + 5 = 6 and 6 - 5 = 1 are whole steps, while 10 + 5 = 15 stops at the length of 12 and 3 - 5
  // = -2 stops at 0.
  for (const Case c : {Case{1, TVU_KEY_RIGHT, 6}, Case{10, TVU_KEY_RIGHT, 12}, Case{6, TVU_KEY_LEFT, 1},
                       Case{3, TVU_KEY_LEFT, 0}}) {
    pane.position = c.from;
    build();
    // The slider is looked up again after each build, so that the focus id comes from the current
    // layout.
    focusSlider();
    key(c.key);
    EXPECT_FLOAT_EQ(pane.position, c.to) << c.from << (c.key == TVU_KEY_LEFT ? " left" : " right");
  }
  // Space on the slider plays; on nothing focused it pauses again.
  focusSlider();
  key(TVU_KEY_SPACE);
  EXPECT_TRUE(pane.playingHere());
  pane.focusId = 0;
  key(TVU_KEY_SPACE);
  EXPECT_FALSE(pane.playingHere());
}

TEST_F(AudioPane, ALongModuleDecodesInSlicesThenShowsItsFacts) {
  open("theme.mod", longModule(12));
  const TVUFrame* frame = build();
  int progressBuilds = 0;
  // Each pass checks the frame it has and then builds the next one, so progressBuilds counts the
  // frames that showed progress.
  while (pane.decoding() && progressBuilds < kMaxBuilds) {
    ASSERT_TRUE(startsAny(textsOf(frame, kContentLayer), "Decoding audio… ")) << "build " << progressBuilds;
    EXPECT_TRUE(pane.wantsFrame());
    ++progressBuilds;
    frame = build();
  }
  EXPECT_GE(progressBuilds, 3) << "a long module takes several builds";
  // The frame from the build that finished decoding may still show progress, so the facts are read
  // from one build later.
  frame = build();
  ASSERT_TRUE(pane.decoded());
  EXPECT_EQ(pane.peaks.size(), AudioView::kPeakCount);
  // Tempo and beats are taken from the decoder, so this fixes the wording, the format and the 4
  // channels but not the decoded tempo.
  EXPECT_EQ(pane.meta(), "MOD · 4 channels · " + std::to_string(pane.decoder.bpm) + " BPM · " +
                             std::to_string(pane.decoder.beatsPerBar) + " beats a bar");
  EXPECT_TRUE(startsAny(textsOf(frame, kContentLayer), "Channel numbers, tempo"));
}

TEST_F(AudioPane, SetWhileDecodingStartsTheNewFile) {
  open("theme.mod", longModule(12));
  build();
  // The module must still be part way through here, or the second file would not interrupt
  // anything.
  ASSERT_TRUE(pane.decoding());
  const uint32_t first = pane.request;
  open("beep.wav", monoWav(2.5));
  // Each set takes a new request number, even when the file before it was never finished.
  EXPECT_EQ(pane.request, first + 1);
  decode();
  ASSERT_TRUE(pane.decoded());
  // Nothing of the abandoned module may remain: format, length and channels all belong to the WAV.
  EXPECT_EQ(pane.meta(), "WAV · 0:02 · mono");
  EXPECT_NEAR(pane.length(), 2.5f, 1e-6);
}

TEST_F(AudioPane, RefusedAndEmptyFilesSayWhy) {
  // These bytes open with the ID3 mark found at the start of many MP3 files.
  const std::vector<uint8_t> bytes = {'I', 'D', '3', 4, 0};
  open("song.mp3", bytes);
  const TVUFrame* frame = decode();
  EXPECT_TRUE(pane.refused());
  const std::vector<std::string> texts = textsOf(frame, kContentLayer);
  EXPECT_TRUE(contains(texts, "Tavlo can't play this file"));
  EXPECT_TRUE(startsAny(texts, "Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI."));
  // A refused file leaves nothing to play, so the toggle must have no effect.
  pane.togglePlay();
  EXPECT_FALSE(pane.playingHere());

  // A pane that was never given a file or a session still has to build, and shows its empty state
  // at once.
  AudioView empty;
  testing::setUp(empty, TVU_VIEW_AUDIO);
  EXPECT_TRUE(contains(textsOf(empty.buildFrame(0), kContentLayer), "No sound open"));
}

TEST_F(AudioPane, AnOggFileShowsItsNoteUnderTheButton) {
  // 44100 frames in two channels at 44100 Hz make one second, hence 0:01 and stereo below.
  const std::vector<float> samples = tavlo_test::sineSamples(kRate, 2, kRate, 440, 0.5f);
  open("wind.ogg", tavlo_test::writeOggVorbis(samples, 2, kRate));
  const TVUFrame* frame = decode();
  ASSERT_TRUE(pane.decoded());
  EXPECT_EQ(pane.meta(), "OGG · 0:01 · stereo");
  // The note is wrapped into several texts. Joining starts at the one that begins with "An OGG"
  // and takes every text after it, so the match also needs the note to come last in the content
  // layer.
  std::string note;
  for (const std::string& text : textsOf(frame, kContentLayer)) {
    if (!note.empty() || text.starts_with("An OGG")) note += (note.empty() ? "" : " ") + text;
  }
  EXPECT_EQ(note,
            "An OGG file has no beats and no channels: music.beat reads -1. Use MOD or MIDI to sync a game to its "
            "music.");
}

TEST_F(AudioPane, AHostedPaneHasNoChipButTheSameContent) {
  // Set before the first build, so that the pane is laid out as a hosted one from the start.
  pane.inPane = 1;
  open("beep.wav", monoWav(2.5));
  const TVUFrame* frame = decode();
  EXPECT_EQ(pane.findTag(SoundPane::kTagChip, 0), nullptr);
  EXPECT_TRUE(textsOf(frame, kBarLayer).empty());
  EXPECT_TRUE(contains(textsOf(frame, kContentLayer), "WAV PCM"));
  EXPECT_NE(pane.findTag(AudioView::kTagPlay, 0), nullptr);
}

// A General MIDI song plays through the font the host serves the game, as the
// game and the exports play it.
TEST_F(AudioPane, AGeneralMidiSongPlaysThroughTheHostsFont) {
  static const std::vector<uint8_t> font = tavlo_test::writeSf2({.bank = 0, .program = 0});
  session.resourceReader = [](void*, const char* name, uint8_t* buffer, uint32_t capacity) -> uint32_t {
    // Any other name is answered with 0 bytes, so the song can only get its font by asking for
    // this one.
    if (std::string_view(name) != "GeneralUser_GS.sf2") return 0;
    const auto size = static_cast<uint32_t>(font.size());
    // The full size is returned even when nothing is copied, so a caller can ask with a null
    // buffer and call again with enough room. A buffer that is too small gets nothing instead of
    // part of a font.
    if (buffer != nullptr && capacity >= size) std::copy(font.begin(), font.end(), buffer);
    return size;
  };
  const std::vector<uint8_t> song = tavlo_test::writeThreeInstrumentSmf();
  open("song.mid", song);
  decode();
  EXPECT_FALSE(pane.refused());
  EXPECT_FALSE(contains(textsOf(build(), kContentLayer), "Tavlo can't play this file"));
}

TEST(AudioPaneCalls, OnlyAnAudioViewTakesAFile) {
  // Both kinds of view are registered before tvu_view_create is asked for them.
  code::registerCodeEditor();
  registerSoundPanes();
  EXPECT_EQ(prefs::settingsServices().drawSlider, &drawSlider) << "the settings view draws the sound panes' slider";
  const TVUPlatform platform{nullptr, nullptr};
  const std::vector<uint8_t> wav = monoWav(0.5);
  TVUViewHandle* codeView = tvu_view_create(TVU_VIEW_CODE, &platform);
  ASSERT_NE(codeView, nullptr);
  tvu_view_set_size(codeView, 400, 300);
  // Setting a size and building a frame settles the layout. Otherwise needsLayout would already be
  // set and could not show whether the call below touched the view.
  tvu_view_frame(codeView, 0);
  ASSERT_FALSE(viewOf(codeView)->needsLayout);
  tvu_view_set_audio(codeView, "beep.wav", wav.data(), static_cast<uint32_t>(wav.size()));
  EXPECT_FALSE(viewOf(codeView)->needsLayout) << "the code view was not touched";
  EXPECT_FALSE(viewOf(codeView)->dirty);
  // A null handle has to be accepted without effect, which the test shows by carrying on.
  tvu_view_set_audio(nullptr, "beep.wav", wav.data(), static_cast<uint32_t>(wav.size()));
  tvu_view_destroy(codeView);

  TVUViewHandle* audioView = tvu_view_create(TVU_VIEW_AUDIO, &platform);
  ASSERT_NE(audioView, nullptr);
  tvu_view_set_audio(audioView, "beep.wav", wav.data(), static_cast<uint32_t>(wav.size()));
  // Confirms that the handle wraps an AudioView before the fields of that type are read.
  const auto* audio = dynamic_cast<const AudioView*>(viewOf(audioView));
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->fileName, "beep.wav");
  EXPECT_EQ(audio->fileBytes, wav);
  tvu_view_destroy(audioView);
}

}  // namespace
}  // namespace tvu::sound
