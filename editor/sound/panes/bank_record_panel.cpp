// The bank pane's recording panel: opening and closing it, recording into the
// bank's take with the host's microphone started and stopped by open requests,
// playing the take back, adding it to the bank, and the panel's layout (the
// waveform box, the play button beside or above the timer, the record button,
// the hint and "Add to Bank", or a capture problem in their place).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/sound/panes/bank_panel_metrics.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_decode.h"

namespace tvu::sound {
namespace {

// Runs one take from microphone to bank entry. toggleRecord moves the take in and out of recording
// and asks the host for the microphone, and the next layout calls syncTake, which turns the
// samples into a playable clip and waveform peaks. hasTake, takePlaying and the take's state then
// decide labels, hints and which buttons are enabled. openRecord and addTake both go through
// closePanel, which drops the take, clip and peaks, so whatever must outlive the panel has to be
// taken out before that call.
L10nLiteral recordLabel = l10nLiteral("Record");
L10nLiteral stopRecordingLabel = l10nLiteral("Stop Recording");
L10nLiteral addToBank = l10nLiteral("Add to Bank");
L10nLiteral playTake = l10nLiteral("Play Take");
L10nLiteral stopTake = l10nLiteral("Stop");
L10nLiteral playShort = l10nLiteral("Play");
L10nLiteral playingAt = l10nLiteral("{length}, playing at {at}");
L10nLiteral hintRecord = l10nLiteral("Click to record");
L10nLiteral hintRecordTouch = l10nLiteral("Tap to record");
L10nLiteral hintStop = l10nLiteral("Click to stop");
L10nLiteral hintStopTouch = l10nLiteral("Tap to stop");
L10nLiteral hintTake = l10nLiteral("Space plays the take \u00b7 Click to record over it");
L10nLiteral hintTakeNarrow = l10nLiteral("Click to record over this take");
L10nLiteral hintTakeTouch = l10nLiteral("Tap to record over this take");
L10nLiteral recordingName = l10nLiteral("recording");
L10nLiteral deniedTitle = l10nLiteral("Microphone Access Denied");
L10nLiteral deniedText = l10nLiteral("Enable microphone access in Settings to record audio.");
L10nLiteral noMicTitle = l10nLiteral("No Microphone");
L10nLiteral noMicText = l10nLiteral("Tavlo could not open a microphone. Check that one is connected.");

constexpr uint32_t kTakePeaks = 300;
constexpr size_t kWaveValueBytes = 96;
constexpr uint32_t kHintLines = 2;
// The waveform box's height here, used in place of PanelMetrics::waveHeight; the next row starts
// 14 below it, hence the 94 in layoutRecordPanel.
constexpr float kTakeBox = 80;

}  // namespace

// Hands out the same literals that layoutRecordPanel measures for the play button, so the drawn
// word fits the width kept for it.
const char* takePlayWord() { return playShort.text(); }
const char* takeStopWord() { return stopTake.text(); }

// False while recording, and also after a stop that came before any sample arrived.
bool BankView::hasTake() const {
  return bank != nullptr && bank->take.state == Take::kStopped && !bank->take.samples.empty();
}

// closePanel must run first: it acts on the old value of panel, and it sets panel back to 0.
void BankView::openRecord() {
  if (bank == nullptr) return;
  closePanel();
  stopPlaying();
  panel = 2;
  // closePanel resets the take only when the recording panel was the open one, so leftovers are
  // cleared here as well.
  bank->take.reset();
  focusId = 0;
  setScroll(0);
  markLayout();
}

// Any state other than recording starts a new take. In both directions the take changes state
// before the host is asked, and micOn remembers what was last asked.
void BankView::toggleRecord() {
  if (bank == nullptr) return;
  if (bank->take.state == Take::kRecording) {
    bank->take.stop();
    requestOpen(kMicrophoneRequest, "stop", nullptr);
    micOn = false;
  } else {
    // Otherwise a sound would go on playing into the recording.
    stopPlaying();
    bank->take.begin();
    requestOpen(kMicrophoneRequest, "start", nullptr);
    micOn = true;
  }
  // layoutKey hashes this counter, so other panes on the same bank get a new key too; markLayout
  // only concerns this pane.
  ++bank->viewGeneration;
  markLayout();
}

// Compares clip identity. The test of takeClip comes first so that an empty clip never matches an
// empty lastClip.
bool BankView::takePlaying() const {
  const Audition* v = voice();
  return takeClip && playingHere() && v != nullptr && v->lastClip() == takeClip;
}

// Rebuilds the clip and peaks only when the take's change counter has moved, so calling it on each
// layout is cheap. Without a finished take it empties the cache.
void BankView::syncTake() {
  if (hasTake()) {
    if (takeSynced == bank->take.changes && takeClip) return;
    // This has to happen before takeClip is replaced: takePlaying compares against the old clip
    // and could not recognise it afterwards.
    if (takePlaying()) stopPlaying();
    const std::vector<float>& samples = bank->take.samples;
    const auto count = static_cast<unsigned>(samples.size());
    takeClip = makeClip(samples.data(), count, 1, kTakeRate);
    takePeaks = peaksOf(samples.data(), count, 1, kTakePeaks, true);
    takeSynced = bank->take.changes;
    return;
  }
  if (takePlaying()) stopPlaying();
  takeClip.reset();
  takePeaks.clear();
  takeSynced = 0;
}

// Syncs first, so a press that comes before the next layout still plays the current samples.
void BankView::toggleTakePlay() {
  syncTake();
  if (!takeClip) return;
  if (takePlaying()) {
    stopPlaying();
  } else {
    play(takeClip, 0);
  }
  markLayout();
}

void BankView::addTake() {
  if (!hasTake()) return;
  if (playingHere()) stopPlaying();
  // The samples must be in the bank before closePanel resets the take. An id of 0 selects nothing,
  // but the panel closes all the same.
  const uint32_t id = bank->addTake(recordingName.text());
  closePanel();
  if (id != 0) bank->select(id);
}

// Serves both panels and clears the state of both. The take is touched only when the recording
// panel is open, so closing an effect panel leaves it alone.
void BankView::closePanel() {
  if (bank != nullptr && panel == 2) {
    if (bank->take.state == Take::kRecording) bank->take.stop();
    // Tested apart from the take's state, since the take can have left recording while the host
    // was never asked to stop.
    if (micOn) requestOpen(kMicrophoneRequest, "stop", nullptr);
    bank->take.reset();
  }
  micOn = false;
  if (playingHere()) stopPlaying();
  takeClip.reset();
  takePeaks.clear();
  takeSynced = 0;
  panel = 0;
  panelSound = 0;
  chosenFx = -1;
  dragParam = -1;
  previewWav.clear();
  previewPeaks.clear();
  previewClip.reset();
  focusId = 0;
  markLayout();
}

// Needs a bank. The long pointer hint is used only if it fits: a pane 300 wide leaves 300 - 2 * 16
// = 268.
const char* BankView::recordHint(const kit::Painter& p) const {
  if (bank->take.state == Take::kRecording) return touch ? hintStopTouch.text() : hintStop.text();
  if (!hasTake()) return touch ? hintRecordTouch.text() : hintRecord.text();
  if (touch) return hintTakeTouch.text();
  const float room = width - 2 * panelMetrics(false).margin;
  return p.measure(kit::type(kit::TypeRole::Caption, density()), hintTake.text()).width > room ? hintTakeNarrow.text()
                                                                                              : hintTake.text();
}

// Stacks the controls downwards and ends by setting contentHeight. With pointer metrics, y = 36,
// the timer beside the play button and a one-line hint, the box is at 50 to 130, the timer at 144,
// the record button at 184 to 248, the hint at 256, "Add to Bank" at 290, and the content ends at
// 334.
void BankView::layoutRecordPanel(const kit::Painter& p, float y) {
  const PanelMetrics& k = panelMetrics(touch);
  const float m = k.margin;
  const float yy = y + 14;
  const Take& take = bank->take;
  // A capture problem returns early, so the play, record and add targets do not exist in this
  // state.
  if (take.state == Take::kDenied || take.state == Take::kNoMicrophone) {
    const bool denied = take.state == Take::kDenied;
    content(kRoleHeading, 0, 1, "bank.record.problem", denied ? deniedTitle.text() : noMicTitle.text(), m, yy + 40,
            width - m, yy + 64, 0, 0);
    content(kRoleText, 0, 0, "bank.record.why", denied ? deniedText.text() : noMicText.text(), m, yy + 68,
            width - m, yy + 88, 0, 0);
    contentHeight = yy + 120;
    return;
  }
  // Must precede the takePlaying calls below, which compare against the synced clip.
  syncTake();
  const double seconds = static_cast<double>(take.samples.size()) / kTakeRate;
  const int32_t wave =
      content(kRoleGroup, 0, 0, "bank.record.wave", waveformLabel.text(), m, yy, width - m, yy + kTakeBox, 0, 0);
  if (hasTake()) {
    const std::string length = durationWords(static_cast<float>(seconds));
    if (takePlaying()) {
      const std::string at = durationWords(static_cast<float>(playFraction() * seconds));
      char value[kWaveValueBytes];
      const L10nArg args[] = {{"length", 0, length.c_str(), 0}, {"at", 0, at.c_str(), 0}};
      l10nFormat(value, sizeof value, playingAt.text(), args, 2);
      targets.setValue(wave, value);
    } else {
      targets.setValue(wave, length.c_str());
    }
  }
  y = yy + 94;

  const double limit = static_cast<double>(kMaxTakeSamples) / kTakeRate;
  char time[32];
  char widest[32];
  std::snprintf(time, sizeof time, "%.1f / %.0f s", seconds, limit);
  // The longest text the timer can show. Choosing the arrangement by it keeps the timer from
  // jumping below the button as the seconds grow.
  std::snprintf(widest, sizeof widest, "%.1f / %.0f s", limit, limit);
  const kit::Type timer = timerType(density());
  const float bh = std::max(k.s0, 28.0f);
  // The wider of the two words, so the button keeps its width when it turns from Play to Stop.
  const float bw =
      std::max(kit::buttonWidth(p, kit::ButtonKind::Secondary, playShort.text(), kit::Icon::Run, false),
               kit::buttonWidth(p, kit::ButtonKind::Secondary, stopTake.text(), kit::Icon::Stop, false));
  const float tw = std::ceil(p.measure(timer, time).width) + 2;
  const float need = bw + 12 + std::ceil(p.measure(timer, widest).width) + 2;
  const bool sideBySide = need <= width - 2 * m;
  const float group = sideBySide ? bw + 12 + tw : bw;
  const float bx = std::max(m, std::floor(width / 2 - group / 2));
  const float py = y + std::floor((bh - k.s0) / 2);
  content(kRoleButton, kTagPlayTake, 0, "bank.record.play", takePlaying() ? stopTake.text() : playTake.text(), bx, py,
          bx + bw, py + k.s0, kActionPress, hasTake() ? 0u : uint32_t{kTargetDisabled});
  const float tx = sideBySide ? bx + bw + 12 : std::floor(width / 2 - tw / 2);
  const float ty = sideBySide ? y : y + bh + 4;
  content(kRoleText, 0, 0, "bank.record.time", time, tx, ty, tx + tw, ty + bh, 0, 0);

  const float cx = std::floor(width / 2);
  const float side = k.recordSide;
  const float ry = ty + bh + 12;
  const bool recording = take.state == Take::kRecording;
  content(kRoleButton, kTagRecord, 0, "bank.record.button",
          recording ? stopRecordingLabel.text() : recordLabel.text(), cx - side / 2, ry, cx + side / 2, ry + side,
          kActionPress, 0);

  const float hy = ry + side + 8;
  const char* hint = recordHint(p);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const auto lines =
      static_cast<float>(kit::wrapLines(p, caption, hint, width - 2 * m, kHintLines).size());
  // Two wrapped lines give 36; the lower bound keeps one line's height even if wrapping returns
  // none.
  const float hh = std::max(kHintLine, kHintLine * lines);
  content(kRoleText, 0, 0, "bank.record.hint", hint, m, hy, width - m, hy + hh, 0, 0);

  const float wAdd = kit::buttonWidth(p, kit::ButtonKind::Primary, addToBank.text(), kit::Icon::None, false);
  const float ay = hy + hh + 16;
  content(kRoleButton, kTagAddTake, 0, "bank.record.add", addToBank.text(), cx - std::floor(wAdd / 2), ay,
          cx - std::floor(wAdd / 2) + wAdd, ay + k.s0, kActionPress, hasTake() ? 0u : uint32_t{kTargetDisabled});
  contentHeight = ay + k.s0 + 16;
}

void BankView::drawRecordButton(const kit::Painter& p, const Target& t) {
  const Theme& th = *theme;
  const kit::State st = stateOf(t);
  const float cx = (t.x0 + t.x1) / 2;
  const float cy = (t.y0 + t.y1) / 2;
  const float r = (t.x1 - t.x0) / 2;
  const bool recording = bank->take.state == Take::kRecording;
  uint32_t fill = th.danger;
  if (!recording) {
    // Scales only the alpha byte and keeps the colour. From an alpha of 255, idle gives 204,
    // hovered 229 and pressed 178.
    const float factor = st.pressed ? 0.7f : st.hovered ? 0.9f : 0.8f;
    const auto alpha = static_cast<uint32_t>(static_cast<float>(fill >> 24) * factor);
    fill = (fill & 0x00FFFFFFu) | (alpha << 24);
  }
  p.buffer->rect(cx - r, cy - r, cx + r, cy + r, r, fill);
  // A rounded square of side 22 means stop; otherwise a rectangle of side 28 with radius 14 comes
  // out as a disc.
  if (recording) {
    p.buffer->rect(cx - 11, cy - 11, cx + 11, cy + 11, 4, 0xFFFFFFFFu);
  } else {
    p.buffer->rect(cx - 14, cy - 14, cx + 14, cy + 14, 14, 0xFFFFFFFFu);
  }
  if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, r);
}

}  // namespace tvu::sound
