// Listening to sound and music rows of the completion popup through the game
// session's audition voice: the play button and its label, one sound at a time,
// music heard only once decoded, the popup closing, a sound ending by itself,
// another owner taking the voice over, and Option+Return.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/sound/sound_decode.h"
#include "test-support/ogg_writer.h"
#include "test-support/soundfont_writer.h"

namespace tvu::code::test {
namespace {

using tvu_code_test::putBytes;

class Audition : public CodeViewTest {
 protected:
  game::Session session;

  Audition() {
    tvu_code_test::writeAssetProject(session);
    // A quarter second of a tone, not in a bank.
    std::vector<double> tone(11025);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 ? 0.5 : -0.5;
    tavlo_test::WavOptions wav;
    putBytes(session, "coin.wav", tavlo_test::writeWav(tone, wav));
    putBytes(session, "GeneralUser_GS.sf2", tavlo_test::writeSf2({}));
    view.attachGame(&session);
  }

  // Opens the popup of a call's first argument and selects the row labelled `label`.
  size_t open(const char* text, const char* label) {
    view.set_text(text);
    view.editor.move_doc_end(false);
    EXPECT_TRUE(view.edit_action(11));
    const auto& rows = view.completion_items;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CompletionItem& r) { return r.label == label; });
    EXPECT_NE(row, rows.end()) << label;
    view.completion_selected = static_cast<uint64_t>(row - rows.begin());
    return view.completion_selected;
  }
  // Presses the play button of a row through its hit target.
  bool press_play(size_t index) {
    view.ensureLayout();
    char id[48];
    std::snprintf(id, sizeof id, "code.completion.%zu.play", index - view.completion_first_row());
    const int32_t t = view.targets.find(targetId(id));
    EXPECT_GE(t, 0) << id;
    return t >= 0 && view.activate(view.targets.targets[t], 0);
  }
  std::string play_label(size_t index) {
    view.ensureLayout();
    char id[48];
    std::snprintf(id, sizeof id, "code.completion.%zu.play", index - view.completion_first_row());
    const int32_t t = view.targets.find(targetId(id));
    return t < 0 ? "" : view.targets.text(view.targets.targets[t].label);
  }
  bool ours() const { return session.audition.playing() && session.audition.lastVoice() == audition_voice(&view); }
};

TEST(AuditionVoice, EachOwnerKeepsItsNumberAndTheListForgetsTheOldest) {
  int owners[66] = {};
  const uint32_t first = audition_voice(&owners[0]);
  EXPECT_GE(first, 3u << 29);
  EXPECT_EQ(audition_voice(&owners[0]), first);
  const uint32_t second = audition_voice(&owners[1]);
  EXPECT_NE(second, first);
  for (int i = 2; i < 66; ++i) audition_voice(&owners[i]);
  EXPECT_NE(audition_voice(&owners[0]), first) << "the 65th owner pushed the first out";
  EXPECT_EQ(audition_voice(&owners[65]), audition_voice(&owners[65]));
}

TEST_F(Audition, ThePlayButtonTogglesAndASecondSoundStopsTheFirst) {
  const size_t jump = open("Sound(", "\"sfx/jump\"");
  const auto& rows = view.completion_items;
  const size_t coin = static_cast<size_t>(
      std::find_if(rows.begin(), rows.end(), [](const CompletionItem& r) { return r.label == "\"coin\""; }) -
      rows.begin());
  ASSERT_LT(coin, rows.size());

  const Box popup = view.completion_rect();
  const Box button = view.completion_play_rect(jump);
  EXPECT_FLOAT_EQ(button.x, popup.x + 8);
  EXPECT_FLOAT_EQ(button.w, 22);
  EXPECT_FLOAT_EQ(button.y, popup.y + 4 + (jump - view.completion_first_row()) * 28 + 3);
  EXPECT_EQ(view.completion_play_rect(rows.size()).h, 0);
  EXPECT_EQ(play_label(jump), "Play sfx/jump");
  EXPECT_FALSE(view.wantsFrame());

  // A click on the button plays the sound and leaves the row unaccepted.
  frame(1);
  TVUEvent e{};
  e.kind = TVU_EVENT_PRESS;
  e.x = button.x + button.w / 2;
  e.y = button.y + button.h / 2;
  e.clicks = 1;
  view.handleEvent(e);
  e.kind = TVU_EVENT_RELEASE;
  view.handleEvent(e);
  EXPECT_EQ(view.text(), "Sound(");
  EXPECT_TRUE(view.asset_playing(jump));
  EXPECT_TRUE(ours());
  EXPECT_EQ(view.playing_asset, "2:sfx/jump");
  EXPECT_EQ(play_label(jump), "Stop sfx/jump");
  EXPECT_TRUE(view.wantsFrame());
  // 1.5 s at 22,050 Hz, heard at the output rate.
  EXPECT_EQ(session.audition.lastClip()->frames(), 66150u);

  ASSERT_TRUE(press_play(coin));
  EXPECT_FALSE(view.asset_playing(jump));
  EXPECT_TRUE(view.asset_playing(coin));
  EXPECT_EQ(session.audition.lastClip()->frames(), 11025u);

  ASSERT_TRUE(press_play(coin)) << "pressed again, the button stops its sound";
  EXPECT_FALSE(view.asset_playing(coin));
  EXPECT_FALSE(session.audition.playing());
  EXPECT_EQ(play_label(coin), "Play coin");
  EXPECT_TRUE(view.playing_asset.empty());
}

TEST_F(Audition, TheRowShowsStopWhileItsSoundPlaysAndRunAgainOnceItEnded) {
  const size_t coin = open("Sound(", "\"coin\"");
  const auto drawn_icon_colour = [&] {
    const auto layers = frame(1);
    const ProbeLayer* cards = find_layer(layers, kLayerCards);
    const Box b = view.completion_play_rect(coin);
    // The icon lies inside the button, smaller than it; its colour tells which it is.
    for (const ProbeCommand& c : cards->commands) {
      if (c.x0 > b.x + 1 && c.x1 < b.x + b.w - 1 && c.y0 > b.y + 1 && c.y1 < b.y + b.h - 1) {
        return c.colour;
      }
    }
    return 0u;
  };
  EXPECT_EQ(drawn_icon_colour(), view.theme->text);
  ASSERT_TRUE(view.play_asset(coin));
  EXPECT_EQ(drawn_icon_colour(), view.theme->accentInk);

  // The host's output pulls the quarter second to its end.
  std::vector<float> block(2 * 4096);
  for (int i = 0; i < 16 && session.audition.playing(); ++i) session.audioPull(block.data(), 4096);
  ASSERT_FALSE(session.audition.playing());
  EXPECT_EQ(view.playing_asset, "2:coin") << "noticed only at the next frame";
  EXPECT_EQ(drawn_icon_colour(), view.theme->text);
  EXPECT_TRUE(view.playing_asset.empty());
  EXPECT_EQ(play_label(coin), "Play coin");
  EXPECT_FALSE(view.wantsFrame());
}

TEST_F(Audition, AnotherOwnerTakingTheVoiceEndsTheViewsAudition) {
  const size_t coin = open("Sound(", "\"coin\"");
  ASSERT_TRUE(view.play_asset(coin));
  session.audition.play(session.audition.lastClip(), 0, 7);
  view.step_assets();
  EXPECT_TRUE(view.playing_asset.empty());
  // Closing the popup stops only this view's own audition.
  view.dismiss_completions();
  EXPECT_TRUE(session.audition.playing());
}

TEST_F(Audition, MusicIsHeardOnlyOnceDecodedAndClosingThePopupDropsTheDecode) {
  const size_t song = open("Music(", "\"song\"");
  ASSERT_TRUE(press_play(song));
  EXPECT_EQ(play_label(song), "Stop song") << "at once, before any of it is decoded";
  ASSERT_NE(view.listen_job, nullptr);
  EXPECT_FALSE(session.audition.playing());
  EXPECT_TRUE(view.wantsFrame());

  // The song is three half-second notes and a second of ring-out: one slice.
  view.step_assets();
  EXPECT_EQ(view.listen_job, nullptr);
  EXPECT_TRUE(ours());
  EXPECT_TRUE(view.asset_playing(song));
  EXPECT_EQ(view.playing_asset, "3:song");
  EXPECT_GT(session.audition.lastClip()->frames(), 44100u);

  ASSERT_TRUE(press_play(song));
  ASSERT_TRUE(press_play(song));
  ASSERT_NE(view.listen_job, nullptr);
  view.dismiss_completions();
  EXPECT_EQ(view.listen_job, nullptr);
  EXPECT_TRUE(view.playing_asset.empty());
  view.step_assets();
  EXPECT_FALSE(session.audition.playing()) << "a dropped decode never plays";
}

TEST_F(Audition, MusicThatCannotBeDecodedEndsTheAuditionAtOnce) {
  // "theme.ogg" is no Ogg stream; a MIDI file without any SoundFont fails to start.
  size_t theme = open("Music(", "\"theme\"");
  EXPECT_FALSE(view.play_asset(theme));
  EXPECT_TRUE(view.playing_asset.empty());

  session.setFile("GeneralUser_GS.sf2", nullptr, 0);
  const size_t song = open("Music(", "\"song\"");
  ASSERT_TRUE(view.play_asset(song));
  view.step_assets();
  EXPECT_EQ(view.listen_job, nullptr);
  EXPECT_TRUE(view.playing_asset.empty());
  EXPECT_FALSE(session.audition.playing());

  // Without a game there is nothing to play.
  view.attachGame(nullptr);
  EXPECT_FALSE(view.play_asset(song));
}

TEST_F(Audition, OptionReturnPlaysASoundRowAndEditAction15Too) {
  const size_t coin = open("Sound(", "\"coin\"");
  EXPECT_TRUE(key(TVU_KEY_RETURN, TVU_MOD_OPTION));
  EXPECT_TRUE(view.asset_playing(coin));
  EXPECT_TRUE(view.completions_shown()) << "the row is not accepted";
  EXPECT_TRUE(view.edit_action(15));
  EXPECT_FALSE(view.asset_playing(coin));
}

TEST_F(Audition, ALongTrackIsDecodedForItsFirstFiveMinutesOnly) {
  // A mono Ogg of six minutes at 8 kHz decodes whole, and only five of them are heard.
  const int rate = 8000;
  putBytes(session, "long.ogg",
           tavlo_test::writeOggVorbis(tavlo_test::sineSamples(360 * rate, 1, rate, 440, 0.2f), 1, rate));
  const size_t track = open("Music(", "\"long\"");
  ASSERT_TRUE(view.play_asset(track));
  EXPECT_EQ(session.audition.lastClip()->frames(), kListenFrames);
}

}  // namespace
}  // namespace tvu::code::test
