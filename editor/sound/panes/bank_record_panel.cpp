// The bank pane's recording panel: opening and closing it, recording into the
// bank's take with the host's microphone started and stopped by open requests,
// adding the take to the bank, and the panel's title, time, record and add
// controls.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/foundation/kit_buttons.h"
#include "editor/foundation/l10n.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_decode.h"

namespace tvu::sound {
namespace {

L10nLiteral recordTitle = l10nLiteral("Record Sound");
L10nLiteral cancelLabel = l10nLiteral("Cancel");
L10nLiteral recordLabel = l10nLiteral("Record");
L10nLiteral stopRecordingLabel = l10nLiteral("Stop Recording");
L10nLiteral addToBank = l10nLiteral("Add to Bank");
L10nLiteral playTake = l10nLiteral("Play Take");
L10nLiteral stopTake = l10nLiteral("Stop");
// The button draws the shorter word; its accessible label stays "Play Take".
L10nLiteral playShort = l10nLiteral("Play");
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

constexpr float kMarginRegular = 16;
constexpr float kMarginTouch = 20;
constexpr float kRecordSideRegular = 64;
constexpr float kRecordSideTouch = 76;
// Tags of the panel's texts, which are never pressed.
constexpr uint32_t kTagTitle = 70;
constexpr uint32_t kTagTime = 71;
constexpr uint32_t kTagProblem = 72;

constexpr uint32_t kTakePeaks = 300;

}  // namespace

bool BankView::hasTake() const {
  return bank != nullptr && bank->take.state == Take::kStopped && !bank->take.samples.empty();
}

void BankView::openRecord() {
  if (bank == nullptr) return;
  closePanel();
  stopPlaying();
  panel = 2;
  bank->take.reset();
  focusId = 0;
  setScroll(0);
  markLayout();
}

void BankView::closePanel() {
  if (bank != nullptr && panel == 2) {
    if (bank->take.state == Take::kRecording) bank->take.stop();
    if (micOn) requestOpen(kMicrophoneRequest, "stop", nullptr);
    bank->take.reset();
  }
  micOn = false;
  if (playingHere()) stopPlaying();
  takeClip.reset();
  takePeaks.clear();
  takeSynced = 0;
  panel = 0;
  focusId = 0;
  markLayout();
}

void BankView::toggleRecord() {
  if (bank == nullptr) return;
  if (bank->take.state == Take::kRecording) {
    bank->take.stop();
    requestOpen(kMicrophoneRequest, "stop", nullptr);
    micOn = false;
  } else {
    stopPlaying();
    bank->take.begin();
    requestOpen(kMicrophoneRequest, "start", nullptr);
    micOn = true;
  }
  ++bank->viewGeneration;
  markLayout();
}

bool BankView::takePlaying() const {
  const Audition* v = voice();
  return takeClip && playingHere() && v != nullptr && v->lastClip() == takeClip;
}

void BankView::syncTake() {
  if (hasTake()) {
    if (takeSynced == bank->take.changes && takeClip) return;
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
  const uint32_t id = bank->addTake(recordingName.text());
  closePanel();
  if (id != 0) bank->select(id);
}

void BankView::layoutPanel() {
  const float m = touch ? kMarginTouch : kMarginRegular;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  const float s1 = touch ? 44 : 28;
  const float y0 = barSize + 12;
  const float wC = kit::buttonWidth(p, kit::ButtonKind::Secondary, cancelLabel.text(), kit::Icon::None, true);
  content(kRoleButton, kTagCancel, 0, "bank.panel.cancel", cancelLabel.text(), width - m - wC, y0, width - m, y0 + s1,
          kActionPress, 0);
  content(kRoleHeading, kTagTitle, 0, "bank.panel.title", recordTitle.text(), m, y0, width - m - wC - 8, y0 + s1, 0,
          0);
  float y = y0 + s1 + 24;
  const Take& take = bank->take;
  if (take.state == Take::kDenied || take.state == Take::kNoMicrophone) {
    const bool denied = take.state == Take::kDenied;
    content(kRoleHeading, kTagProblem, 1, "bank.record.problem", denied ? deniedTitle.text() : noMicTitle.text(), m,
            y, width - m, y + 24, 0, 0);
    content(kRoleText, kTagProblem, 2, "bank.record.why", denied ? deniedText.text() : noMicText.text(), m, y + 28,
            width - m, y + 48, 0, 0);
    contentHeight = y + 64;
    scratch.destroy();
    return;
  }
  char time[32];
  const double seconds = static_cast<double>(take.samples.size()) / kTakeRate;
  std::snprintf(time, sizeof time, "%.1f / %d s", std::floor(seconds * 10) / 10, static_cast<int>(kMaxTakeSamples / kTakeRate));
  content(kRoleText, kTagTime, 0, "bank.record.time", time, m, y, width - m, y + 24, 0, 0);
  syncTake();
  const float s0 = touch ? 44 : 28;
  const float wPlay = kit::buttonWidth(p, kit::ButtonKind::Secondary, playTake.text(), kit::Icon::Run, false);
  content(kRoleButton, kTagPlayTake, 0, "bank.record.play", takePlaying() ? stopTake.text() : playTake.text(),
          std::floor(width / 2 - wPlay / 2), y + 28, std::floor(width / 2 - wPlay / 2) + wPlay, y + 28 + s0,
          kActionPress, takeClip ? 0u : uint32_t{kTargetDisabled});
  y += 36 + s0;
  const float side = touch ? kRecordSideTouch : kRecordSideRegular;
  const float cx = std::floor(width / 2);
  const bool recording = take.state == Take::kRecording;
  content(kRoleButton, kTagRecord, 0, "bank.record.button",
          recording ? stopRecordingLabel.text() : recordLabel.text(), cx - side / 2, y, cx + side / 2, y + side,
          kActionPress, 0);
  y += side + 8;
  const char* hint = touch ? hintRecordTouch.text() : hintRecord.text();
  if (recording) {
    hint = touch ? hintStopTouch.text() : hintStop.text();
  } else if (hasTake()) {
    hint = touch ? hintTakeTouch.text() : hintTake.text();
    const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
    if (!touch && p.measure(caption, hint).width > width - 2 * m) hint = hintTakeNarrow.text();
  }
  content(kRoleText, kTagHint, 0, "bank.record.hint", hint, m, y, width - m, y + 18, 0, 0);
  y += 18 + 16;
  const float wAdd = kit::buttonWidth(p, kit::ButtonKind::Primary, addToBank.text(), kit::Icon::None, false);
  content(kRoleButton, kTagAddTake, 0, "bank.record.add", addToBank.text(), cx - std::floor(wAdd / 2), y,
          cx - std::floor(wAdd / 2) + wAdd, y + s1, kActionPress, hasTake() ? 0u : uint32_t{kTargetDisabled});
  contentHeight = y + s1 + 16;
  scratch.destroy();
}

bool BankView::panelEvent(const TVUEvent& e) {
  if (e.kind != TVU_EVENT_KEY_DOWN) return false;
  if (e.key == TVU_KEY_ESCAPE) {
    closePanel();
    return true;
  }
  const bool space = e.key == TVU_KEY_SPACE || (e.key == TVU_KEY_CHARACTER && e.character == ' ');
  if (space && focusId == 0 && panel == 2) {
    if (hasTake()) {
      toggleTakePlay();
    } else {
      toggleRecord();
    }
    return true;
  }
  return false;
}

bool BankView::panelActivate(const Target& target) {
  switch (tagOf(target)) {
    case kTagCancel:
      closePanel();
      return true;
    case kTagRecord:
      toggleRecord();
      return true;
    case kTagAddTake:
      addTake();
      return true;
    case kTagPlayTake:
      toggleTakePlay();
      return true;
    default:
      return false;
  }
}

void BankView::drawPanel(const kit::Painter& p) {
  const Theme& th = *theme;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (groupOf(t) != kGroupContent) continue;
    const kit::State st = stateOf(t);
    const char* label = targets.text(t.label);
    switch (tagOf(t)) {
      case kTagCancel:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, kit::Icon::None, st, true);
        break;
      case kTagPlayTake:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary,
                    takePlaying() ? stopTake.text() : playShort.text(), takePlaying() ? kit::Icon::Stop : kit::Icon::Run, st,
                    false);
        break;
      case kTagHint: {
        const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
        const float w = p.measure(caption, label).width;
        p.words((t.x0 + t.x1 - w) / 2, p.baseline(caption, t.y0, t.y1), caption, 0, label, th.textSecondary);
        break;
      }
      case kTagAddTake:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, label, kit::Icon::None, st, false);
        break;
      case kTagRecord: {
        const float cx = (t.x0 + t.x1) / 2;
        const float cy = (t.y0 + t.y1) / 2;
        const float r = (t.x1 - t.x0) / 2;
        const bool recording = bank->take.state == Take::kRecording;
        uint32_t fill = th.danger;
        if (!recording) {
          const float factor = st.pressed ? 0.7f : st.hovered ? 0.9f : 0.8f;
          const auto alpha = static_cast<uint32_t>(static_cast<float>(fill >> 24) * factor);
          fill = (fill & 0x00FFFFFFu) | (alpha << 24);
        }
        p.buffer->rect(cx - r, cy - r, cx + r, cy + r, r, fill);
        if (recording) {
          p.buffer->rect(cx - 11, cy - 11, cx + 11, cy + 11, 4, 0xFFFFFFFFu);
        } else {
          p.buffer->rect(cx - 14, cy - 14, cx + 14, cy + 14, 14, 0xFFFFFFFFu);
        }
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, r);
        break;
      }
      case kTagTitle:
        p.words(t.x0, p.baseline(kit::type(kit::TypeRole::Headline, density()), t.y0, t.y1),
                kit::type(kit::TypeRole::Headline, density()), 0, label, th.text);
        break;
      case kTagTime:
      case kTagProblem: {
        const kit::Type type = kit::labelBold(density());
        const float w = p.measure(type, label).width;
        const uint32_t colour = tagOf(t) == kTagTime && bank->take.state != Take::kRecording ? th.textSecondary : th.text;
        p.words((t.x0 + t.x1 - w) / 2, p.baseline(type, t.y0, t.y1), type, 0, label, colour);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tvu::sound
