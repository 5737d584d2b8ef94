// The audio pane's file and decoding, play and seek, layout, input and the
// chip's note.
#include "editor/sound/panes/audio_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"

namespace tvu::sound {
namespace {

L10nLiteral audioTitle = l10nLiteral("Audio");
L10nLiteral positionLabel = l10nLiteral("Position");
L10nLiteral pauseLabel = l10nLiteral("Pause");
L10nLiteral monoNote = l10nLiteral("mono");
L10nLiteral stereoNote = l10nLiteral("stereo");
L10nLiteral trackerNote = l10nLiteral("MOD · {channels} channels · {bpm} BPM · {beats} beats a bar");
L10nLiteral midiNote = l10nLiteral("MIDI · 16 channels, {used} used · {bpm} BPM · {beats} beats a bar");

// A play pressed this close to the end starts over.
constexpr float kEndSlack = 0.01f;
// Left and Right on the position slider move this many seconds.
constexpr float kKeyStep = 5;
constexpr float kSliderStep = 0.1f;
// The waveform: side margin, gaps above it, its height; the pills' row above it.
constexpr float kGap = 16;
constexpr float kPillRowRegular = 28;
constexpr float kPillRowTouch = 36;
// The play button: its side by density, its gap under the waveform, room under it.
constexpr float kPlaySideRegular = 36;
constexpr float kPlaySideTouch = 44;
constexpr float kPlayGap = 12;
constexpr float kRoomUnderPlay = 80;

// The first number is 1, which leaves 0 to mean that no file was ever set; advanceDecode relies on
// that.
uint32_t nextRequest() {
  static uint32_t counter = 0;
  return ++counter;
}

}  // namespace

const char* AudioView::title() const { return audioTitle.text(); }
const char* AudioView::accessName() const { return audioTitle.text(); }

// Drops everything of the old file and only queues the new one: a fresh request that differs from
// done is what makes advanceDecode start work. Null bytes leave an empty file but still count as a
// request.
void AudioView::set(const char* name, const uint8_t* bytes, unsigned length) {
  stopPlaying();
  fileName = name != nullptr ? name : "";
  if (bytes != nullptr) {
    // Copied, so the caller may free its buffer once this returns, although decoding happens
    // later.
    fileBytes.assign(bytes, bytes + length);
  } else {
    fileBytes.clear();
  }
  done = 0;
  decodeOk = false;
  peaks.clear();
  clip.reset();
  position = 0;
  decoder.kind = AudioDecode::kNothing;
  decoder.format.clear();
  decoder.error.clear();
  decoder.bpm = -1;
  decoder.beatsPerBar = -1;
  // The old file's music and samples are forgotten now rather than at the next start.
  decoder.decoder.reset();
  decoder.pcm = Pcm{};
  // A decode cut off midway must open the new file instead of stepping on with the decoder just
  // reset.
  started = false;
  request = nextRequest();
  markLayout();
}

bool AudioView::wantsFrame() { return decoding() || SoundPane::wantsFrame(); }

// Does one slice of work per call. The first call for a request opens the file, each call then
// steps by kDecodeBudget, and the one that sees the decoder finished stores the results and sets
// done, after which calls return at once.
void AudioView::advanceDecode() {
  if (request == 0 || request == done) return;
  if (!started) {
    game::Session* game = session;
    const AssetReader reader = [game](const std::string& name, std::vector<uint8_t>& out) {
      if (game == nullptr || !game->hasAsset(name)) return false;
      size_t size = 0;
      const uint8_t* bytes = game->readAsset(name, &size);
      if (bytes == nullptr) return false;
      // Copied out before closeAsset, after which the session's pointer must not be used.
      out.assign(bytes, bytes + size);
      game->closeAsset(bytes);
      return true;
    };
    decodeOk = decoder.start(fileName, fileBytes.data(), fileBytes.size(), reader);
    started = true;
    if (!decodeOk) {
      // Marks a failed request as settled, so it is not tried again on each call; decodeOk stays
      // false to tell it from a success.
      done = request;
      markLayout();
      return;
    }
  }
  if (!decoder.finished) decoder.step(kDecodeBudget);
  if (decoder.finished) finishDecode();
  dirty = 1;
}

void AudioView::finishDecode() {
  const Pcm& pcm = decoder.pcm;
  // Samples are interleaved, so 88200 values in stereo are 44100 frames. No channels means no
  // frames, which avoids dividing by zero.
  const auto frames = static_cast<unsigned>(pcm.channels > 0 ? pcm.samples.size() / pcm.channels : 0);
  peaks = peaksOf(pcm.samples.data(), frames, pcm.channels, kPeakCount, false);
  clip = makeClip(pcm.samples.data(), frames, pcm.channels, pcm.rate);
  done = request;
  started = false;
  markLayout();
}

float AudioView::shownPosition() const { return playingHere() ? playFraction() * length() : position; }

void AudioView::seek(float seconds) {
  // NaN is handled apart because std::clamp would let it through. The inner max keeps the upper
  // bound from falling below the lower, which clamp does not allow.
  position = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0f, std::max(0.0f, length()));
  // A sound already playing is started again from the new place; the length test guards the
  // division.
  if (playingHere() && clip && length() > 0) play(clip, position / length());
  dirty = 1;
}

void AudioView::togglePlay() {
  if (!decoded() || !clip) return;
  if (playingHere()) {
    // Read before stopping: once playingHere is false, shownPosition would return the old position
    // and the pause would lose its place.
    position = shownPosition();
    stopPlaying();
    wasPlaying = false;
  } else {
    // With a 10 second sound, 9.995 starts over from 0, while 9.98 plays the rest.
    if (length() > 0 && position >= length() - kEndSlack) position = 0;
    play(clip, length() > 0 ? position / length() : 0);
  }
  markLayout();
}

std::string AudioView::meta() const {
  char text[256];
  switch (decoder.kind) {
    case AudioDecode::kWav:
    case AudioDecode::kOgg: {
      // Fractions of a second are dropped, so 125.9 seconds shows as 2:05.
      const auto whole = static_cast<int>(std::max(0.0f, decoder.duration));
      std::snprintf(text, sizeof text, "%s · %d:%02d · %s", decoder.kind == AudioDecode::kWav ? "WAV" : "OGG",
                    whole / 60, whole % 60, decoder.channels == 1 ? monoNote.text() : stereoNote.text());
      return text;
    }
    case AudioDecode::kTracker: {
      const L10nArg args[] = {{"channels", 1, nullptr, decoder.trackerChannels},
                              {"bpm", 1, nullptr, decoder.bpm},
                              {"beats", 1, nullptr, decoder.beatsPerBar}};
      l10nFormat(text, sizeof text, trackerNote.text(), args, 3);
      return text;
    }
    case AudioDecode::kMidi: {
      const L10nArg args[] = {{"used", 1, nullptr, decoder.usedChannels},
                              {"bpm", 1, nullptr, decoder.bpm},
                              {"beats", 1, nullptr, decoder.beatsPerBar}};
      l10nFormat(text, sizeof text, midiNote.text(), args, 3);
      return text;
    }
    default:
      return {};
  }
}

void AudioView::waveRect(float out[4]) const {
  out[0] = kSide;
  // In content coordinates, before scrolling. With the regular pill row the top lies 16 + 28 + 16
  // = 60 below the bar, with the touch row 68.
  out[1] = barSize + kGap + (touch ? kPillRowTouch : kPillRowRegular) + kGap;
  out[2] = width - kSide;
  out[3] = out[1] + kWaveHeight;
}

// Covers the file, the state of its decode and whether it plays, which decides the button's label.
// The position is not in it, so activate marks the layout itself after a step.
uint64_t AudioView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  const uint8_t ok = decodeOk;
  const uint8_t here = playingHere();
  hashBytes(&h, &request, sizeof request);
  hashBytes(&h, &done, sizeof done);
  hashBytes(&h, &ok, 1);
  hashBytes(&h, &here, 1);
  return h;
}

void AudioView::layout() {
  float right = 0;
  layoutBar(&right);
  if (!fileName.empty()) {
    // The chip is placed 6 past the kind tag, so layoutBar must have run first to create that
    // target.
    if (const Target* kind = findTag(kTagKind, 0)) layoutChip(kind->x1 + 6, fileName.c_str(), false, INFINITY);
  }
  pinBar();
  // Until a sound is decoded there is no slider or play button, and event hands its input straight
  // to View.
  if (!decoded()) {
    contentHeight = height;
    return;
  }
  float wave[4];
  waveRect(wave);
  const float shown = shownPosition();
  // The slider target covers exactly the waveform, the same rectangle in which event accepts a
  // press.
  const int32_t slider = content(kRoleSlider, kTagPosition, 0, "audio.position", positionLabel.text(), wave[0],
                                 wave[1], wave[2], wave[3], kActionIncrement | kActionDecrement, 0);
  targets.setValue(slider, timeWords(shown).c_str());
  targets.setRange(slider, 0, length(), shown, kSliderStep);
  const float side = touch ? kPlaySideTouch : kPlaySideRegular;
  const float x0 = (width - side) / 2;
  const float y0 = wave[3] + kPlayGap;
  content(kRoleButton, kTagPlay, 0, "audio.play", playingHere() ? pauseLabel.text() : playLabel.text(), x0, y0,
          x0 + side, y0 + side, kActionPress, 0);
  contentHeight = y0 + side + kRoomUnderPlay;
}

float AudioView::secondsAt(float x) const {
  const float across = width - 2 * kSide;
  // Maps the left margin to 0 and the right one to the full length: a quarter of the way across an
  // 8 second sound gives 2. Points outside give values out of range, which seek clamps.
  return across > 0 ? length() * (x - kSide) / across : 0;
}

bool AudioView::event(const TVUEvent& e) {
  if (!decoded()) return View::event(e);
  float wave[4];
  waveRect(wave);
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      const float y = e.y + scrollY;
      // The waveform scrolls, so y includes scrollY, while the bar is pinned: the last test, on
      // the unscrolled e.y, keeps a press on the bar from reaching a waveform scrolled beneath it.
      if (e.x >= wave[0] && e.x < wave[2] && y >= wave[1] && y < wave[3] && e.y >= barSize) {
        dragging = true;
        seek(secondsAt(e.x));
        return true;
      }
      break;
    }
    case TVU_EVENT_DRAG:
      // Set only by a press on the waveform; from then on the drag may leave it, and seek holds
      // the time within the sound.
      if (dragging) {
        seek(secondsAt(e.x));
        return true;
      }
      break;
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (dragging) {
        dragging = false;
        dirty = 1;
        return true;
      }
      break;
    case TVU_EVENT_KEY_DOWN: {
      const Target* slider = findTag(kTagPosition, 0);
      const bool sliderFocused = slider != nullptr && focusId == slider->id;
      const bool space = e.key == TVU_KEY_SPACE || (e.key == TVU_KEY_CHARACTER && e.character == ' ');
      // Space works with the slider focused or with nothing focused; any other focused target gets
      // it through View::event.
      if (space && (sliderFocused || focusId == 0)) {
        togglePlay();
        return true;
      }
      if (sliderFocused && (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT)) {
        // Goes through activate so that arrow keys and the slider's own actions take the same
        // step.
        activate(*slider, e.key == TVU_KEY_LEFT ? kActionDecrement : kActionIncrement);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return View::event(e);
}

bool AudioView::activate(const Target& target, uint32_t action) {
  switch (tagOf(target)) {
    case kTagPosition:
      // Counts from the shown time, since position is stale during playback: at 12 seconds, an
      // increment seeks to 17.
      if (action == kActionIncrement) seek(shownPosition() + kKeyStep);
      if (action == kActionDecrement) seek(shownPosition() - kKeyStep);
      markLayout();
      return true;
    case kTagPlay:
      togglePlay();
      return true;
    default:
      return GamePane::activate(target, action);
  }
}

}  // namespace tvu::sound
