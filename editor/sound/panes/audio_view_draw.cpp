// The audio pane's frame: the bar with the file chip, the content by state
// (empty, refused, decoding with its progress, decoded with pills, waveform,
// play button, times and note), and the moving play head.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/sound/panes/audio_view.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

// Draws the audio pane in three layers: a retained bar, a retained body and a volatile layer for
// the play head. Each build first advances the decoder, then redraws a retained layer only when
// the hash of what it shows has changed. While the sound plays or is dragged, the volatile layer
// paints the waveform, head and time again over the resting ones, so playback alone need not
// redraw the body. The build ends by comparing playing now with playing at the last build, which
// is how a finished sound goes back to its start.
L10nLiteral noSoundTitle = l10nLiteral("No sound open");
L10nLiteral noSoundText = l10nLiteral("Open a WAV, OGG, MOD or MIDI file.");
L10nLiteral refusedTitle = l10nLiteral("Tavlo can't play this file");
L10nLiteral decodeFailed = l10nLiteral("Decode failed");
L10nLiteral decodingWords = l10nLiteral("Decoding audio… {percent} %");
L10nLiteral monoPill = l10nLiteral("Mono");
L10nLiteral stereoPill = l10nLiteral("Stereo");
L10nLiteral oggNote = l10nLiteral(
    "An OGG file has no beats and no channels: music.beat reads -1. Use MOD or MIDI to sync a game to its music.");
L10nLiteral musicNote = l10nLiteral(
    "Channel numbers, tempo and beats a bar are the ones music.channels, music.bpm and music.beats_per_bar read.");

enum AudioLayer : uint32_t { kAudioLayerBar = 1, kAudioLayerContent = 2, kAudioLayerMoving = 5 };

// Decoding: the words above the middle, the track under it.
constexpr float kWordsAbove = 10;
constexpr float kTrackTop = 2;
constexpr float kTrackBottom = 6;
// The track is 4 high (2 to 6 under the middle), so this radius rounds its ends fully.
constexpr float kTrackRadius = 2;
constexpr float kTrackMaxWidth = 240;
// Pills: their row's top under the bar, height by density, padding and gap.
constexpr float kPillTop = 16;
constexpr float kPillRegular = 22;
constexpr float kPillTouch = 28;
constexpr float kPillPadding = 10;
constexpr float kPillGap = 8;
// The note under the play button.
constexpr float kNoteGap = 24;
constexpr uint32_t kNoteLines = 6;
constexpr float kLineGap = 3;
// The play head and the patch that hides the resting time while it moves.
constexpr float kHeadHalf = 0.75f;
// Measured from the pane's left edge, not from kSide, so the patch is 80 wide.
constexpr float kTimePatchRight = 100;

}  // namespace

// Maps 0 to 1 onto the span between the side margins: in a pane 340 wide, 0 gives 20, 0.5 gives
// 170 and 1 gives 320. The fraction is not clamped here.
float AudioView::playHeadX(float fraction) const { return kSide + (width - 2 * kSide) * fraction; }

// The order counts: decoding advances before the keys are hashed, so a decode that ends in this
// build shows at once, and wasPlaying is written after the end-of-sound test, which needs the
// value of the build before.
void AudioView::build(double now) {
  advanceDecode();
  begin(now);
  const kit::Density d = density();

  // The note's text is not hashed. It appears once decoding is done, so the finished request and
  // its outcome stand for it.
  uint64_t barKey = kFnvOffsetBasis;
  const uint64_t barInteraction = interactionKey(kAudioLayerBar);
  const uint8_t ok = decodeOk;
  hashBytes(&barKey, &barInteraction, sizeof barInteraction);
  hashBytes(&barKey, &done, sizeof done);
  hashBytes(&barKey, &ok, 1);
  hashBytes(&barKey, fileName.data(), fileName.size());
  bool fresh = false;
  CommandBuffer& bar = retained(kAudioLayerBar, barKey, 0, nullptr, &fresh);
  if (fresh) {
    drawBar(bar);
    const std::string note = decoded() ? meta() : std::string();
    drawChip(kit::painter(bar, *theme, platform, d), fileName.c_str(), note.c_str());
  }

  uint64_t contentKey = kFnvOffsetBasis;
  const uint64_t own = layoutKey();
  const uint64_t contentInteraction = interactionKey(kAudioLayerContent);
  hashBytes(&contentKey, &own, sizeof own);
  hashBytes(&contentKey, &contentInteraction, sizeof contentInteraction);
  hashBytes(&contentKey, &width, sizeof width);
  hashBytes(&contentKey, &height, sizeof height);
  // This is the resting position. The live one from shownPosition stays out of the key, or the
  // body would be redrawn on each frame of playback.
  hashBytes(&contentKey, &position, sizeof position);
  if (!decoded()) {
    // Progress counts only until the file is decoded, so that the percentage and the track follow
    // it.
    const float progress = decoder.progress();
    hashBytes(&contentKey, &progress, sizeof progress);
  }
  // Left, top, width and height. The maximum keeps the height from going negative in a pane
  // shorter than its bar.
  const float clip[4] = {0, barSize, width, std::max(0.0f, height - barSize)};
  CommandBuffer& body = retained(kAudioLayerContent, contentKey, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (fresh) drawContent(body);

  busy = false;
  if (decoded() && (playingHere() || dragging)) {
    drawMoving(volatileLayer(kAudioLayerMoving, TVU_LAYER_SCROLL_Y, clip));
    busy = true;
  } else if (decoded() && position > 0) {
    // The body already shows the waveform at this position, so a resting sound needs just the
    // head's line. At position 0 no head is drawn.
    float wave[4];
    waveRect(wave);
    const float x = playHeadX(length() > 0 ? position / length() : 0);
    volatileLayer(kAudioLayerMoving, TVU_LAYER_SCROLL_Y, clip).rect(x - kHeadHalf, wave[1], x + kHeadHalf, wave[3], 0,
                                                               theme->text);
  }

  // The sound ran to its end, or another pane's sound replaced it.
  if (wasPlaying && !playingHere() && !dragging) {
    // A drag is excepted above, so silence during a drag does not lose the place. The layers are
    // already drawn, so the return to the start shows from the next build.
    position = 0;
    markLayout();
  }
  wasPlaying = playingHere();
  finish();
}

// The states exclude one another through request, done and decodeOk, so whatever passes the three
// tests is decoded.
void AudioView::drawContent(CommandBuffer& buffer) {
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  float actionRect[4];
  if (request == 0) {
    kit::emptyState(p, 0, barSize, width, height, kit::Icon::Preview, noSoundTitle.text(), noSoundText.text(), nullptr,
                    kit::State{}, actionRect, 0);
    return;
  }
  if (refused()) {
    // The decoder's own reason comes first; the general words stand in when it left none.
    const char* why = decoder.error.empty() ? decodeFailed.text() : decoder.error.c_str();
    kit::emptyState(p, 0, barSize, width, height, kit::Icon::Warning, refusedTitle.text(), why, nullptr, kit::State{},
                    actionRect, 0);
    return;
  }
  if (decoding()) {
    float wave[4];
    waveRect(wave);
    const float cy = wave[1] + (wave[3] - wave[1]) / 2;
    const float progress = std::clamp(decoder.progress(), 0.0f, 1.0f);
    // The cast cuts the fraction off: 0.427 reads 42, and 100 appears only when progress reaches
    // 1.
    const L10nArg percent{"percent", 1, nullptr, static_cast<int64_t>(progress * 100)};
    char words[128];
    l10nFormat(words, sizeof words, decodingWords.text(), &percent, 1);
    p.words(width / 2, cy - kWordsAbove, kit::type(kit::TypeRole::Label, density()), TVU_TEXT_CENTER, words,
            th.textSecondary);
    // A pane 600 wide would allow 560, so the track stops at 240 and starts at 180; a pane 200
    // wide gets 160, starting at 20.
    const float trackWidth = std::min(width - 2 * kSide, kTrackMaxWidth);
    const float x0 = (width - trackWidth) / 2;
    buffer.rect(x0, cy + kTrackTop, x0 + trackWidth, cy + kTrackBottom, kTrackRadius, th.fillPressed);
    buffer.rect(x0, cy + kTrackTop, x0 + trackWidth * progress, cy + kTrackBottom, kTrackRadius, th.accent);
    return;
  }
  drawDecoded(p);
}

void AudioView::drawDecoded(const kit::Painter& p) {
  const Theme& th = *theme;
  const kit::Density d = density();

  // The pills: format, rate, channels, length.
  char rateText[32];
  std::snprintf(rateText, sizeof rateText, "%u Hz", decoder.rate);
  const std::string lengthText = timeWords(length());
  const char* pills[] = {decoder.format.c_str(), rateText, decoder.channels == 1 ? monoPill.text() : stereoPill.text(),
                         lengthText.c_str()};
  const kit::Type pillType = kit::type(kit::TypeRole::MonoSmall, d);
  float widths[4];
  float total = 0;
  // The row is centred, so the pills are all measured before the first is drawn.
  for (int i = 0; i < 4; ++i) {
    widths[i] = p.measure(pillType, pills[i]).width;
    total += widths[i] + 2 * kPillPadding + kPillGap;
  }
  const float pillHeight = touch ? kPillTouch : kPillRegular;
  const float pillTop = barSize + kPillTop;
  // The total counts a gap after the last pill too, and adding one gap back corrects that. Four
  // texts 60 wide make a total of 352 for a row of 344; in a pane 400 wide it starts at 28 and
  // ends at 372.
  float x = (width - total + kPillGap) / 2;
  for (int i = 0; i < 4; ++i) {
    const float right = x + widths[i] + 2 * kPillPadding;
    p.buffer->rect(x, pillTop, right, pillTop + pillHeight, pillHeight / 2, th.overlay);
    p.words(x + kPillPadding, p.baseline(pillType, pillTop, pillTop + pillHeight), pillType, 0, pills[i], th.text);
    x = right + kPillGap;
  }

  float wave[4];
  waveRect(wave);
  drawWaveform(p, wave[0], wave[1], wave[2], wave[3], peaks, length() > 0 ? position / length() : 0, false);

  const Target* button = findTag(kTagPlay, 0);
  // The layout places the button, and the times and the note hang from its edges, so without it
  // nothing more is drawn.
  if (button == nullptr) return;
  const bool here = playingHere();
  kit::button(p, button->x0, button->y0, button->x1, button->y1, kit::ButtonKind::Primary, nullptr,
              here ? kit::Icon::Pause : kit::Icon::Run, stateOf(*button), false);
  const kit::Type timeType = kit::type(kit::TypeRole::Mono, d);
  const float timeLine = p.baseline(timeType, button->y0, button->y1);
  p.words(kSide, timeLine, timeType, 0, timeWords(position).c_str(), th.textSecondary);
  p.words(width - kSide, timeLine, timeType, TVU_TEXT_END, lengthText.c_str(), th.textSecondary);

  const char* note = decoder.kind == AudioDecode::kOgg                                        ? oggNote.text()
                     : decoder.kind == AudioDecode::kTracker || decoder.kind == AudioDecode::kMidi ? musicNote.text()
                                                                                                   : nullptr;
  if (note == nullptr) return;
  const kit::Type noteType = kit::type(kit::TypeRole::Caption, d);
  uint32_t starts[kNoteLines];
  uint32_t lengths[kNoteLines];
  // The wrap gives the start and length of each line within the one string, so the loop draws
  // slices of it without copies. The arrays hold kNoteLines lines.
  const uint32_t lines = kit::wrap(p, noteType, note, width - 2 * kSide, starts, lengths, kNoteLines);
  const TVUTextMetrics box = p.measure(noteType, "Ag");
  float baseline = button->y1 + kNoteGap + box.ascent;
  for (uint32_t i = 0; i < lines; ++i) {
    p.buffer->textAt(kSide, baseline, noteType.font, noteType.size, 0, note + starts[i], lengths[i], th.textSecondary);
    baseline += box.ascent + box.descent + kLineGap;
  }
}

void AudioView::drawMoving(CommandBuffer& buffer) {
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  float wave[4];
  waveRect(wave);
  const float shown = shownPosition();
  // The clamp keeps the head on the waveform if the shown position passes the length; a length of
  // zero gives 0 instead of a division by it.
  const float fraction = length() > 0 ? std::clamp(shown / length(), 0.0f, 1.0f) : 0;
  drawWaveform(p, wave[0], wave[1], wave[2], wave[3], peaks, fraction, false);
  const float x = playHeadX(fraction);
  buffer.rect(x - kHeadHalf, wave[1], x + kHeadHalf, wave[3], 0, theme->text);
  if (const Target* button = findTag(kTagPlay, 0)) {
    // The patch must come before the live time and after the body, whose resting time would
    // otherwise show through the new digits.
    buffer.rect(kSide, button->y0, kTimePatchRight, button->y1, 0, theme->ground);
    const kit::Type timeType = kit::type(kit::TypeRole::Mono, density());
    p.words(kSide, p.baseline(timeType, button->y0, button->y1), timeType, 0, timeWords(shown).c_str(), theme->text);
  }
}

}  // namespace tvu::sound
